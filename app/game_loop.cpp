#include "app/game_loop.h"

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "app/app.h"
#include "app/player.h"
#include "engine/backend/null_backend.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/render/render_pass.h"

namespace kite_app {

namespace {

// A stall in a window must not fling the kites.
constexpr double kLongestRealFrame = 0.1;

}  // namespace

void draw_frame(engine::World& world, engine::Backend& backend, engine::DrawList& list) {
    engine::build_draw_list(world, backend.draw_width(), backend.draw_height(), list);
    backend.present(list);
}

// Each frame:
// 1. The platform's events go to the world; a closed window ends the run.
// 2. The frame time: the player's own pick, else the fixed one, else the real clock in a
//    window (capped), else 1/60 s.
// 3. The player sends its input, the world steps (drawing from the render hook when the
//    backend wants the frame), the player reads what happened.
// 4. The frame's sound plays; after_frame sees the frame (a recording of the sound).
// 5. A screenshot just taken is reported; F12 asks for one in the screenshot folder.
// 6. The run ends on a quit (unless the player starts the game again), at a limit, or when
//    stop_when says so.
LoopResult run_loop(engine::World& world, engine::Backend& backend, Player* player, const LoopSettings& s,
                    std::ostream& err) {
    LoopResult result;
    engine::DrawList list;
    bool drawn = false;
    world.render_hook = [&](engine::World& w) {
        if (!backend.wants_frame()) return;
        draw_frame(w, backend, list);
        if (!drawn && s.on_first_frame) s.on_first_frame();
        drawn = true;
    };
    const bool real_clock = backend.real_time() && !s.fixed_dt;
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (true) {
        if (!backend.pump_events(world)) {
            result.quit = true;
            break;
        }
        double dt = s.fixed_dt ? *s.fixed_dt : engine::kDefaultFrameTime;
        if (auto pick = player ? player->frame_time() : std::nullopt) {
            dt = *pick;
        } else if (real_clock) {
            const auto now = Clock::now();
            dt = std::min(kLongestRealFrame, std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (player) player->before_frame(world);
        world.step(dt);
        if (player) player->after_frame(world);
        backend.play_audio(world.audio(), dt);
        if (s.after_frame) s.after_frame(world, dt);
        ++result.frames;
        if (auto report = backend.take_screenshot_report()) err << report->message << "\n";
        if (backend.take_screenshot_key()) {
            const engine::LocalDateTime t = world.device().now();
            const std::filesystem::path folder(s.screenshot_folder);
            std::error_code ec;
            std::filesystem::create_directories(folder, ec);
            backend.request_screenshot(
                (folder / screenshot_file_name(t.year, t.month, t.day, t.hour, t.minute, t.second)).string());
        }
        if (world.device().quit_requested()) {
            if (!player || !s.forget_quit || !player->start_again_after_quit(world)) {
                result.quit = true;
                break;
            }
            s.forget_quit();
            world.load_scene(s.start_scene);
        }
        if (s.limits.reached(result.frames, world.unscaled_time(), dt)) break;
        if (s.stop_when && s.stop_when(world)) {
            result.stopped = true;
            break;
        }
    }
    world.render_hook = nullptr;
    return result;
}

}  // namespace kite_app
