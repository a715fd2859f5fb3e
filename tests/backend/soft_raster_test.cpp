// Our rasterizer: which pixels a triangle covers, blending, texel lookup, and that it never
// writes outside its target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/soft_blend.h"
#include "engine/backend/sdl/soft_fetch.h"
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
    std::uint32_t& at(int x, int y) {
        return mem[static_cast<std::size_t>((y + kGuard) * (w + 2 * kGuard) + x + kGuard)];
    }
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
        {{255, 0, 0, 0}, 0xFF00FF00u, {0, 255, 0, 255}},    // invisible leaves it be
        {{0, 0, 255, 255}, 0xFF00FF00u, {0, 0, 255, 255}},  // opaque replaces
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

// One colour without a picture, on thin rows and wide: each pixel exactly what blending that
// colour over the pixel gives, stored as it is at full alpha, untouched at none.
TEST(SoftRaster, PlainColourBlendsExactlyAtEveryAlpha) {
    const std::uint32_t dst = 0xFF3C7896u;
    for (const std::uint8_t alpha :
         {std::uint8_t{0}, std::uint8_t{1}, std::uint8_t{128}, std::uint8_t{254}, std::uint8_t{255}}) {
        for (const int width : {1, 2, 3, 70}) {
            SCOPED_TRACE("alpha " + std::to_string(alpha) + ", width " + std::to_string(width));
            Canvas cv(80, 4, dst);
            const Rgba8 c{200, 17, 255, alpha};
            quad(cv, nullptr, 5, 0, static_cast<float>(5 + width), 4, c);
            const std::uint32_t want =
                blend::over(dst, blend::tint(pack_argb({c.r, c.g, c.b, 255}), 255, 255, 255, alpha));
            for (int x = 0; x < 80; ++x) EXPECT_EQ(cv.at(x, 2), x >= 5 && x < 5 + width ? want : dst) << "pixel " << x;
        }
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
    raster_triangle(t, nullptr, vtx(-1e6f, -1e6f), vtx(1e6f, -5), vtx(8, 1e6f));  // huge, covers all
    EXPECT_EQ(cv.count(0xFFFFFFFFu), 256);
    Canvas edge(16, 16);
    raster_triangle(edge.target(), nullptr, vtx(3, 3), vtx(3, 3), vtx(9, 9));  // no area
    raster_triangle(edge.target(), nullptr, vtx(0, 0), vtx(1e-7f, 0), vtx(0, 1e-7f));
    raster_triangle(edge.target(), nullptr, vtx(0, 0), vtx(std::nanf(""), 4), vtx(4, 4));
    // Picture corners that are not numbers: drawn somehow, but only inside.
    const RasterImage pic = to_raster_image(Image(4, 4, {9, 9, 9, 255}));
    Canvas broken(16, 16);
    raster_triangle(broken.target(), &pic, vtx(1, 1, std::nanf(""), 0), vtx(14, 2, 1, std::nanf("")),
                    vtx(3, 14, 1e30f, 1));
    EXPECT_TRUE(broken.guard_intact());
    raster_triangle(edge.target(), nullptr, vtx(20, 0), vtx(30, 0), vtx(30, 10));  // wholly off to the right
    EXPECT_EQ(edge.count(0xFF000000u), 256);
    EXPECT_TRUE(cv.guard_intact());
    EXPECT_TRUE(edge.guard_intact());
}

namespace {

// The rule written out pixel by pixel in double: what the span stepping must reproduce.
void reference_triangle(Canvas& cv, const RasterImage* img, const RasterVertex& a, const RasterVertex& b,
                        const RasterVertex& c) {
    const double area = (double(b.x) - a.x) * (double(c.y) - a.y) - (double(c.x) - a.x) * (double(b.y) - a.y);
    if (!(std::fabs(area) > 1e-9)) return;
    for (int y = 0; y < cv.h; ++y)
        for (int x = 0; x < cv.w; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            auto side = [&](const RasterVertex& p, const RasterVertex& q) {
                return ((double(q.x) - p.x) * (py - p.y) - (double(q.y) - p.y) * (px - p.x)) / area;
            };
            const double wa = side(b, c), wb = side(c, a), wc = side(a, b);
            if (wa < 0 || wb < 0 || wc < 0) continue;
            auto mix = [&](double fa, double fb, double fc) { return wa * fa + wb * fb + wc * fc; };
            auto chan = [&](std::uint8_t Rgba8::*m) {
                return static_cast<std::uint32_t>(std::clamp(mix(a.color.*m, b.color.*m, c.color.*m), 0.0, 255.0));
            };
            std::uint32_t t = 0xFFFFFFFFu;
            if (img) {
                const int tx =
                    std::clamp(static_cast<int>(std::floor(mix(a.u, b.u, c.u) * img->width)), 0, img->width - 1);
                const int ty =
                    std::clamp(static_cast<int>(std::floor(mix(a.v, b.v, c.v) * img->height)), 0, img->height - 1);
                t = img->pixels[static_cast<std::size_t>(ty * img->width + tx)];
            }
            t = blend::tint(t, chan(&Rgba8::r), chan(&Rgba8::g), chan(&Rgba8::b), chan(&Rgba8::a));
            cv.at(x, y) = blend::over(cv.at(x, y), t);
        }
}

int channel_diff(std::uint32_t p, std::uint32_t q) {
    int d = 0;
    for (int s = 0; s < 24; s += 8)
        d = std::max(d, std::abs(static_cast<int>((p >> s) & 255u) - static_cast<int>((q >> s) & 255u)));
    return d;
}

// A picture with see-through, half and opaque texels, colour changing at every texel.
RasterImage test_picture(int w, int h, bool opaque) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto a = static_cast<std::uint8_t>(opaque             ? 255
                                                     : (x + y) % 3 == 0 ? 0
                                                     : (x + y) % 3 == 1 ? 128
                                                                        : 255);
            img.at(x, y) = {static_cast<std::uint8_t>(x * 37), static_cast<std::uint8_t>(y * 59),
                            static_cast<std::uint8_t>((x ^ y) * 23), a};
        }
    RasterImage r = to_raster_image(img);
    r.smaller.clear();  // the stepping at one level: which level is read is tested on its own
    return r;
}

}  // namespace

