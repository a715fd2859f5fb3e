/*
 * Carries one session from the command line to an exit code. Requests that need no game, such as
 * help, version and the event listing, are answered first and return early. Otherwise the save
 * store, device, optional automatic player, ad simulation and backend are joined to one world, a
 * scene is loaded and the frame loop runs until a limit or a stop condition. The requested
 * screenshot, the sound file and the player's summary are finished after the loop, in that order.
 * Objects the world or the loop's hooks point to are locals here, so they must stay alive until
 * the loop returns.
 */
#include "app/app.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>

#include "app/autoplay.h"
#include "app/game_loop.h"
#include "app/monkey.h"
#include "app/options.h"
#include "engine/backend/sdl/audio_recorder.h"
#include "engine/backend/sdl/headless_backend.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "engine/ui/ui.h"
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/names.h"
#include "scenes/registry.h"
#include "sdk/ad_lab.h"

#ifndef KITE_VERSION
// Stands in when the build defines no version; it is what --version prints.
#define KITE_VERSION "0.0.0"
#endif

namespace kite_app {

namespace {

// How far into the first string fight a --screenshot-at fight picture is taken.
constexpr double kFightShotSeconds = 0.6;
// How long an end screen has shown before its picture: stars lit and bursts flying, just before
// the interstitial asked for a second in covers it.
constexpr double kScreenShotSeconds = 0.95;
// How long a level has run before a --screenshot-at pause picture opens the menu.
constexpr double kPauseShotSeconds = 4.0;
// With --levels: the longest a level may take before the run gives up on it.
constexpr double kMaxSecondsALevel = 900.0;

// Watches for the moment a --screenshot-at picture should be taken.
struct MomentShot {
    ShotMoment moment = ShotMoment::End;
    // Unscaled time at which the present wait began, -1 when none is running. One field serves
    // every moment, so Pause has to reset it between its two waits.
    double seen_at = -1;
    // Set once and not cleared, so the pause button is tapped a single time in a run.
    bool pause_pressed = false;

