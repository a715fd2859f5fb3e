#pragma once
// A plain RGBA8 picture in memory: what procedural art produces and what textures hold.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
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
    Rgba8& at(int x, int y) {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
    const Rgba8& at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

// A texture is an image with a name, shared by the materials that use it.
// `revision` changes whenever the pixels do, so a backend knows when to upload again.
// A texture may be made on first use: it then holds how to paint its picture, and `image`
// stays empty until `pixels()` (or the render pass, for what a frame shows) asks for it.
struct Texture {
    std::string name;
    Image image;
    std::uint32_t revision = 0;

    Texture() = default;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // The picture, painted now if it has not been yet. Safe to call from several threads.
    const Image& pixels() {
        std::call_once(painted_, [this] {
            if (paint_) image = paint_();
            paint_ = nullptr;
            ready_.store(true, std::memory_order_release);
        });
        return image;
    }
    // False only for a texture made on first use whose picture nobody has asked for yet.
    bool ready() const { return ready_.load(std::memory_order_acquire) || !has_painter_; }

private:
    friend std::shared_ptr<Texture> make_texture_on_first_use(std::string, std::function<Image()>);
    std::function<Image()> paint_;
    bool has_painter_ = false;
    std::once_flag painted_;
    std::atomic<bool> ready_{false};
};

using TexturePtr = std::shared_ptr<Texture>;

inline TexturePtr make_texture(std::string name, Image image) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->image = std::move(image);
    return t;
}

// `paint` runs once, on the thread that first asks for the picture; it must not depend on
// anything that changes after this call.
inline TexturePtr make_texture_on_first_use(std::string name, std::function<Image()> paint) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    t->paint_ = std::move(paint);
    t->has_painter_ = t->paint_ != nullptr;
    return t;
}

// Paints every texture of `textures` not painted yet, spread over the machine's cores.
void paint_pending(const std::vector<Texture*>& textures);

}  // namespace engine
