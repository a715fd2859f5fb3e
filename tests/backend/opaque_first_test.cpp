// Opaque pixels textured once: the painter draws opaque triangles nearest first into a
// coverage mask and the see-through ones after, over what shows of them. Whatever the list,
// the picture must be the one drawing every triangle in order gives, bit for bit, and what
// is hidden must not be drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/sdl/soft_cover.h"
#include "engine/backend/sdl/soft_painter.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// at() and several tests use kW as the row stride as well as the screen width, so a list of
// another width cannot be read through at().
constexpr int kW = 160, kH = 90;
constexpr Rgba8 kWhite{255, 255, 255, 255};

// One frame's result: the pixels row after row with no padding, and the painter's own count of
// pixels it wrote. A pixel covered twice is counted twice, so the difference between two ways of
// drawing one list is the work that was saved.
struct Drawn {
    std::vector<std::uint32_t> pixels;
    std::int64_t written = 0;
};

// The list drawn once by a fresh painter, opaque first or in order; nothing kept between frames.
Drawn draw(const DrawList& list, bool opaque_first) {
    std::string error;
    auto painter = SoftPainter::create(error);
    EXPECT_TRUE(painter) << error;
    // The expectation above has already failed the test; returning an empty result just avoids
    // using a painter that does not exist.
    if (!painter) return {};
    painter->set_static_cache(false);
    painter->set_opaque_first(opaque_first);
    Drawn d;
    d.pixels.assign(static_cast<std::size_t>(list.width) * static_cast<std::size_t>(list.height), 0);
    painter->draw(list, {d.pixels.data(), list.width, list.height, list.width});
    d.written = painter->last_stats().pixels;
    return d;
}

std::uint32_t at(const Drawn& d, int x, int y) { return d.pixels[static_cast<std::size_t>(y) * kW + x]; }

// Noise with one alpha throughout: 255 makes an opaque picture, less a see-through one.
// Neighbouring texels differ, so a wrong texture coordinate or a wrong winner between two walls
// changes the pixels. The braces fix the order of the rng calls and the generator is standardised,
// so the same seed and size always give the same picture; HiddenWallsAreNotDrawn relies on that
// when it makes one of them twice.
TexturePtr picture(int w, int h, std::uint8_t alpha, std::uint32_t seed) {
    Image img(w, h);
    std::mt19937 rng(seed);
    for (auto& p : img.pixels)
        p = {static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
             alpha};
    return make_texture("picture " + std::to_string(seed), std::move(img));
}

// An axis-aligned quad as two triangles.
void quad(DrawList& list, TexturePtr tex, float x0, float y0, float x1, float y1, Rgba8 c = kWhite,
          DrawLayer layer = DrawLayer::Scene) {
    // Each quad gets a batch of its own, so within a layer the order of the calls is the order of
    // drawing, and a later quad lies over an earlier one.
    DrawBatch& b = list.add_batch(std::move(tex), layer);
    const DrawVertex v[4] = {
        {{x0, y0}, {0, 0}, c}, {{x1, y0}, {1, 0}, c}, {{x1, y1}, {1, 1}, c}, {{x0, y1}, {0, 1}, c}};
    // Both triangles share the diagonal from corner 0 to corner 2. A pixel centre on that diagonal
    // has to belong to just one of them, otherwise the exact pixel counts below would not come
    // out.
    for (int k : {0, 1, 2, 0, 2, 3}) b.vertices.push_back(v[k]);
}

DrawList empty_list() {
    DrawList list;
    list.reset(kW, kH);
    list.clear = {10, 20, 30, 255};
    return list;
}

}  // namespace