    static bool shown(const engine::Ref<engine::GameObject>& o) {
        const engine::GameObject* g = o.get();
        return g && g->active_in_hierarchy();
    }
    // Seconds of unscaled time the moment must have lasted, or < 0 while it is not there.
    bool lasted(engine::World& w, bool there, double seconds) {
        // A gap starts the count over: the moment has to hold without a break for the whole time.
        if (!there) {
            seen_at = -1;
            return false;
        }
        if (seen_at < 0) seen_at = w.unscaled_time();
        // A fight first seen at 12.0 s is due at 12.6 s. The small tolerance keeps rounding in the
        // summed frame times from pushing that to a later frame.
        return w.unscaled_time() - seen_at >= seconds - 1e-9;
    }
    bool due(engine::World& w) {
        // Null when no level exists; the checks below then treat an end screen as not there, which
        // also resets its count.
        const PlayArea* level = PlayArea::instance.get();
        switch (moment) {
            case ShotMoment::End: return false;
            case ShotMoment::Fight: return lasted(w, Kite_Fly::Kite_Patch == 1.0f, kFightShotSeconds);
            case ShotMoment::LevelComplete: return lasted(w, level && shown(level->LevelUP_Can), kScreenShotSeconds);
            case ShotMoment::GameOver: return lasted(w, level && shown(level->GameOver_Can), kScreenShotSeconds);
            case ShotMoment::Pause:
                // Pause has two stages: the level runs for 4 s and the button is tapped, then the
                // menu must show for 0.1 s. Looking for the menu first lets later calls skip the
                // tapping stage.
                if (level && shown(level->Pause_Can)) return lasted(w, true, 0.1);
                // A player's tap on the pause button once the level has run a while.
                if (level && !pause_pressed && w.scene_name() == "Kite_Fly" && lasted(w, true, kPauseShotSeconds)) {
                    if (engine::GameObject* b = w.find(kite_fly_names::kPauseButton)) {
                        const engine::Vec2 at = b->get_component<engine::RectTransform>()->rect().center();
                        // Pointer 31 is apart from the ids 21 to 24 that Autoplay holds, so this
                        // tap does not lift or move the bot's fingers.
                        w.input().pointer_event({engine::PointerPhase::Down, 31, at});
                        w.input().pointer_event({engine::PointerPhase::Up, 31, at});
                        // Inside the lookup on purpose of retrying: if the button is not found,
                        // the flag stays false and the next call tries again.
                        pause_pressed = true;
                        // Without this the 4 s already counted would satisfy the menu's 0.1 s wait
                        // on its first frame.
                        seen_at = -1;
                    }
                }
                return false;
        }
        return false;
    }
};

std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// The simulated ad networks as the command line sets them, and the analytics outbox on disk.
void set_up_ads(engine::World& world, const Options& o, const std::string& data_dir, std::ostream& err) {
    sdk::AdLab lab;
    // Any setting other than All or None gives an even chance of an ad.
    lab.fill = o.ads == AdFill::All    ? sdk::sim::FillPolicy::always()
               : o.ads == AdFill::None ? sdk::sim::FillPolicy::never()
                                       : sdk::sim::FillPolicy::chance(0.5);
    const AdViewer viewer = o.ad_viewer.value_or(AdViewer::Watch);
    lab.viewer = viewer == AdViewer::Watch  ? sdk::sim::Viewer::Watch
                 : viewer == AdViewer::Skip ? sdk::sim::Viewer::Skip
                                            : sdk::sim::Viewer::Close;
    // True just for a person at a window: headless, either automatic player or an explicit viewer
    // choice turns it off.
    lab.person_watches = !o.headless && !o.autoplay && !o.monkey && !o.ad_viewer;
    // Done before the early return below, so a monkey still gets the simulated networks and goes
    // without only the outbox on disk.
    sdk::set_up_ad_lab(world, lab);
    if (o.monkey && !o.data_dir) return;  // like its progress, a monkey's events stay in memory
    std::string error;
    if (!sdk::open_event_outbox(world, data_dir, error))
        err << "kite-fight: analytics events are kept in memory only this time: " << error << "\n";
}

}  // namespace

std::string screenshot_file_name(int year, int month, int day, int hour, int minute, int second) {
    // A usual name takes 30 characters, and snprintf cuts off anything too long for the buffer.
    // Zero padding makes names sort by time; two shots in the same second get the same name.
    char buf[64];
    std::snprintf(buf, sizeof buf, "kite-fight-%04d%02d%02d-%02d%02d%02d.png", year, month, day, hour, minute, second);
    return buf;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    // Read before anything else so the first-frame figure includes parsing, opening the store and
    // loading the scene.
    const auto started = std::chrono::steady_clock::now();
    const ParseResult parsed = parse_options(args);
    if (!parsed.ok()) {
        err << "kite-fight: " << parsed.error << "\n\n" << usage();
        return kExitUsage;
    }
    // The hooks below capture this reference, which stays valid because parsed lives until run
    // returns.
    const Options& o = parsed.options;
    if (o.help) {
        out << usage();
        return kExitOk;
    }
    if (o.version) {
        out << "kite-fight " << KITE_VERSION << "\n";
        return kExitOk;
    }

    // An explicit folder wins over the environment. Even a monkey with an in-memory store needs a
    // folder here, since the screenshot path is built from it.
    const std::string data_dir =
        o.data_dir ? *o.data_dir : default_data_dir([](const char* n) { return std::getenv(n); });
    if (data_dir.empty()) {
        err << "kite-fight: there is no home folder to keep your progress in. Set HOME, or choose a folder with "
               "--data-dir DIR.\n";
        return kExitFailure;
    }
    // Handled before the store is opened, so a locked store does not stop the listing.
    if (o.events) {
        std::string error;
        if (!sdk::print_events(data_dir, out, err, error)) {
            err << "kite-fight: the analytics events in " << data_dir << " could not be read: " << error << "\n";
            return kExitFailure;
        }
        return kExitOk;
    }
    // A monkey given no --data-dir plays on a store of its own, never on the player's progress.
    engine::Prefs::OpenResult store =
        o.monkey && !o.data_dir
            ? engine::Prefs::OpenResult{engine::Prefs::in_memory(), engine::Prefs::OpenStatus::Ok, {}}
            : engine::Prefs::open(data_dir);
    // A store moved aside only earns a message and play goes on; Locked and Failed end the run,
    // with separate exit codes.
    switch (store.status) {
        case engine::Prefs::OpenStatus::Ok: break;
        case engine::Prefs::OpenStatus::MovedAside: err << store.message << "\n"; break;
        case engine::Prefs::OpenStatus::Locked: err << store.message << "\n"; return kExitDataInUse;
        case engine::Prefs::OpenStatus::Failed:
            err << store.message << " You can also choose another save folder with --data-dir DIR.\n";
            return kExitFailure;
    }
    // Tests whether the option was given, not its value, so 0 is stored too. It goes in before any
    // scene loads.
    if (o.weather) store.prefs->set_int(keys::SelectedWeather, *o.weather);

    // Declared before the world, so they outlive it.
    engine::DesktopDevice desktop;
    engine::TestDevice monkey_device;  // a fixed clock, and no browser opened by a random press
    // The cast gives both branches a common type; two sibling classes would not convert to each
    // other.
    engine::Device& device = o.monkey ? static_cast<engine::Device&>(monkey_device) : desktop;
    std::unique_ptr<Player> player;
    std::unique_ptr<engine::Backend> backend;

    // The art is made on other cores while the window opens.
    auto tuning = std::async(std::launch::async, [] { return kite_fly::default_tuning(); });

    engine::World world;
    world.set_prefs(store.prefs.get());
    world.set_device(&device);
    desktop.set_offline(o.offline);
    monkey_device.network = o.offline ? engine::Reachability::NotReachable : engine::Reachability::ViaLocalArea;
    desktop.set_log([&world](std::string_view line) { world.log().write(line); });
    // A given seed wins, even 0. Headless runs otherwise use 1 and so repeat, while a window gets
    // a new seed from the clock.
    world.random().seed(o.seed ? *o.seed : (o.headless ? 1u : clock_seed()));
    Autoplay* bot = nullptr;
    if (o.autoplay) {
        // Without --levels the limit is 0, done() stays false, and the bot does not end the run
        // itself.
        auto a = std::make_unique<Autoplay>(o.seed ? *o.seed : 1u, o.levels ? *o.levels : 0);
        bot = a.get();
        player = std::move(a);
    }
    if (o.monkey) player = std::make_unique<Monkey>(o.seed ? *o.seed : 1u, kMinFrameTime, kMaxFrameTime);
    set_up_ads(world, o, data_dir, err);
    // Lines reach the player even without --log, because Autoplay counts its fights from them.
    world.log().set_sink([&](std::string_view line) {
        if (player) player->on_log(line);
        if (o.log) err << line << "\n";
    });

    if (o.headless) {
        backend = std::make_unique<engine::sdl::HeadlessBackend>();
    } else {
        std::string error;
        engine::sdl::WindowOptions wo;
        wo.renderer = o.renderer;
        auto window = engine::sdl::WindowBackend::create(wo, error);
        if (!window) {
            err << "kite-fight: " << error << "\n";
            return kExitFailure;
        }
        desktop.set_url_handler([](std::string_view url) { return engine::sdl::open_url(url); });
        desktop.set_clipboard_handler([](std::string_view text) { return engine::sdl::set_clipboard_text(text); });
        if (o.log)
            err << "Window drawn with SDL's " << window->renderer_name() << " renderer"
                << (window->software_renderer() ? ", frames painted by our rasterizer" : "") << "\n";
        backend = std::move(window);
    }
    // get() waits for the tuning task to finish and can be called only once.
    register_scenes(world, tuning.get());
    // Names can be checked only after registration. An unknown one counts as a usage error, a
    // scene that fails to load as a failure.
    if (!world.has_scene(o.scene)) {
        err << "kite-fight: there is no scene called '" << o.scene << "'.\n";
        return kExitUsage;
    }
    if (!world.load_scene_now(o.scene)) {
        err << "kite-fight: the scene '" << o.scene << "' could not be opened.\n";
        return kExitFailure;
    }

    LoopSettings loop;
    loop.limits = {o.frames, o.seconds};
    // The monkey option is itself a frame count and replaces --frames.
    if (o.monkey) loop.limits.frames = o.monkey;
    // Gives an unlimited headless run an end. It must come before the --levels line, which
    // overwrites it: 3 levels allow 3 * 900 = 2700 s.
    if (o.headless && !loop.limits.frames && !loop.limits.seconds) loop.limits.seconds = kDefaultHeadlessSeconds;
    loop.fixed_dt = o.fixed_dt;
    loop.start_scene = o.scene;
    loop.screenshot_folder = (std::filesystem::path(data_dir) / "screenshots").string();
    // Playing levels ends with the last one; a bot that never gets there still stops.
    if (o.levels && !o.frames && !o.seconds) loop.limits.seconds = *o.levels * kMaxSecondsALevel;
    MomentShot fight_shot{o.screenshot_at};
    // End needs no watching, as the picture is taken after the loop anyway. Despite the name, this
    // covers every other moment too.
    const bool want_fight_shot = o.screenshot && o.screenshot_at != ShotMoment::End;
    if (want_fight_shot || o.levels)
        loop.stop_when = [&, want_fight_shot](engine::World& w) {
            return (want_fight_shot && fight_shot.due(w)) || (bot && bot->done());
        };
    if (o.monkey) loop.forget_quit = [&] { monkey_device.quit_called = false; };
    if (o.log && backend->real_time())
        loop.on_first_frame = [&] {
            const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started);
            err << "First frame presented " << static_cast<long long>(ms.count()) << " ms after start\n";
        };
    std::unique_ptr<engine::sdl::AudioRecorder> recorder;
    // Opened before the loop, so a path that cannot be written fails before any frame is played.
    if (o.record_audio) {
        std::string error;
        recorder = engine::sdl::AudioRecorder::open(*o.record_audio, error);
        if (!recorder) {
            err << "kite-fight: " << error << "\n";
            return kExitFailure;
        }
        loop.after_frame = [&](engine::World& w, double dt) { recorder->add_frame(w.audio(), dt); };
    }
    const LoopResult ran = run_loop(world, *backend, player.get(), loop, err);

    if (o.screenshot) {
        // The request has to precede the draw that fulfils it, and the report is read afterwards.
        // This extra draw shows the world as the loop left it.
        backend->request_screenshot(*o.screenshot);
        engine::DrawList list;
        draw_frame(world, *backend, list);
        const auto report = backend->take_screenshot_report();
        if (!report || !report->saved) {
            err << "kite-fight: " << (report ? report->message : "the screenshot was not taken") << "\n";
            return kExitFailure;
        }
        err << report->message << "\n";
    }
    // A missed moment is only a notice; the picture is kept and the exit code stays kExitOk.
    if (want_fight_shot && !ran.stopped)
        err << (o.screenshot_at == ShotMoment::Fight ? "No string fight happened" : "The asked-for moment did not come")
            << " in this run, so the screenshot shows the last frame.\n";
    if (recorder) {
        std::string error;
        if (!recorder->finish(error)) {
            err << "kite-fight: " << error << "\n";
            return kExitFailure;
        }
        err << "Sound recorded to " << *o.record_audio << "\n";
    }
    if (player) out << player->summary() << "\n";
    return kExitOk;
}

}  // namespace kite_app