// Random triangles of every kind against the pixel-by-pixel rule: the same picture, but for
// the odd pixel whose centre or texel boundary lies within rounding of an edge.
TEST(SoftRaster, DrawsWhatThePixelByPixelRuleDraws) {
    const RasterImage opaque = test_picture(16, 8, true), see_through = test_picture(13, 11, false);
    struct Kind {
        const char* name;
        const RasterImage* img;
        bool shaded;
        bool tinted;
    };
    const Kind kinds[] = {
        {"flat", nullptr, false, false},
        {"flat see-through", nullptr, false, true},
        {"shaded", nullptr, true, false},
        {"opaque picture", &opaque, false, false},
        {"tinted picture", &opaque, false, true},
        {"see-through picture", &see_through, false, false},
        {"tinted see-through", &see_through, false, true},
        {"shaded picture", &see_through, true, false},
    };
    std::uint32_t seed = 12345;
    auto rnd = [&](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * static_cast<float>(seed >> 8) / 16777216.0f;
    };
    auto colour = [&](bool part) {
        return Rgba8{static_cast<std::uint8_t>(rnd(0, 255)), static_cast<std::uint8_t>(rnd(0, 255)),
                     static_cast<std::uint8_t>(rnd(0, 255)), static_cast<std::uint8_t>(part ? rnd(1, 254) : 255)};
    };
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.name);
        int covered = 0, off = 0, worst = 0;
        for (int i = 0; i < 40; ++i) {
            Canvas got(96, 64, 0xFF204060u), want(96, 64, 0xFF204060u);
            const Rgba8 one = colour(k.tinted);
            RasterVertex v[3];
            for (auto& p : v)
                p = vtx(rnd(-30, 126), rnd(-20, 84), rnd(-0.2f, 1.2f), rnd(-0.2f, 1.2f), k.shaded ? colour(true) : one);
            raster_triangle(got.target(), k.img, v[0], v[1], v[2]);
            reference_triangle(want, k.img, v[0], v[1], v[2]);
            for (int y = 0; y < got.h; ++y)
                for (int x = 0; x < got.w; ++x) {
                    if (want.at(x, y) != 0xFF204060u) ++covered;
                    const int d = channel_diff(got.at(x, y), want.at(x, y));
                    worst = std::max(worst, d);
                    off += d > 2;
                }
            EXPECT_TRUE(got.guard_intact());
        }
        EXPECT_GT(covered, 10000);
        EXPECT_LT(off, covered / 200) << off << " of " << covered << " pixels differ, by up to " << worst;
    }
}

