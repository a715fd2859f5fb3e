#pragma once
// Our own span rasterizer for drawing without a GPU. SDL's software triangles cost tens of
// milliseconds for a frame of this game; spans with nearest texels and integer blending keep
// a 1280x720 frame within a few. No SDL here: it draws into plain 32-bit pixels.
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/soft_cover.h"
#include "engine/render/image.h"

namespace engine::sdl {

// Pixels as 0xAARRGGBB words with the colour premultiplied by alpha, row-major, top row
// first (SDL's ARGB8888 layout).
struct RasterImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    bool opaque = true;  // every texel has alpha 255: copied without blending
    // The picture halved and halved again (each texel the mean of the four under it), down to
    // a texel wide or high. A triangle that shrinks the picture reads the level nearest one
    // texel a pixel: far textures then blur a little instead of sparkling, and stay in cache.
    std::vector<RasterImage> smaller;
};
// With its smaller levels.
RasterImage to_raster_image(const Image& img);
std::uint32_t premultiply(std::uint32_t argb);

struct RasterTarget {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // pixels from one row to the next
};

struct RasterVertex {
    float x, y;  // pixels
    float u, v;  // 0..1 over the image
    Rgba8 color;
};

// Fills the whole target with one opaque colour.
void raster_clear(const RasterTarget& t, Rgba8 color);

// Whether a triangle sets every pixel it covers to a colour that ignores what was there.
bool raster_opaque(const RasterImage* image, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

// What the rasterizer did, summed over triangles: how many it set up and how many rows it
// stepped, and how many the coverage dropped before any set-up.
struct RasterCounts {
    int set_up = 0;
    std::int64_t rows = 0;
    int culled = 0;
};

// One triangle: pixel centres inside it are drawn (either winding), the image sampled at the
// nearest texel (clamped to its edges) of the level the whole triangle shrinks it to,
// multiplied by the vertex colours and blended over what is there. The target stays opaque.
// With a coverage, what its mode asks (see Coverage): claim, note or replay; Claim only for
// triangles raster_opaque calls opaque. Returns the pixels written; adds to `counts` if given.
int raster_triangle(const RasterTarget& t, const RasterImage* image, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, Coverage* cover = nullptr, RasterCounts* counts = nullptr);

inline std::uint32_t pack_argb(Rgba8 c) {
    return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}
inline Rgba8 unpack_argb(std::uint32_t p) {
    return {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p),
            static_cast<std::uint8_t>(p >> 24)};
}

}  // namespace engine::sdl
