/*
 * Checks the random generator and the painting primitives on tiny inputs whose results can be
 * worked out by hand. The generator must repeat exactly for a seed and keep to its ranges. The
 * painting tests go from signed distances, through filled shapes and blending, to the colour given
 * to clear pixels.
 */
#include <gtest/gtest.h>

#include <array>
#include <set>

#include "art/paint.h"
#include "art/rng.h"

namespace {

TEST(Rng, SameSeedSameSequenceOtherSeedOtherSequence) {
    art::Rng a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const std::uint64_t x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        // One differing draw out of a hundred is enough, as two seeds may agree on a single value
        // by chance.
        differs |= x != c.next_u64();
    }
    EXPECT_TRUE(differs);
}

TEST(Rng, RangesIncludeBothEndsAndStayInside) {
    art::Rng r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range_int(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
        const float u = r.unit();
        ASSERT_GE(u, 0.0f);
        ASSERT_LT(u, 1.0f);
    }
    // The six values are -2, -1, 0, 1, 2 and 3. With 2000 draws, missing one by chance is
    // practically impossible.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(r.range_int(5, 5), 5);
    // A reversed range gives its first argument back.
    EXPECT_EQ(r.range_int(5, 1), 5);
}

TEST(Paint, ConvexShapeIsNegativeInsideForEitherWinding) {
    const std::array<art::Vec2, 4> cw = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}};
    const std::array<art::Vec2, 4> ccw = {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}};
    for (const auto& pts : {cw, ccw}) {
        const art::ConvexShape s(pts);
        // The centre is 5 from every edge, (12, 5) is 2 beyond the edge at x = 10, and (5, 0) lies
        // on an edge.
        EXPECT_NEAR(s.sd({5, 5}), -5.0f, 1e-5f);
        EXPECT_NEAR(s.sd({12, 5}), 2.0f, 1e-5f);
        EXPECT_NEAR(s.sd({5, 0}), 0.0f, 1e-5f);
    }
}

TEST(Paint, CircleCoversItsInsideWithASoftRim) {
    engine::Image img(32, 32);
    art::fill_circle(img, {16, 16}, 10, art::rgb(255, 0, 0));
    EXPECT_EQ(img.at(16, 16).a, 255);
    EXPECT_EQ(img.at(16, 16).r, 255);
    EXPECT_EQ(img.at(0, 0).a, 0);
    int partial = 0;
    for (const engine::Rgba8& p : img.pixels) partial += (p.a > 0 && p.a < 255) ? 1 : 0;
    EXPECT_GT(partial, 20);
}

TEST(Paint, TranslucentPaintBlendsOverWhatIsThere) {
    engine::Image img(4, 4, {0, 0, 255, 255});
    art::fill_rect(img, 0, 0, 4, 4, art::rgb(255, 0, 0, 0.5f));
    const engine::Rgba8 p = img.at(1, 1);
    EXPECT_EQ(p.a, 255);
    // Half of 255 is 127.5, so the tolerance of 1 accepts either rounding.
    EXPECT_NEAR(p.r, 128, 1);
    EXPECT_NEAR(p.b, 128, 1);
}

TEST(Paint, BleedColoursClearPixelsButKeepsThemClear) {
    engine::Image img(3, 1);
    // The single painted pixel touches both clear ones, so each must take its colour. Filtered
    // sampling then does not mix in a foreign colour at the edge.
    img.at(1, 0) = {200, 100, 50, 255};
    art::bleed_edges(img);
    for (int x : {0, 2}) {
        EXPECT_EQ(img.at(x, 0).a, 0);
        EXPECT_EQ(img.at(x, 0).r, 200);
        EXPECT_EQ(img.at(x, 0).g, 100);
    }
}

}  // namespace