// Each smaller level is the mean of the four texels under it, premultiplied, see-through ones
// counting as black; the chain stops at a texel wide or high.
TEST(SoftRaster, SmallerLevelsAverageFourTexels) {
    Image img(2, 2);
    img.at(0, 0) = {255, 0, 0, 255};
    img.at(1, 0) = {0, 255, 0, 255};
    img.at(0, 1) = {0, 0, 255, 255};
    img.at(1, 1) = {255, 255, 255, 0};
    const RasterImage r = to_raster_image(img);
    ASSERT_EQ(r.smaller.size(), 1u);
    EXPECT_EQ(r.smaller[0].width, 1);
    EXPECT_EQ(r.smaller[0].height, 1);
    EXPECT_EQ(r.smaller[0].pixels[0], 0xBF404040u);
    EXPECT_FALSE(r.smaller[0].opaque);
    const RasterImage wide = to_raster_image(Image(64, 16, {10, 20, 30, 255}));
    ASSERT_EQ(wide.smaller.size(), 4u);  // 32x8, 16x4, 8x2, 4x1
    EXPECT_EQ(wide.smaller.back().width, 4);
    EXPECT_EQ(wide.smaller.back().height, 1);
    EXPECT_TRUE(wide.smaller.back().opaque);
    EXPECT_EQ(wide.smaller.back().pixels[3], 0xFF0A141Eu);
}

// Every level of seeded pictures, odd sizes and extreme texels among them, holds in each
// channel the rounded mean of the (up to) four texels under it, edge texels counted twice.
TEST(SoftRaster, SmallerLevelsMatchTheMeanChannelByChannel) {
    struct Size {
        int w, h;
    };
    for (const Size size : {Size{7, 5}, Size{1, 9}, Size{33, 2}, Size{16, 16}}) {
        SCOPED_TRACE(std::to_string(size.w) + "x" + std::to_string(size.h));
        std::mt19937 rng(static_cast<std::uint32_t>(size.w * 100 + size.h));
        Image img(size.w, size.h);
        for (auto& p : img.pixels) {
            auto channel = [&] { return static_cast<std::uint8_t>(rng() % 3 == 0 ? (rng() % 2) * 255 : rng() % 256); };
            p = {channel(), channel(), channel(), channel()};
        }
        const RasterImage r = to_raster_image(img);
        const RasterImage* above = &r;
        for (const RasterImage& level : r.smaller) {
            ASSERT_EQ(level.width, std::max(1, above->width / 2));
            ASSERT_EQ(level.height, std::max(1, above->height / 2));
            for (int y = 0; y < level.height; ++y)
                for (int x = 0; x < level.width; ++x) {
                    const int xs[2] = {std::min(2 * x, above->width - 1), std::min(2 * x + 1, above->width - 1)};
                    const int ys[2] = {std::min(2 * y, above->height - 1), std::min(2 * y + 1, above->height - 1)};
                    std::uint32_t want = 0;
                    for (int sh = 0; sh < 32; sh += 8) {
                        int sum = 2;
                        for (int ty : ys)
                            for (int tx : xs)
                                sum += static_cast<int>(
                                    (above->pixels[static_cast<std::size_t>(ty) * above->width + tx] >> sh) & 255u);
                        want |= static_cast<std::uint32_t>(sum / 4) << sh;
                    }
                    ASSERT_EQ(level.pixels[static_cast<std::size_t>(y) * level.width + x], want) << x << "," << y;
                }
            above = &level;
        }
    }
}

