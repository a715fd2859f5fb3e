#pragma once
// The backend of a headless run: no window, no sound, and nothing drawn until a screenshot is
// asked for. The picture is painted by our rasterizer offscreen, so no display is needed.
#include <memory>
#include <optional>
#include <string>

#include "engine/backend/null_backend.h"

namespace engine::sdl {

class OffscreenBackend;

class HeadlessBackend final : public Backend {
public:
    explicit HeadlessBackend(int width = 1280, int height = 720);
    ~HeadlessBackend() override;

    bool pump_events(World&) override { return true; }
    bool wants_frame() const override { return !shot_path_.empty(); }
    int draw_width() const override { return width_; }
    int draw_height() const override { return height_; }
    void present(const DrawList& list) override;
    void play_audio(const AudioSystem&, double) override {}
    void request_screenshot(std::string path) override { shot_path_ = std::move(path); }
    std::optional<ScreenshotReport> take_screenshot_report() override;

private:
    int width_, height_;
    std::unique_ptr<OffscreenBackend> offscreen_;  // made for the first picture
    std::string shot_path_;
    std::optional<ScreenshotReport> shot_report_;
};

}  // namespace engine::sdl
