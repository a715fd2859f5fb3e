#pragma once
// A plain RGBA8 picture in memory: what procedural art produces and what textures hold.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;  // row-major, top row first

    Image() = default;
    Image(int w, int h, Rgba8 fill = {0, 0, 0, 0})
        : width(w), height(h), pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), fill) {}

    bool empty() const { return width <= 0 || height <= 0; }
    Rgba8& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
    const Rgba8& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)]; }
};

// A texture is an image with a name, shared by the materials that use it.
// `revision` changes whenever the pixels do, so a backend knows when to upload again.
struct Texture {
    std::string name;
    Image image;
    std::uint32_t revision = 0;
};

using TexturePtr = std::shared_ptr<Texture>;

inline TexturePtr make_texture(std::string name, Image image) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->image = std::move(image);
    return t;
}

}  // namespace engine