// A picture drawn smaller reads the level that comes nearest one texel a pixel without going
// under it: exactly two level-0 texels a pixel already reads the half-size level, a hair less
// does not.
TEST(SoftRaster, AShrunkPictureReadsTheLevelNearestOneTexelAPixel) {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.at(x, y) = {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                            static_cast<std::uint8_t>((x * 7) ^ (y * 13)), 255};
    const RasterImage pic = to_raster_image(img);
    ASSERT_EQ(pic.smaller.size(), 6u);
    struct Case {
        float size;  // on screen, pixels
        int level;
    };
    const Case cases[] = {
        {80, 0},
        {64, 0},
        {std::nextafter(32.0f, 64.0f), 0},
        {32, 1},
        {std::nextafter(16.0f, 32.0f), 1},
        {16, 2},
        {8, 3},
        {4, 4},
        {2, 5},
        {1, 6},
    };
    for (const Case& c : cases) {
        const RasterImage& level = c.level == 0 ? pic : pic.smaller[static_cast<std::size_t>(c.level - 1)];
        RasterImage alone = level;
        alone.smaller.clear();
        Canvas got(96, 96), want(96, 96);
        quad(got, &pic, 3, 5, 3 + c.size, 5 + c.size);
        quad(want, &alone, 3, 5, 3 + c.size, 5 + c.size);
        int off = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) off += got.at(x, y) != want.at(x, y);
        EXPECT_EQ(off, 0) << c.size;
        EXPECT_GT(96 * 96 - got.count(0xFF000000u), 0) << c.size;
    }
}

// The four-at-a-time loops give the very bits the one-at-a-time ones do.
TEST(SoftRaster, WideBlendingMatchesThePortableLoops) {
    std::vector<std::uint32_t> src(259), dst(259);
    std::uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    const std::uint32_t alphas[] = {0, 1, 127, 128, 129, 254, 255};
    for (std::size_t i = 0; i < src.size(); ++i) {
        // Runs of one alpha, so whole groups of four are skipped, stored and blended.
        const std::uint32_t a = (i / 8) % 3 == 0 ? alphas[(i / 8) % 7] : alphas[next() % 7];
        src[i] = premultiply((a << 24) | (next() & 0xFFFFFFu));
        dst[i] = 0xFF000000u | (next() & 0xFFFFFFu);
    }
    for (const int n : {0, 1, 3, 4, 7, 64, 259}) {
        auto a = dst, b = dst;
        blend::over_n(a.data(), src.data(), n);
        blend::scalar::over_n(b.data(), src.data(), n);
        EXPECT_EQ(a, b) << "over, " << n << " pixels";
        a = dst, b = dst;
        blend::over_one(a.data(), src[5], n);
        blend::scalar::over_one(b.data(), src[5], n);
        EXPECT_EQ(a, b) << "one colour over, " << n << " pixels";
        for (const std::uint32_t ca : {0u, 1u, 128u, 254u, 255u}) {
            a = src, b = src;
            blend::tint_n(a.data(), n, 255, 17, 128, ca);
            blend::scalar::tint_n(b.data(), n, 255, 17, 128, ca);
            EXPECT_EQ(a, b) << "tint, " << n << " pixels, alpha " << ca;
            // Tinted and blended in one go, against tinting a copy and blending that.
            auto tinted = src;
            blend::scalar::tint_n(tinted.data(), n, 255, 17, 128, ca);
            a = dst, b = dst;
            blend::tint_over_n(a.data(), src.data(), n, 255, 17, 128, ca);
            blend::scalar::over_n(b.data(), tinted.data(), n);
            EXPECT_EQ(a, b) << "tint over, " << n << " pixels, alpha " << ca;
        }
    }
}

// The four-at-a-time texel fetches read the very texels the one-at-a-time ones do, and leave
// the span where they do: upright, turned, backwards, shrunk and stretched, and the widest
// picture the wide loop takes.
TEST(SoftRaster, WideTexelFetchesMatchThePortableLoops) {
    struct Case {
        const char* name;
        int tw, th;
        double x0, y0, x1, y1;  // the first and last pixel's texel, in texels
    };
    const Case cases[] = {
        {"upright", 64, 32, 0.0, 5.5, 63.99, 5.5},
        {"turned", 64, 32, 1.25, 0.0, 60.0, 31.99},
        {"backwards and up", 64, 32, 63.99, 31.99, 0.0, 0.0},
        {"down a column", 16, 128, 7.5, 0.0, 7.5, 127.99},
        {"many texels a pixel", 300, 200, 0.0, 199.0, 299.99, 0.0},
        {"one texel", 1, 1, 0.0, 0.0, 0.99, 0.99},
        {"widest picture", 32767, 2, 0.0, 0.0, 32766.99, 1.99},
        {"too wide for the halves", 32768, 2, 32767.99, 0.0, 0.0, 1.99},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> tex(static_cast<std::size_t>(c.tw) * c.th);
        for (std::size_t i = 0; i < tex.size(); ++i) tex[i] = static_cast<std::uint32_t>(i * 2654435761u);
        for (const int n : {1, 3, 4, 5, 64, 259}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(n) + " pixels");
            const double steps = std::max(1, n - 1);
            const texels::Walk start{static_cast<std::int32_t>(c.x0 * 65536), static_cast<std::int32_t>(c.y0 * 65536),
                                     static_cast<std::int32_t>((c.x1 - c.x0) * 65536 / steps),
                                     static_cast<std::int32_t>((c.y1 - c.y0) * 65536 / steps)};
            std::vector<std::uint32_t> wide(static_cast<std::size_t>(n)), one(static_cast<std::size_t>(n));
            texels::Walk a = start, b = start;
            texels::inside_n(wide.data(), n, tex.data(), c.tw, c.th, a);
            texels::scalar::inside_n(one.data(), n, tex.data(), c.tw, b);
            EXPECT_EQ(wide, one);
            EXPECT_EQ(a.u, b.u);
            EXPECT_EQ(a.v, b.v);
        }
    }
}

