/*
 * Draws a picture only while a screenshot path is pending: present() passes the draw list to an
 * offscreen backend and keeps its report until the caller collects it, which also clears it.
 */
#include "engine/backend/sdl/headless_backend.h"

#include <utility>

#include "engine/backend/sdl/sdl_backend.h"

namespace engine::sdl {

HeadlessBackend::HeadlessBackend(int width, int height) : width_(width), height_(height) {}
HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::present(const DrawList& list) {
    if (shot_path_.empty()) return;
    // Emptying the path first makes a request good for one present(), even if creating the backend
    // fails.
    const std::string path = std::exchange(shot_path_, {});
    if (!offscreen_) {
        std::string error;
        offscreen_ = OffscreenBackend::create(width_, height_, error);
        if (!offscreen_) {
            shot_report_ = ScreenshotReport{false, "Could not take a screenshot: " + error};
            return;
        }
    }
    offscreen_->request_screenshot(path);
    offscreen_->present(list);
    shot_report_ = offscreen_->take_screenshot_report();
}

std::optional<ScreenshotReport> HeadlessBackend::take_screenshot_report() {
    return std::exchange(shot_report_, std::nullopt);
}

}  // namespace engine::sdl
