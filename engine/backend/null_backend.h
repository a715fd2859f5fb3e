#pragma once
// What a front end talks to each frame, and the backend that shows nothing: tests and
// benchmarks of the logic alone.
#include <cstddef>
#include <optional>
#include <string>

#include "engine/render/draw_list.h"

namespace engine {

class AudioSystem;
class World;

// How a requested screenshot went, in a line for the player.
struct ScreenshotReport {
    bool saved = false;
    std::string message;
};

// One platform under the game loop: a window a person watches, or a headless run that
// draws nothing until a picture is asked for.
class Backend {
public:
    virtual ~Backend() = default;
    // Feeds window, input and application events into the world. False once the player has
    // asked to close the game.
    virtual bool pump_events(World& world) = 0;
    // True when a person watches: frames follow the real clock.
    virtual bool real_time() const { return false; }
    // Whether this frame is worth drawing: a visible window draws each frame, a headless run
    // only the one a screenshot waits for.
    virtual bool wants_frame() const { return true; }
    // Pixels the next draw list is built for (the letterboxed 16:9 area).
    virtual int draw_width() const = 0;
    virtual int draw_height() const = 0;
    // Draws one frame and shows it.
    virtual void present(const DrawList& list) = 0;
    // Plays this frame's share of what the world's sources are playing.
    virtual void play_audio(const AudioSystem& audio, double dt) = 0;

    // The next presented frame is saved as a PNG; take_screenshot_report() then says how it went.
    virtual void request_screenshot(std::string path) = 0;
    virtual std::optional<ScreenshotReport> take_screenshot_report() = 0;
    // The player asked for a screenshot (F12) since the last call.
    virtual bool take_screenshot_key() { return false; }
};

class NullBackend final : public Backend {
public:
    NullBackend(int width = 1280, int height = 720) : width_(width), height_(height) {}
    bool pump_events(World&) override { return true; }
    int draw_width() const override { return width_; }
    int draw_height() const override { return height_; }
    void present(const DrawList& list) override;
    void play_audio(const AudioSystem&, double) override {}
    void request_screenshot(std::string path) override { shot_path_ = std::move(path); }
    std::optional<ScreenshotReport> take_screenshot_report() override;

    std::size_t frames_presented() const { return frames_; }
    std::size_t last_command_count() const { return last_commands_; }

private:
    int width_, height_;
    std::size_t frames_ = 0;
    std::size_t last_commands_ = 0;
    std::string shot_path_;
    std::optional<ScreenshotReport> shot_report_;
};

}  // namespace engine