// Hand-made lists at the edges of the rule, each drawn both ways.
TEST(OpaqueFirst, EdgeCasesDrawWhatInOrderDraws) {
    const TexturePtr wall = picture(16, 16, 255, 1), other = picture(8, 8, 255, 2), glass = picture(8, 8, 128, 3);
    // The last column is 159 and its centre lies at 159.5. just_in is the nearest float left of
    // that centre and just_out the nearest one right of it, so the two differ by the smallest
    // steps a float allows.
    const float right = kW, just_in = std::nextafter(static_cast<float>(kW) - 0.5f, 0.0f),
                just_out = std::nextafter(static_cast<float>(kW) - 0.5f, 1e9f);
    struct Case {
        const char* name;
        std::function<void(DrawList&)> build;
        // Negative where the overlap is not worked out by hand; the test then asks only that
        // opaque first writes fewer pixels.
        int hidden;  // pixels drawing in order writes that opaque first does not
    };
    const std::vector<Case> cases = {
        {"a wall behind a wall of the same size (equal depths): the later one shows",
         [&](DrawList& l) {
             // Both quads cover columns 10 to 49 and rows 10 to 39, which is 40 * 30 = 1200
             // pixels. In order writes 2400; opaque first lets the later wall claim them and
             // writes 1200.
             quad(l, wall, 10, 10, 50, 40);
             quad(l, other, 10, 10, 50, 40);
         },
         40 * 30},
        {"a quad exactly on the screen's right edge over one that ends there",
         [&](DrawList& l) {
             // The overlap is columns 120 to 159 over the full height, 40 * 90 pixels. An edge at
             // exactly 160 must neither lose column 159 nor step past the row.
             quad(l, other, 100, 0, right, kH);
             quad(l, wall, 120, 0, right, kH);
         },
         40 * kH},
        {"an edge just inside a pixel centre covers it, just outside does not",
         [&](DrawList& l) {
             quad(l, other, 100, 0, right, 10);
             // Starting just left of 159.5 this wall covers column 159 in rows 0 to 9 and hides 10
             // pixels. The next one starts just right of that centre, and the following centre,
             // 160.5, is off the screen, so it covers nothing.
             quad(l, wall, just_in, 0, right + 5, 10);
             quad(l, wall, just_out, 10, right + 5, 20);
         },
         10},
        {"a mesh straddling the view over one inside it",
         [&](DrawList& l) {
             quad(l, other, 20, 20, 80, 60);
             // Most of this quad lies off the screen to the left and above. What is left of it
             // reaches column 59 and row 69, so it hides columns 20 to 59 and rows 20 to 59 of the
             // quad below, 40 * 40 pixels.
             quad(l, wall, -500, -300, 60, 70);
         },
         40 * 40},
        {"a see-through triangle over an opaque one shows over it",
         [&](DrawList& l) {
             // Nothing is saved here: the glass needs the wall's colour beneath it to blend with,
             // so the wall must be drawn in full even though something lies over it.
             quad(l, wall, 10, 10, 90, 80);
             quad(l, glass, 30, 30, 120, 50, {200, 255, 255, 255});
         },
         0},
        {"a see-through one under a later opaque one shows only beside it",
         [&](DrawList& l) {
             // The glass covers columns 30 to 119 and the later wall hides those up to 89: 60
             // columns by 20 rows. Only columns 90 to 119 are left to blend.
             quad(l, glass, 30, 30, 120, 50);
             quad(l, wall, 10, 10, 90, 80);
         },
         60 * 20},
        {"see-through between two opaque walls",
         [&](DrawList& l) {
             // The last wall hides 40 * 40 pixels of the first and 80 * 20 of the glass. The first
             // wall lies under the glass, so it must not count as hiding it: what shows of a
             // see-through triangle depends only on the opaque ones that come later in the list.
             quad(l, other, 0, 0, 100, 60);
             quad(l, nullptr, 20, 20, 140, 80, {255, 0, 0, 100});
             quad(l, wall, 60, 0, 160, 40);
         },
         40 * 40 + 80 * 20},
        {"vertex alpha 254 is see-through, a see-through picture too: both blend",
         [&](DrawList& l) {
             // Being opaque takes both a full vertex alpha and a full picture alpha. The second
             // quad fails by one step of vertex alpha and the third by its picture, so neither may
             // hide what is under it and no pixel is saved.
             quad(l, wall, 0, 0, 80, 90);
             quad(l, other, 20, 20, 60, 60, {255, 255, 255, 254});
             quad(l, glass, 40, 40, 100, 80, kWhite);
         },
         0},
        {"a tinted and a shaded opaque wall hide what they cover",
         [&](DrawList& l) {
             quad(l, other, 0, 0, 160, 90);
             quad(l, wall, 10, 10, 70, 70, {128, 128, 128, 255});
             // An untextured triangle with a different colour at each corner. The alpha is 255 at
             // all three, so it is as opaque as a textured wall although its colour is blended
             // across it.
             DrawBatch& b = l.add_batch(nullptr, DrawLayer::Scene);
             b.vertices = {{{80, 10}, {0, 0}, {255, 0, 0, 255}},
                           {{150, 10}, {0, 0}, {0, 255, 0, 255}},
                           {{80, 80}, {0, 0}, {0, 0, 255, 255}}};
         },
         -1},
        {"triangles of one batch overlap: the later one in the batch shows",
         [&](DrawList& l) {
             // The second triangle is the first moved 10 pixels right, with one corner darkened.
             // Nearest first has to hold for the triangles inside a batch too, not just from batch
             // to batch.
             DrawBatch& b = l.add_batch(wall, DrawLayer::Scene);
             b.vertices = {{{0, 0}, {0, 0}, kWhite},
                           {{100, 0}, {1, 0}, kWhite},
                           {{0, 90}, {0, 1}, kWhite},
                           {{10, 0}, {0, 0}, kWhite},
                           {{110, 0}, {1, 0}, {90, 90, 90, 255}},
                           {{10, 90}, {0, 1}, kWhite}};
         },
         -1},
        {"a HUD text over a wall, and a wall over a text",
         [&](DrawList& l) {
             // The two walls do not overlap: one ends at row 45 and the other starts at row 50.
             // Fewer pixels can therefore be written only if the texts take part, such as the
             // second one losing what the later wall covers.
             quad(l, wall, 0, 0, 160, 45);
             DrawText& t = l.add_text();
             t.spans = {{"88 mtr", 28}};
             t.rect = {0, 0, 160, 45};
             t.color = {255, 255, 255, 220};
             t.shadow = true;
             DrawText& u = l.add_text();
             u.spans = {{"TAP!", 28}};
             u.rect = {0, 45, 160, 45};
             u.color = kWhite;
             quad(l, other, 40, 50, 120, 80, kWhite, DrawLayer::Ui);
         },
         -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList list = empty_list();
        c.build(list);
        const Drawn in_order = draw(list, false), first = draw(list, true);
        // The loop below indexes both pictures by the size of the first, so a difference in size
        // has to stop the test here.
        ASSERT_EQ(first.pixels.size(), in_order.pixels.size());
        int differ = 0;
        // Counting the pixels that differ reports one number on failure instead of two whole
        // pictures.
        for (std::size_t i = 0; i < first.pixels.size(); ++i) differ += first.pixels[i] != in_order.pixels[i];
        EXPECT_EQ(differ, 0);
        if (c.hidden >= 0) EXPECT_EQ(in_order.written - first.written, c.hidden);
        else EXPECT_LT(first.written, in_order.written);
    }
}

// The later of two equal walls is the one textured; the earlier is not touched at all.
TEST(OpaqueFirst, HiddenWallsAreNotDrawn) {
    // Both walls fill the screen, so drawing in order would write 2 * 14400 pixels. Exactly 14400
    // means the earlier wall was not written anywhere, and the comparison with the later wall
    // drawn alone shows that the right one was kept.
    DrawList list = empty_list();
    quad(list, picture(16, 16, 255, 1), 0, 0, kW, kH);
    quad(list, picture(16, 16, 255, 2), 0, 0, kW, kH);
    const Drawn first = draw(list, true);
    EXPECT_EQ(first.written, kW * kH);
    const Drawn only_last = [&] {
        DrawList l = empty_list();
        quad(l, picture(16, 16, 255, 2), 0, 0, kW, kH);
        return draw(l, false);
    }();
    EXPECT_EQ(first.pixels, only_last.pixels);
    EXPECT_EQ(at(first, 0, 0), at(only_last, 0, 0));
}

// Seeded lists of many overlapping triangles of every kind, some far outside the screen.
TEST(OpaqueFirst, RandomListsDrawWhatInOrderDraws) {
    // Two opaque pictures of different shapes, one see-through, and none at all, so that a batch
    // picked at random may be of either kind.
    const TexturePtr pictures[] = {picture(32, 32, 255, 7), picture(64, 16, 255, 8), picture(16, 16, 90, 9), nullptr};
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        // Mostly from 0.3 spans before the screen to 0.3 past it; about one in twenty is stretched
        // 40 times. For the width of 160 that is -48 to 208, or as far as -1920 to 8320, which
        // makes huge triangles that cross the view.
        auto coord = [&](float span) {
            std::uniform_real_distribution<float> d(-0.3f * span, 1.3f * span);
            return rng() % 20 == 0 ? d(rng) * 40.0f : d(rng);
        };
        // About two in three colours have alpha 255. The rest take a random one, so opaque and
        // see-through corners both turn up often.
        auto colour = [&] {
            const auto a = static_cast<std::uint8_t>(rng() % 3 == 0 ? rng() % 256 : 255);
            return Rgba8{static_cast<std::uint8_t>(rng()), static_cast<std::uint8_t>(rng()),
                         static_cast<std::uint8_t>(rng()), a};
        };
        DrawList list = empty_list();
        for (int batch = 0; batch < 40; ++batch) {
            DrawBatch& b = list.add_batch(pictures[rng() % 4], batch < 30 ? DrawLayer::Scene : DrawLayer::Ui);
            // With a colour per corner, a triangle is opaque only if all three happen to be,
            // roughly 8 times in 27. Giving half the batches a single colour keeps enough opaque
            // triangles in the list to hide others.
            const bool one_colour = rng() % 2 == 0;
            const Rgba8 c = colour();
            const int tris = 1 + static_cast<int>(rng() % 6);
            for (int k = 0; k < 3 * tris; ++k) {
                std::uniform_real_distribution<float> uv(-0.2f, 1.2f);
                b.vertices.push_back({{coord(kW), coord(kH)}, {uv(rng), uv(rng)}, one_colour ? c : colour()});
            }
        }
        const Drawn in_order = draw(list, false), first = draw(list, true);
        EXPECT_EQ(first.pixels, in_order.pixels);
        // Equal pictures would prove little if nothing had been hidden, so each seed's list must
        // also save some pixels.
        EXPECT_LT(first.written, in_order.written);
    }
}

