#pragma once
// One frame as plain data: textured triangles and text items in drawing order, in output
// pixels (y down). Any backend can draw it; the null backend ignores it.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"

namespace engine {

struct DrawVertex {
    Vec2 pos;  // output pixels, y down
    Vec2 uv;   // (0,0) top-left of the texture
    Rgba8 color;
};

enum class DrawLayer : std::uint8_t { Sky, Scene, Ui };

// Triangles sharing one texture (none: plain colour), three vertices each.
struct DrawBatch {
    TexturePtr texture;
    std::vector<DrawVertex> vertices;
    DrawLayer layer = DrawLayer::Scene;
};

struct DrawTextSpan {
    std::string text;
    float size = 0;  // font size in output pixels
};

// A text widget: spans laid out on one baseline per line by the backend, which owns the font.
struct DrawText {
    std::vector<DrawTextSpan> spans;
    Rect rect;           // output pixels, before rotation
    Vec2 pivot{0, 0};    // rotation centre, output pixels
    float rotation = 0;  // degrees, counter-clockwise on screen
    TextAlign align = TextAlign::Center;
    Rgba8 color;
    bool bold = false;
    bool shadow = false;
};

struct DrawCommand {
    enum class Kind : std::uint8_t { Triangles, Text };
    Kind kind = Kind::Triangles;
    std::uint32_t index = 0;  // into batches or texts
};

struct DrawList {
    int width = 0;
    int height = 0;
    Rgba8 clear{0, 0, 0, 255};
    std::vector<DrawBatch> batches;
    std::vector<DrawText> texts;
    std::vector<DrawCommand> commands;

    void reset(int w, int h) {
        width = w;
        height = h;
        batches.clear();
        texts.clear();
        commands.clear();
    }
    DrawBatch& add_batch(TexturePtr texture, DrawLayer layer) {
        commands.push_back({DrawCommand::Kind::Triangles, static_cast<std::uint32_t>(batches.size())});
        batches.push_back({std::move(texture), {}, layer});
        return batches.back();
    }
    DrawText& add_text() {
        commands.push_back({DrawCommand::Kind::Text, static_cast<std::uint32_t>(texts.size())});
        texts.emplace_back();
        return texts.back();
    }
    std::size_t triangle_count() const {
        std::size_t n = 0;
        for (const auto& b : batches) n += b.vertices.size() / 3;
        return n;
    }
};

}  // namespace engine
