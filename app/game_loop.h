#pragma once
// The one loop that runs the game, in a window or headless: the backend says which.
#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace engine {
class Backend;
struct DrawList;
class World;
}  // namespace engine

namespace kite_app {

class Player;

struct LoopLimits {
    std::optional<long long> frames;
    std::optional<double> seconds;  // of unscaled game clock

    bool reached(long long frames_done, double clock, double dt) const {
        if (frames && frames_done >= *frames) return true;
        return seconds && clock >= *seconds - dt * 1e-3;
    }
};

struct LoopSettings {
    LoopLimits limits;
    std::optional<double> fixed_dt;                 // else the real clock where the backend has one, else 1/60 s
    std::string start_scene;                        // opened again when a player starts the game after a quit
    std::string screenshot_folder;                  // where F12 pictures go
    std::function<bool(engine::World&)> stop_when;  // ends the run after a frame, e.g. at a fight
    std::function<void()> forget_quit;              // the device forgets a quit, to start again
    std::function<void()> on_first_frame;           // called once the first frame is drawn
    std::function<void(engine::World&, double dt)> after_frame;  // e.g. a recording of the sound
};

struct LoopResult {
    long long frames = 0;
    bool stopped = false;  // stop_when ended the run
    bool quit = false;     // the game or the window asked to close
};

LoopResult run_loop(engine::World& world, engine::Backend& backend, Player* player, const LoopSettings& settings,
                    std::ostream& err);

// Draws the world's current frame on the backend; `list` keeps its buffers between frames.
void draw_frame(engine::World& world, engine::Backend& backend, engine::DrawList& list);

}  // namespace kite_app