// Runs of the mask across its 64-pixel words: claimed once, noted where unclaimed.
TEST(OpaqueFirst, CoverageRunsAcrossWords) {
    Coverage cover;
    // A row of 200 pixels takes four words, the last holding only 8 pixels, 192 to 199.
    cover.reset(200, 2);
    EXPECT_TRUE(cover.nothing_claimed());
    std::vector<std::pair<int, int>> drawn;
    auto keep = [&](int a, int b) { drawn.emplace_back(a, b); };
    // claim() returns how many pixels were free until now and hands each free run to the callback.
    // This span crosses the word edge at 64 and the next one the edge at 128.
    EXPECT_EQ(cover.claim(0, 60, 70, keep), 10);
    EXPECT_EQ(cover.claim(0, 127, 129, keep), 2);
    EXPECT_EQ(cover.claim(1, 0, 200, keep), 200);  // the other row is its own
    drawn.clear();
    // The 10 and 2 pixels claimed before are left out. The last run, 129 to 200, crosses the word
    // edge at 192 and must still arrive as one run, not two.
    EXPECT_EQ(cover.claim(0, 0, 200, keep), 200 - 12);
    EXPECT_EQ(drawn, (std::vector<std::pair<int, int>>{{0, 60}, {70, 127}, {129, 200}}));
    EXPECT_EQ(cover.claim(0, 0, 200, keep), 0);

    // Only the second word is claimed, whole. The noted span is one pixel wider on each side, so
    // pixels 63 and 128 show, each in a different word from the claim.
    cover.reset(200, 1);
    cover.claim(0, 64, 128, keep);
    cover.begin_note();
    EXPECT_EQ(cover.note(0, 63, 129), 2);
    // A note is opened, fed its spans and closed with two totals: the pixels covered, 66 here, and
    // how many of them show. With 2 of 66 showing, the triangle is recorded as runs; with 0 of 30,
    // as nothing.
    cover.end_note(129 - 63, 2);
    ASSERT_EQ(cover.noted_count(), 1u);
    EXPECT_EQ(cover.noted(0).shows, Coverage::Shows::Runs);
    const auto& runs = cover.runs();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].x0, 63);
    EXPECT_EQ(runs[0].x1, 64);
    EXPECT_EQ(runs[1].x0, 128);
    EXPECT_EQ(runs[1].x1, 129);
    cover.begin_note();
    EXPECT_EQ(cover.note(0, 70, 100), 0);
    cover.end_note(30, 0);
    EXPECT_EQ(cover.noted(1).shows, Coverage::Shows::None);
    EXPECT_EQ(cover.runs().size(), 2u);  // nothing kept for a triangle wholly hidden
}

