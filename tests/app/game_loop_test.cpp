// The one game loop and the monkey that drives it: limits, quits, pictures drawn only when a
// headless run asks for one, and a monkey that finds its way through any scene's widgets.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "app/game_loop.h"
#include "app/monkey.h"
#include "app/options.h"
#include "engine/backend/null_backend.h"
#include "engine/backend/sdl/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/ui/ui.h"
#include "test_util.h"

using namespace engine;
using kite_app::LoopSettings;
using kite_app::Monkey;
using kite_app::run_loop;

namespace {

// A backend that counts what the loop asks of it and can be told to close.
class CountingBackend final : public Backend {
public:
    // Counts first, then compares, so `close_after` calls return true and the next one returns
    // false. With 12, the 13th call reports the closed window, after 12 full frames.
    bool pump_events(World&) override { return ++pumps <= close_after; }
    bool wants_frame() const override { return draws; }
    int draw_width() const override { return 1280; }
    int draw_height() const override { return 720; }
    void present(const DrawList&) override { ++presents; }
    // Adds up the frame times handed to audio, which lets a test check how much game time the loop
    // has played.
    void play_audio(const AudioSystem&, double dt) override { audio_time += dt; }
    void request_screenshot(std::string) override {}
    std::optional<ScreenshotReport> take_screenshot_report() override { return std::nullopt; }

    bool draws = false;
    long long close_after = 1'000'000;
    long long pumps = 0, presents = 0;
    double audio_time = 0;
};

// A button in canvas units that does `what` when clicked.
void add_button(World& w, Vec2 anchor, std::function<void()> what) {
    // Each call makes a canvas of its own and hangs the button under it, so a scene's builder
    // needs nothing else in place first.
    GameObject* canvas = w.create("Canvas");
    canvas->add_component<Canvas>();
    GameObject* o = w.create("Button", canvas);
    auto* rt = o->add_component<RectTransform>();
    rt->anchor = anchor;
    rt->size = {90, 60};
    o->add_component<Button>()->on_click.push_back(std::move(what));
}

// Two small rooms: a door that leads into the second, where a button quits the game.
void register_rooms(World& w) {
    // Registering stores only the builder; the button is made when the scene loads. Hall's door is
    // the one way into Room and Room's button the one way to quit, which the monkey tests count
    // on.
    w.register_scene("Hall", 0, [](World& world) {
        add_button(world, {0.2f, 0.8f}, [&world] { world.load_scene("Room"); });
    });
    w.register_scene("Room", 1, [](World& world) {
        add_button(world, {0.7f, 0.3f}, [&world] { world.device().quit(); });
    });
}

}  // namespace

TEST(GameLoop, StopsAtTheFirstLimitAQuitOrAClosedWindow) {
    struct Case {
        const char* what;
        std::optional<long long> frames;
        std::optional<double> seconds;
        long long close_after;
        long long quit_at;  // frame whose end asks to quit, 0 = never
        long long want_frames;
        bool want_quit;
    };
    // When both limits are set the sooner one ends the run: 0.5 s at 1/60 is 30 frames, ahead of
    // 90. `want_quit` is true where the window or the game ended the run, and false where a limit
    // did.
    const Case cases[] = {
        {"frame limit", 30, std::nullopt, 1'000'000, 0, 30, false},
        {"clock limit: 1 s at 1/60", std::nullopt, 1.0, 1'000'000, 0, 60, false},
        {"the sooner of the two", 90, 0.5, 1'000'000, 0, 30, false},
        {"window closed", 100, std::nullopt, 12, 0, 12, true},
        {"the game quits", 100, std::nullopt, 1'000'000, 7, 7, true},
    };
    for (const Case& c : cases) {
        World w;
        w.register_scene("S", 0, [](World& world) { world.create("Thing"); });
        ASSERT_TRUE(w.load_scene_now("S"));
        CountingBackend backend;
        backend.close_after = c.close_after;
        LoopSettings s;
        s.limits = {c.frames, c.seconds};
        // stop_when runs after the loop has looked for a quit: a quit asked for here ends the next frame.
        long long frame = 0;
        s.stop_when = [&](World& world) {
            // For `quit_at` 7 the request is made in the hook's 6th call and the loop notices it
            // in frame 7. With 0 the comparison is against -1, which the counter never reaches.
            if (++frame == c.quit_at - 1) world.device().quit();
            return false;
        };
        std::ostringstream err;
        const auto r = run_loop(w, backend, nullptr, s, err);
        EXPECT_EQ(r.frames, c.want_frames) << c.what;
        EXPECT_EQ(r.quit, c.want_quit) << c.what;
        // No fixed_dt is set, so each frame lasts the default time, and audio must get it exactly
        // once per frame: 30 frames add up to 0.5 s.
        EXPECT_NEAR(backend.audio_time, static_cast<double>(c.want_frames) * kDefaultFrameTime, 1e-9) << c.what;
    }
}

