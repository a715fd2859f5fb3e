#pragma once
// The command line of kite-fight.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/sdl/renderer_choice.h"

namespace kite_app {

// The ad lab: what every simulated ad network fills, and what the simulated viewer does.
enum class AdFill { All, None, Random };
enum class AdViewer { Watch, Skip, Close };

// When --screenshot is taken: after the last frame, or part-way into the first string fight.
// When --screenshot is taken: after the last frame, part-way into the first string fight, on
// the first level-complete or game-over screen, or with the pause menu open.
enum class ShotMoment { End, Fight, LevelComplete, GameOver, Pause };

struct Options {
    bool headless = false;
    std::string scene = "Home";  // the first-run set-up happens there
    std::optional<long long> frames;
    std::optional<double> seconds;   // of game-clock time
    std::optional<double> fixed_dt;  // seconds a frame
    std::optional<std::uint64_t> seed;
    std::optional<std::string> data_dir;
    std::optional<std::string> screenshot;
    std::optional<std::string> record_audio;  // WAV file of what the mixer plays
    ShotMoment screenshot_at = ShotMoment::End;
    std::optional<int> weather;  // written to the preference store before the scene loads
    engine::sdl::RendererChoice renderer = engine::sdl::RendererChoice::Auto;
    AdFill ads = AdFill::All;
    // Unset: watch to the end; in a window without --autoplay the player closes the test ad.
    std::optional<AdViewer> ad_viewer;
    bool events = false;  // print the analytics outbox as JSON lines and exit
    bool autoplay = false;
    std::optional<int> levels;        // autoplay until this many levels have ended
    std::optional<long long> monkey;  // frames of random input
    bool offline = false;
    bool log = false;  // echo the game's log lines on stderr
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
    bool ok() const { return error.empty(); }
};

ParseResult parse_options(const std::vector<std::string>& args);  // without the program name
std::string usage();

// A frame lasts a millisecond at least (shorter, a run would never end) and a second at most.
constexpr double kMinFrameTime = 1.0 / 1000;
constexpr double kMaxFrameTime = 1.0;

// Headless runs with no limit stop after this much game time.
constexpr double kDefaultHeadlessSeconds = 10.0;

// $XDG_DATA_HOME/kite-fight, else ~/.local/share/kite-fight; empty when neither is known.
std::string default_data_dir(const std::function<const char*(const char*)>& getenv_fn);

// Exit codes.
constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;
constexpr int kExitDataInUse = 3;

}  // namespace kite_app