// Claims that fit in one mask word: wholly free, wholly claimed or part of each, at the
// word's ends and across them; what is drawn and what stays claimed after.
TEST(OpaqueFirst, ClaimsWithinOneWord) {
    using Runs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        Runs before;  // claimed first
        int x0, x1;
        Runs drawn;
    };
    // The second word is pixels 64 to 127, so most cases stay in it or touch its ends. A row of
    // 200 ends inside the fourth word, which the case of its last pixel reaches.
    const Case cases[] = {
        {"a whole free word", {}, 64, 128, {{64, 128}}},
        {"the first pixel of a word", {}, 64, 65, {{64, 65}}},
        {"the last pixel of a word", {}, 127, 128, {{127, 128}}},
        {"the last pixel of the row", {}, 199, 200, {{199, 200}}},
        {"one pixel each side of a word edge", {}, 127, 129, {{127, 129}}},
        {"a word already claimed whole", {{64, 128}}, 70, 90, {}},
        {"a claimed pixel at the span's start", {{70, 71}}, 70, 80, {{71, 80}}},
        {"a claimed pixel at the span's end", {{79, 80}}, 70, 80, {{70, 79}}},
        {"a claimed pixel inside", {{75, 76}}, 70, 80, {{70, 75}, {76, 80}}},
        {"claimed next to the span, not in it", {{60, 70}, {80, 90}}, 70, 80, {{70, 80}}},
        {"a claim in the next word only", {{128, 130}}, 120, 128, {{120, 128}}},
        {"an empty span", {}, 70, 70, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Coverage cover;
        cover.reset(200, 1);
        auto none = [](int, int) {};
        for (auto [a, b] : c.before) cover.claim(0, a, b, none);
        Runs drawn;
        int expected = 0;
        for (auto [a, b] : c.drawn) expected += b - a;
        // The return value must be the sum of the lengths of the runs drawn: for 70 to 80 with
        // pixel 75 claimed, 5 + 4 = 9.
        EXPECT_EQ(cover.claim(0, c.x0, c.x1, [&](int a, int b) { drawn.emplace_back(a, b); }), expected);
        EXPECT_EQ(drawn, c.drawn);
        // Every pixel of the span is claimed now, and nothing beside it that was not before.
        for (int x = 0; x < 200; ++x) {
            bool was = false;
            for (auto [a, b] : c.before) was = was || (a <= x && x < b);
            const bool now = was || (c.x0 <= x && x < c.x1);
            // A box one pixel wide and one row high reads back a single pixel of the mask, so a
            // claim that spills over an end of the span is caught at the pixel where it happens.
            EXPECT_EQ(cover.all_claimed(0, 1, x, x + 1), now) << "pixel " << x;
        }
    }
}