TEST(GameLoop, DrawsOnlyTheFramesTheBackendWants) {
    for (const bool draws : {false, true}) {
        World w;
        w.register_scene("S", 0, [](World& world) { world.create("Thing"); });
        ASSERT_TRUE(w.load_scene_now("S"));
        CountingBackend backend;
        backend.draws = draws;
        LoopSettings s;
        s.limits.frames = 25;
        int first = 0;
        // Fires on the first frame drawn, not the first one run: with `draws` false, 25 frames
        // pass and the count stays at 0.
        s.on_first_frame = [&] { ++first; };
        std::ostringstream err;
        run_loop(w, backend, nullptr, s, err);
        EXPECT_EQ(backend.presents, draws ? 25 : 0);
        EXPECT_EQ(first, draws ? 1 : 0);
        EXPECT_FALSE(w.render_hook) << "the loop leaves no hook pointing at its locals";
    }
}

TEST(GameLoop, StopWhenEndsTheRunAfterThatFrame) {
    World w;
    w.register_scene("S", 0, [](World& world) { world.create("Thing"); });
    ASSERT_TRUE(w.load_scene_now("S"));
    CountingBackend backend;
    LoopSettings s;
    s.limits.frames = 1000;
    s.fixed_dt = 0.25;
    // 0.25 is exact in binary, so the clock reaches 2.0 without rounding after 8 steps. The hook
    // runs at the end of a frame, so the 8th is counted; the limit of 1000 is only a backstop.
    s.stop_when = [](World& world) { return world.unscaled_time() >= 2.0; };
    std::ostringstream err;
    const auto r = run_loop(w, backend, nullptr, s, err);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.frames, 8);
}

TEST(HeadlessBackend, DrawsNothingUntilAPictureIsAskedFor) {
    sdl::HeadlessBackend backend;
    EXPECT_FALSE(backend.wants_frame());
    DrawList list;
    list.width = 1280;
    list.height = 720;
    backend.present(list);
    EXPECT_FALSE(backend.take_screenshot_report());

    const std::string file = test_util::temp_dir("headless-backend") + "/one.png";
    // A request makes the backend want a frame; the next present uses that up and leaves a report.
    // The present above came before any request and left none.
    backend.request_screenshot(file);
    EXPECT_TRUE(backend.wants_frame());
    backend.present(list);
    EXPECT_FALSE(backend.wants_frame());
    const auto report = backend.take_screenshot_report();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->saved) << report->message;
    EXPECT_EQ(report->message, "Screenshot saved to " + file);
    EXPECT_TRUE(std::filesystem::file_size(file) > 0);
    EXPECT_FALSE(backend.take_screenshot_report()) << "a report is handed out once";
}

// --------------------------------------------------------------------------- the monkey