// A span that stays in one texel row is read along that row alone; one that reaches the next
// row (down or up) on its very last pixel, or stops a step short of it, reads what the
// one-at-a-time loop reads.
TEST(SoftRaster, TexelFetchesNearTheEdgeOfATexelRow) {
    constexpr int tw = 16, th = 8;
    std::vector<std::uint32_t> tex(static_cast<std::size_t>(tw) * th);
    for (std::size_t i = 0; i < tex.size(); ++i) tex[i] = static_cast<std::uint32_t>(i * 2654435761u);
    constexpr std::int32_t row3 = 3 << 16;
    struct Case {
        const char* name;
        std::int32_t v0, dv;
        int n;
    };
    const Case cases[] = {
        {"down, last pixel on the next row", row3 - 7 * 5, 5, 8},
        {"down, last pixel a step short", row3 - 7 * 5 - 1, 5, 8},
        {"up, last pixel on the row above", row3 - 1 + 7 * 5, -5, 8},
        {"up, last pixel a step short", row3 + 7 * 5, -5, 8},
        {"down, in the tail", row3 - 8 * 5, 5, 9},
        {"along the row", row3 + 100, 0, 259},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const texels::Walk start{1 << 16, c.v0, (13 << 16) / c.n, c.dv};  // u stays inside too
        std::vector<std::uint32_t> wide(static_cast<std::size_t>(c.n)), one(static_cast<std::size_t>(c.n));
        texels::Walk a = start, b = start;
        texels::inside_n(wide.data(), c.n, tex.data(), tw, th, a);
        texels::scalar::inside_n(one.data(), c.n, tex.data(), tw, b);
        EXPECT_EQ(wide, one);
        EXPECT_EQ(a.u, b.u);
        EXPECT_EQ(a.v, b.v);
    }
}

// Without a picture the texel coordinates play no part: a string-thin sliver with any u and v
// (far out of range, not a number) draws the pixels it draws with none, flat or shaded,
// opaque or see-through.
TEST(SoftRaster, PlainColourIgnoresTexelCoordinates) {
    const float odd[] = {0.0f, 3.0e12f, -7.5e9f, std::nanf("")};
    struct Case {
        const char* name;
        Rgba8 top, bottom;
    };
    const Case cases[] = {
        {"flat opaque", {200, 30, 30, 255}, {200, 30, 30, 255}},
        {"flat see-through", {200, 30, 30, 100}, {200, 30, 30, 100}},
        {"shaded", {0, 0, 0, 255}, {255, 200, 0, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draw = [&](float uv) {
            Canvas cv(24, 80, 0xFF204060u);
            raster_triangle(cv.target(), nullptr, {3.2f, 1.0f, uv, uv, c.top}, {4.9f, 1.3f, uv, -uv, c.top},
                            {20.4f, 78.6f, -uv, uv, c.bottom});
            EXPECT_TRUE(cv.guard_intact());
            return cv;
        };
        Canvas none = draw(0.0f);
        EXPECT_LT(none.count(0xFF204060u), 24 * 80 - 40);  // the sliver is there, about a pixel a row
        for (float uv : odd) EXPECT_EQ(draw(uv).mem, none.mem) << uv;
    }
}
