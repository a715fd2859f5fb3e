/*
 * Sizes a notice from the height of the picture, so it keeps its proportions at any resolution,
 * and adds the dark band before the text so the words lie on top.
 */
#include "engine/backend/sdl/notice.h"

#include <algorithm>
#include <filesystem>

#include "engine/ui/ui.h"

namespace engine::sdl {

void add_notice(DrawList& list, const std::string& text) {
    const float scale = static_cast<float>(list.height) / kCanvasHeight;
    const float font = 24.0f * scale;
    const float h = 46.0f * scale;
    // The width is estimated from the byte count, not measured: 20 characters at scale 1 give (12
    // + 2) * 24 = 336, capped at 90% of the picture.
    const float w =
        std::min(static_cast<float>(list.width) * 0.9f, (static_cast<float>(text.size()) * 0.6f + 2.0f) * font);
    const float x = (static_cast<float>(list.width) - w) * 0.5f;
    const float y = 96.0f * scale;  // under the distance read-out
    DrawBatch& band = list.add_batch(nullptr, DrawLayer::Ui);
    const Rgba8 shade{0, 0, 0, 180};
    const Vec2 a{x, y}, b{x + w, y}, c{x + w, y + h}, d{x, y + h};
    for (Vec2 p : {a, b, c, a, c, d}) band.vertices.push_back({p, {0, 0}, shade});
    DrawText& t = list.add_text();
    t.spans.push_back({text, font});
    t.rect = {x, y, w, h};
    t.pivot = {x + w * 0.5f, y + h * 0.5f};
    t.color = {255, 255, 255, 255};
    t.bold = true;
}

std::string screenshot_notice(const std::string& path) {
    return "Screenshot saved: " + std::filesystem::path(path).filename().string();
}

}  // namespace engine::sdl
