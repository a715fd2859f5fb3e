#pragma once
// Whoever sits at the controls when it is not a person: the autoplay bot or the monkey. The
// loop calls it around every frame, through the same input a person's events reach.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace kite_app {

class Player {
public:
    virtual ~Player() = default;
    // The length of the coming frame, when the player chooses it.
    virtual std::optional<double> frame_time() { return std::nullopt; }
    // Sends this frame's input; called before the world steps.
    virtual void before_frame(engine::World& world) = 0;
    // Reads what the frame did; called after the world steps.
    virtual void after_frame(engine::World&) {}
    // Every line of the game's log.
    virtual void on_log(std::string_view) {}
    // The game asked to quit: true to start it again and play on.
    virtual bool start_again_after_quit(engine::World&) { return false; }
    // One line for stdout at the end of the run.
    virtual std::string summary() const = 0;
};

}  // namespace kite_app