namespace {

struct MonkeyRun {
    kite_app::MonkeyStats stats;
    kite_app::LoopResult result;
    std::string summary;
    // These start outside the range of real frame times, so the first frame replaces both.
    double shortest = 1e9, longest = 0;
};

// Plays the two rooms with a fresh world, monkey and backend each time, so runs share no state and
// only the arguments set them apart.
MonkeyRun run_monkey(std::uint64_t seed, long long frames, bool start_again = true) {
    World w;
    register_rooms(w);
    // EXPECT and not ASSERT, because the fatal form works only in functions that return void.
    EXPECT_TRUE(w.load_scene_now("Hall"));
    Monkey monkey(seed, kite_app::kMinFrameTime, kite_app::kMaxFrameTime);
    w.log().set_sink([&](std::string_view line) { monkey.on_log(line); });
    CountingBackend backend;
    LoopSettings s;
    s.limits.frames = frames;
    s.start_scene = "Hall";
    // The quit flag stays set in the test device until something clears it. With this hook the
    // loop can wipe it and carry on; without it, the first quit ends the run.
    if (start_again) s.forget_quit = [&w] { w.test_device().quit_called = false; };
    MonkeyRun run;
    // Serves as a probe here: it notes the step of each frame and returns false, so it never stops
    // the run.
    s.stop_when = [&](World& world) {
        run.shortest = std::min(run.shortest, static_cast<double>(world.unscaled_delta_time()));
        run.longest = std::max(run.longest, static_cast<double>(world.unscaled_delta_time()));
        return false;
    };
    std::ostringstream err;
    run.result = run_loop(w, backend, &monkey, s, err);
    run.stats = monkey.stats();
    run.summary = monkey.summary();
    return run;
}

}  // namespace

TEST(Monkey, FindsItsWayThroughAnySceneAndStartsTheGameAgainAfterAQuit) {
    const MonkeyRun run = run_monkey(7, 6000);
    EXPECT_EQ(run.result.frames, 6000) << "a quit does not end a monkey run";
    EXPECT_FALSE(run.result.quit);
    EXPECT_EQ(run.stats.scenes, (std::set<std::string>{"Hall", "Room"}));
    EXPECT_GE(run.stats.scene_changes, 4);
    // A restart follows a quit, and only Room's button quits, so two restarts mean the way from
    // Hall through Room was found at least twice.
    EXPECT_GE(run.stats.restarts, 2);
    // Every kind of input was sent, and presses and releases stay paired.
    EXPECT_GT(run.stats.presses, 0);
    EXPECT_GT(run.stats.drags, 0);
    EXPECT_GE(run.stats.presses, run.stats.releases);
    // Presses still held when the frames run out have no release yet, so a gap of 0 to 3 is
    // accepted.
    EXPECT_LE(run.stats.presses - run.stats.releases, 3);
    EXPECT_GT(run.stats.keys, 0);
    EXPECT_GT(run.stats.axes, 0);
    EXPECT_GT(run.stats.backs, 0);
    EXPECT_GT(run.stats.focus_changes, 0);
    EXPECT_GT(run.stats.pause_changes, 0);
    EXPECT_GT(run.stats.odd_frames, 0);
}

TEST(Monkey, WithoutAWayToStartAgainAQuitEndsTheRun) {
    // The same seed as in the test above, where it leads to at least two quits within 6000 frames,
    // so one is sure to come here.
    const MonkeyRun run = run_monkey(7, 6000, false);
    EXPECT_TRUE(run.result.quit);
    EXPECT_LT(run.result.frames, 6000);
    EXPECT_EQ(run.stats.restarts, 0);
}

TEST(Monkey, FrameTimesStayWithinTheLoopsBoundsAndReachThem) {
    // The long run gives the random frame times room to hit both ends, which the last two checks
    // demand.
    const MonkeyRun run = run_monkey(3, 20000);
    // The world keeps frame times as float.
    EXPECT_GE(run.shortest, static_cast<float>(kite_app::kMinFrameTime));
    EXPECT_LE(run.longest, static_cast<float>(kite_app::kMaxFrameTime));
    EXPECT_NEAR(run.shortest, kite_app::kMinFrameTime, 1e-6);
    EXPECT_NEAR(run.longest, kite_app::kMaxFrameTime, 1e-6);
}

TEST(Monkey, TheSameSeedPlaysTheSameGame) {
    const MonkeyRun a = run_monkey(11, 3000), b = run_monkey(11, 3000), c = run_monkey(12, 3000);
    EXPECT_EQ(a.summary, b.summary);
    EXPECT_NE(a.summary, c.summary);
    // The scenes are kept in a sorted set, so Hall comes before Room whatever the order of visits.
    EXPECT_EQ(a.summary.rfind("monkey: frames=3000 scenes=Hall,Room ", 0), 0u) << a.summary;
}
