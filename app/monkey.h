#pragma once
// The monkey: random input for whatever scene is up, frame after frame, to shake out crashes
// and broken states. It presses, drags and lets go anywhere on the canvas (half the presses
// land on a widget of the current scene, so it gets through dialogs and into other scenes),
// holds and lets go of keys, pushes the stick, presses back, takes the focus away and gives
// it back, pauses and resumes the game, and picks odd frame times within the loop's bounds.
// The same seed plays the same game.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "app/player.h"
#include "engine/core/random.h"
#include "engine/math/math.h"

namespace kite_app {

struct MonkeyStats {
    long long frames = 0;
    long long presses = 0, drags = 0, releases = 0;
    long long keys = 0, axes = 0, backs = 0;
    long long focus_changes = 0, pause_changes = 0;
    long long odd_frames = 0;  // frames not 1/60 s long
    int scene_changes = 0;
    int restarts = 0;  // the game quit and was started again
    std::set<std::string> scenes;
    std::uint64_t log_digest = 14695981039346656037ull;  // FNV-1a of every log line
};

class Monkey final : public Player {
public:
    Monkey(std::uint64_t seed, double min_frame_time, double max_frame_time);

    std::optional<double> frame_time() override;
    void before_frame(engine::World& world) override;
    void after_frame(engine::World& world) override;
    void on_log(std::string_view line) override;
    bool start_again_after_quit(engine::World& world) override;
    // "monkey: frames=N scenes=Home,Kite_Fly scene_changes=N ... log=0123abcd"
    std::string summary() const override;

    const MonkeyStats& stats() const { return stats_; }

    // Chances per frame.
    static constexpr float kPressChance = 0.06f;    // a free pointer goes down
    static constexpr float kReleaseChance = 0.12f;  // a held pointer comes up
    static constexpr float kOnWidgetShare = 0.5f;   // presses aimed at a widget
    static constexpr float kKeyChance = 0.05f;
    static constexpr float kAxisChance = 0.04f;
    static constexpr float kBackChance = 0.01f;
    static constexpr float kFocusChance = 0.004f;
    static constexpr float kPauseChance = 0.003f;
    static constexpr float kOddFrameChance = 0.12f;
    // Frames between looks at which widgets the scene shows.
    static constexpr long long kRescanFrames = 20;

private:
    struct Pointer {
        int id;
        bool down = false;
        engine::Vec2 at{0, 0};
    };
    engine::Vec2 anywhere();
    engine::Vec2 press_point();
    void scan_widgets(engine::World& w);
    void pointers(engine::World& w);
    void keys(engine::World& w);
    void stick(engine::World& w);
    void application(engine::World& w);
    void let_go_of_everything(engine::World& w);
    bool chance(float p) { return rng_.value() < p; }

    engine::Random rng_;
    double min_dt_, max_dt_;
    MonkeyStats stats_;
    std::string scene_;
    long long scanned_at_ = -1;
    struct Target {
        float x, y, w, h;
    };
    std::vector<Target> widgets_;
    Pointer pointers_[3]{{0}, {1}, {2}};  // the mouse and two fingers
    std::vector<int> held_keys_;
    bool focused_ = true, paused_ = false;
};

}  // namespace kite_app
