#include "engine/backend/null_backend.h"

#include <utility>

namespace engine {

// Counts frames and commands, and answers a pending screenshot request with a failure, once:
// clearing the path keeps later frames from reporting it again.
void NullBackend::present(const DrawList& list) {
    ++frames_;
    last_commands_ = list.commands.size();
    if (!shot_path_.empty()) {
        shot_report_ =
            ScreenshotReport{false, "Could not save the screenshot to " + shot_path_ + ": nothing is drawn here"};
        shot_path_.clear();
    }
}

std::optional<ScreenshotReport> NullBackend::take_screenshot_report() {
    return std::exchange(shot_report_, std::nullopt);
}

}  // namespace engine