// A box is wholly claimed only if every pixel of every row of it is, across word edges.
TEST(OpaqueFirst, CoverageKnowsWhollyClaimedBoxes) {
    Coverage cover;
    cover.reset(200, 4);
    EXPECT_FALSE(cover.all_claimed(0, 4, 0, 200));  // nothing claimed yet
    auto none = [](int, int) {};
    for (int y : {1, 2}) cover.claim(y, 10, 128, none);
    // Pixels 128 and 129 stay free between this one and the claim ending at 128, so a box from 128
    // to 131 has a claimed pixel but is not wholly claimed.
    cover.claim(1, 130, 131, none);
    struct Case {
        const char* name;
        int y0, y1, x0, x1;
        bool claimed;
    };
    // Bounds are half open in both directions. The last two cases settle a convention: a box
    // without rows or columns counts as not claimed, although it has no unclaimed pixel.
    const Case cases[] = {
        {"the claimed rows and columns", 1, 3, 10, 128, true},
        {"a box ending at the last claimed pixel of a word", 1, 3, 64, 128, true},
        {"a box ending one pixel into the next word, unclaimed", 1, 3, 64, 129, false},
        {"a box starting one pixel before the claim", 1, 3, 9, 128, false},
        {"a row above the claim", 0, 3, 10, 128, false},
        {"a row below it", 1, 4, 10, 128, false},
        {"one row, one pixel", 2, 3, 127, 128, true},
        {"a lone claimed pixel past a gap", 1, 2, 128, 131, false},
        {"an empty box", 2, 2, 10, 128, false},
        {"no columns", 1, 3, 50, 50, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cover.all_claimed(c.y0, c.y1, c.x0, c.x1), c.claimed);
    }
}

