#pragma once
// What a front end talks to each frame, and the backend that shows nothing: headless runs,
// tests and benchmarks of the logic alone.
#include <cstddef>

#include "engine/render/draw_list.h"

namespace engine {

class AudioSystem;
class World;

class Backend {
public:
    virtual ~Backend() = default;
    // Feeds window, input and application events into the world. False once the player has
    // asked to close the game.
    virtual bool pump_events(World& world) = 0;
    // Pixels the next draw list is built for (the letterboxed 16:9 area).
    virtual int draw_width() const = 0;
    virtual int draw_height() const = 0;
    // Draws one frame and shows it.
    virtual void present(const DrawList& list) = 0;
    // Plays this frame's share of what the world's sources are playing.
    virtual void play_audio(const AudioSystem& audio, double dt) = 0;
};

class NullBackend final : public Backend {
public:
    NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    bool pump_events(World&) override { return true; }
    int draw_width() const override { return width_; }
    int draw_height() const override { return height_; }
    void present(const DrawList& list) override;
    void play_audio(const AudioSystem&, double) override {}

    std::size_t frames_presented() const { return frames_; }
    std::size_t last_command_count() const { return last_commands_; }

private:
    int width_, height_;
    std::size_t frames_ = 0;
    std::size_t last_commands_ = 0;
};

}  // namespace engine
