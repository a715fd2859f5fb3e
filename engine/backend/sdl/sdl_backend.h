#pragma once
// The SDL2 front end: a resizable window laid out for 1280x720 and letterboxed to its size
// (GPU renderer; our own rasterizer when there is none) with sound, or an offscreen surface
// for headless screenshots. SDL's types stay inside the .cpp files of this folder.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/backend/null_backend.h"
#include "engine/backend/sdl/input_router.h"
#include "engine/backend/sdl/painter.h"
#include "engine/backend/sdl/renderer_choice.h"
#include "engine/backend/sdl/soft_painter.h"
#include "engine/render/image.h"

namespace engine::sdl {

struct WindowOptions {
    std::string title = "Kite Fight";
    int width = 1280;
    int height = 720;
    bool audio = true;
    bool vsync = true;
    RendererChoice renderer = RendererChoice::Auto;
};

// True for the names software GL implementations give as GL_RENDERER.
bool is_software_gl(std::string_view gl_renderer);

class WindowBackend final : public Backend {
public:
    // Null with `error` in plain words when there is no display or nothing to draw with.
    static std::unique_ptr<WindowBackend> create(const WindowOptions& options, std::string& error);
    ~WindowBackend() override;

    bool pump_events(World& world) override;
    bool real_time() const override { return true; }
    bool wants_frame() const override;  // not while hidden, unless a screenshot waits
    int draw_width() const override;
    int draw_height() const override;
    void present(const DrawList& list) override;
    void play_audio(const AudioSystem& audio, double dt) override;

    // The game area is saved, without the bars.
    void request_screenshot(std::string path) override;
    std::optional<ScreenshotReport> take_screenshot_report() override;
    bool take_screenshot_key() override;
    void toggle_fullscreen();
    // The line shown over the game right now (a saved screenshot's file name), if any.
    std::optional<std::string> notice() const;
    // Where a click at a window point lands on the 1280x720 canvas.
    Vec2 window_to_canvas(Vec2 window_point) const;
    void set_window_size(int w, int h);
    void window_size(int& w, int& h) const;

    // True when our own rasterizer draws the frames (no GPU, or asked for).
    bool software_renderer() const;
    // Minimised or hidden: frames are neither drawn nor presented.
    bool hidden() const;
    bool has_audio() const;
    std::string renderer_name() const;

private:
    struct Impl;
    explicit WindowBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

class OffscreenBackend final : public Backend {
public:
    static std::unique_ptr<OffscreenBackend> create(int width, int height, std::string& error);
    ~OffscreenBackend() override;

    bool pump_events(World&) override { return true; }
    int draw_width() const override;
    int draw_height() const override;
    void present(const DrawList& list) override;
    void play_audio(const AudioSystem&, double) override {}
    void request_screenshot(std::string path) override;
    std::optional<ScreenshotReport> take_screenshot_report() override;

    bool save_png(const std::string& path, std::string& error) const;
    Image pixels() const;  // the last frame, top row first
    SoftPainter& painter();

private:
    struct Impl;
    explicit OffscreenBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Draws a list the way the GPU path does (SDL's renderer and our Painter), on SDL's own
// software renderer: that path checked on a machine without a GPU. False with `error` set
// when it cannot draw.
bool draw_with_sdl_renderer(const DrawList& list, Image& out, std::string& error);

// Hands a web address to the system's browser through SDL; never through a shell.
bool open_url(std::string_view url);
// Puts the text on the system clipboard; needs the video subsystem (an open window).
bool set_clipboard_text(std::string_view text);

}  // namespace engine::sdl