// Opaque and see-through triangles wholly behind what was claimed are dropped before they
// are set up; one that reaches a pixel centre outside the claim is set up and drawn there.
TEST(OpaqueFirst, TrianglesBehindTheClaimAreNotSetUp) {
    constexpr int kX0 = 20, kX1 = 100, kY0 = 10, kY1 = 60;  // pixels the wall claims
    const auto up = [](float v) { return std::nextafter(v, 1e9f); };
    struct Case {
        const char* name;
        float xl, xr, top, bottom;  // a triangle (xl, top) (xr, top) (mid, bottom)
        bool culled;
    };
    // Pixel centres lie at half coordinates, so the claimed rows have centres 10.5 to 59.5. A top
    // edge on a centre takes that row but a bottom edge on one does not: a bottom at 60.5 is still
    // behind the claim, one float further is not.
    const Case cases[] = {
        {"well inside", 30, 90, 20, 50, true},
        {"spanning the claim's pixel centres", kX0 + 0.5f, kX1 - 0.5f, kY0 + 0.5f, kY1 + 0.5f, true},
        {"top just below the first claimed row's centre", 30, 90, up(kY0 + 0.5f), 50, true},
        {"top on the centre of the row above", 30, 90, kY0 - 0.5f, 50, false},
        {"bottom one step past the last row's centre", 30, 90, 20, up(kY1 + 0.5f), false},
        {"a corner 1/128 short of the centre of the column past it", 30, kX1 + 0.5f - 1.0f / 128, 20, 50, true},
        {"a corner on the centre of the column past it", 30, kX1 + 0.5f, 20, 50, false},
        // Columns get a margin past what stepping the edges can round to: a corner must clear
        // the centre before the claim by more than that to be dropped.
        {"a corner 1/128 right of the centre of the column before it", kX0 - 0.5f + 1.0f / 128, 90, 20, 50, true},
        {"a corner on that centre", kX0 - 0.5f, 90, 20, 50, false},
        {"wider than the screen, behind nothing claimed", -50, kW + 50, 20, 50, false},
    };
    const Rgba8 red{255, 0, 0, 255}, glass{0, 0, 255, 128};
    for (const Rgba8 colour : {red, glass}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (colour.a == 255 ? ", opaque" : ", see-through"));
            std::vector<std::uint32_t> px(static_cast<std::size_t>(kW) * kH, 0xFF000000u);
            const RasterTarget t{px.data(), kW, kH, kW};
            Coverage cover;
            cover.reset(kW, kH);
            RasterCounts counts;
            const RasterVertex w[4] = {
                {kX0, kY0, 0, 0, kWhite}, {kX1, kY0, 0, 0, kWhite}, {kX1, kY1, 0, 0, kWhite}, {kX0, kY1, 0, 0, kWhite}};
            // The wall's two triangles claim 80 * 50 pixels. The count of culled ones must still
            // be 0 after them, so that a 1 at the end can only stand for the triangle under test.
            cover.mode = Coverage::Mode::Claim;
            raster_triangle(t, nullptr, w[0], w[1], w[2], &cover, &counts);
            raster_triangle(t, nullptr, w[0], w[2], w[3], &cover, &counts);
            ASSERT_EQ(counts.culled, 0);
            const RasterVertex a{c.xl, c.top, 0, 0, colour}, b{c.xr, c.top, 0, 0, colour},
                m{(c.xl + c.xr) / 2, c.bottom, 0, 0, colour};
            // What of it lies outside the claim, drawn on its own.
            std::vector<std::uint32_t> alone(px.size(), 0);
            // Drawn without a mask on a buffer of zeros, so a pixel that is not 0 was covered.
            // This relies on both colours leaving a value other than 0.
            raster_triangle({alone.data(), kW, kH, kW}, nullptr, a, b, m);
            int outside = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    outside += alone[static_cast<std::size_t>(y) * kW + x] != 0 &&
                               !(kX0 <= x && x < kX1 && kY0 <= y && y < kY1);
            if (colour.a == 255) {
                // In claim mode the return value is the number of pixels drawn, which must be just
                // those outside the wall.
                EXPECT_EQ(raster_triangle(t, nullptr, a, b, m, &cover, &counts), outside);
            } else {
                cover.mode = Coverage::Mode::Note;
                raster_triangle(t, nullptr, a, b, m, &cover, &counts);
                // A see-through triangle leaves one note even if it was culled, and that note then
                // says nothing of it shows.
                ASSERT_EQ(cover.noted_count(), 1u);
                EXPECT_EQ(cover.noted(0).shows == Coverage::Shows::None, outside == 0);
            }
            EXPECT_EQ(counts.culled, c.culled ? 1 : 0);
            // This holds one way only: a culled triangle must have nothing outside the claim,
            // while one that is set up may still turn out to show nothing.
            if (c.culled) {
                EXPECT_EQ(outside, 0);
            }
        }
    }
}
