// Our rasterizer: which pixels a triangle covers, blending, texel lookup, and that it never
// writes outside its target.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/backend/sdl/soft_raster.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// A target with a guard band of canary pixels around it.
struct Canvas {
    static constexpr int kGuard = 4;
    static constexpr std::uint32_t kCanary = 0x12345678u;
    int w, h;
    std::vector<std::uint32_t> mem;
    explicit Canvas(int width, int height, std::uint32_t fill = 0xFF000000u)
        : w(width), h(height), mem(static_cast<std::size_t>((w + 2 * kGuard) * (h + 2 * kGuard)), kCanary) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) at(x, y) = fill;
    }
    std::uint32_t& at(int x, int y) { return mem[static_cast<std::size_t>((y + kGuard) * (w + 2 * kGuard) + x + kGuard)]; }
    RasterTarget target() { return {&at(0, 0), w, h, w + 2 * kGuard}; }
    int count(std::uint32_t p) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += at(x, y) == p;
        return n;
    }
    bool guard_intact() {
        for (int y = -kGuard; y < h + kGuard; ++y)
            for (int x = -kGuard; x < w + kGuard; ++x)
                if ((x < 0 || y < 0 || x >= w || y >= h) && at(x, y) != kCanary) return false;
        return true;
    }
};

RasterVertex vtx(float x, float y, float u = 0, float v = 0, Rgba8 c = {255, 255, 255, 255}) { return {x, y, u, v, c}; }

void quad(Canvas& cv, const RasterImage* img, float x0, float y0, float x1, float y1, Rgba8 c = {255, 255, 255, 255}) {
    raster_triangle(cv.target(), img, vtx(x0, y0, 0, 0, c), vtx(x1, y0, 1, 0, c), vtx(x1, y1, 1, 1, c));
    raster_triangle(cv.target(), img, vtx(x0, y0, 0, 0, c), vtx(x1, y1, 1, 1, c), vtx(x0, y1, 0, 1, c));
}

}  // namespace

TEST(SoftRaster, CoversPixelCentresOnceWithEitherWinding) {
    Canvas cv(32, 32);
    quad(cv, nullptr, 2, 3, 12, 13, {255, 0, 0, 255});
    EXPECT_EQ(cv.count(0xFFFF0000u), 100);  // 10 x 10, the shared edge drawn once
    EXPECT_EQ(cv.at(2, 3), 0xFFFF0000u);
    EXPECT_EQ(cv.at(11, 12), 0xFFFF0000u);
    EXPECT_EQ(cv.at(12, 12), 0xFF000000u);
    Canvas cw(32, 32);
    raster_triangle(cw.target(), nullptr, vtx(2, 3), vtx(2, 13), vtx(12, 13));  // the other way round
    raster_triangle(cw.target(), nullptr, vtx(2, 3), vtx(12, 3), vtx(12, 13));
    EXPECT_EQ(cw.count(0xFFFFFFFFu), 100);
}

TEST(SoftRaster, BlendsSourceOverAndKeepsTheTargetOpaque) {
    struct Case {
        Rgba8 src;
        std::uint32_t dst;
        Rgba8 want;
    };
    const Case cases[] = {
        {{255, 255, 255, 128}, 0xFF000000u, {128, 128, 128, 255}},
        {{255, 0, 0, 0}, 0xFF00FF00u, {0, 255, 0, 255}},        // invisible leaves it be
        {{0, 0, 255, 255}, 0xFF00FF00u, {0, 0, 255, 255}},      // opaque replaces
        {{255, 255, 255, 64}, 0xFF808080u, {160, 160, 160, 255}},
    };
    for (const auto& c : cases) {
        Canvas cv(4, 4, c.dst);
        quad(cv, nullptr, 0, 0, 4, 4, c.src);
        const Rgba8 got = unpack_argb(cv.at(1, 1));
        EXPECT_NEAR(got.r, c.want.r, 1);
        EXPECT_NEAR(got.g, c.want.g, 1);
        EXPECT_NEAR(got.b, c.want.b, 1);
        EXPECT_EQ(got.a, 255);
    }
}

TEST(SoftRaster, SamplesTheNearestTexelTintedByTheVertexColour) {
    Image img(2, 2);
    img.at(0, 0) = {255, 0, 0, 255};
    img.at(1, 0) = {0, 255, 0, 255};
    img.at(0, 1) = {0, 0, 255, 255};
    img.at(1, 1) = {255, 255, 255, 0};  // see-through corner
    const RasterImage tex = to_raster_image(img);
    EXPECT_FALSE(tex.opaque);
    Canvas cv(8, 8, 0xFF101010u);
    quad(cv, &tex, 0, 0, 8, 8);
    EXPECT_EQ(cv.at(1, 1), 0xFFFF0000u);  // top left of the picture at the top left
    EXPECT_EQ(cv.at(6, 1), 0xFF00FF00u);
    EXPECT_EQ(cv.at(1, 6), 0xFF0000FFu);
    EXPECT_EQ(cv.at(6, 6), 0xFF101010u);
    Canvas tinted(8, 8);
    quad(tinted, &tex, 0, 0, 8, 8, {128, 255, 255, 255});
    EXPECT_NEAR(unpack_argb(tinted.at(1, 1)).r, 128, 1);
}

TEST(SoftRaster, ColoursBlendAcrossTheTriangle) {
    Canvas cv(64, 8);
    raster_triangle(cv.target(), nullptr, vtx(0, 0, 0, 0, {0, 0, 0, 255}), vtx(64, 0, 0, 0, {255, 0, 0, 255}),
                    vtx(64, 8, 0, 0, {255, 0, 0, 255}));
    raster_triangle(cv.target(), nullptr, vtx(0, 0, 0, 0, {0, 0, 0, 255}), vtx(64, 8, 0, 0, {255, 0, 0, 255}),
                    vtx(0, 8, 0, 0, {0, 0, 0, 255}));
    EXPECT_LT(unpack_argb(cv.at(4, 4)).r, 40);
    EXPECT_NEAR(unpack_argb(cv.at(32, 4)).r, 128, 6);
    EXPECT_GT(unpack_argb(cv.at(60, 4)).r, 215);
}

TEST(SoftRaster, FarOutsideAndDegenerateTrianglesStayInside) {
    Canvas cv(16, 16);
    const RasterTarget t = cv.target();
    raster_triangle(t, nullptr, vtx(-1e6f, -1e6f), vtx(1e6f, -5), vtx(8, 1e6f));   // huge, covers all
    EXPECT_EQ(cv.count(0xFFFFFFFFu), 256);
    Canvas edge(16, 16);
    raster_triangle(edge.target(), nullptr, vtx(3, 3), vtx(3, 3), vtx(9, 9));     // no area
    raster_triangle(edge.target(), nullptr, vtx(0, 0), vtx(1e-7f, 0), vtx(0, 1e-7f));
    raster_triangle(edge.target(), nullptr, vtx(0, 0), vtx(std::nanf(""), 4), vtx(4, 4));
    raster_triangle(edge.target(), nullptr, vtx(20, 0), vtx(30, 0), vtx(30, 10));  // wholly off to the right
    EXPECT_EQ(edge.count(0xFF000000u), 256);
    EXPECT_TRUE(cv.guard_intact());
    EXPECT_TRUE(edge.guard_intact());
}
