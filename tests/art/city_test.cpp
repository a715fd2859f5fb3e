/*
 * Paints the city's pictures (facades, rooftop floor and skylines) and measures their pixels
 * instead of comparing them with stored files. Tiles are checked for full opacity and for edges
 * that carry on when repeated, skylines for a clear top, a solid bottom and light that changes
 * with the weather. Limits on colour distance and pixel counts leave room for repainting, while
 * exact equality is kept for what must be identical: repeated calls, shifted floors and clamped
 * arguments.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "art/city.h"
#include "image_checks.h"

namespace {

// Compares the columns row by row and averages, so the result does not depend on the image's
// height.
double column_distance(const engine::Image& img, int a, int b) {
    double sum = 0.0;
    for (int y = 0; y < img.height; ++y) sum += art::rgb_distance(img.at(a, y), img.at(b, y));
    return sum / img.height;
}

TEST(Facades, OpaqueSquareTilesThatDifferFromEachOther) {
    std::vector<engine::Image> all;
    for (int v = 0; v < art::kFacadeCount; ++v) {
        all.push_back(art::building_facade(v));
        const engine::Image& f = all.back();
        ASSERT_EQ(f.width, art::kFacadeSize);
        ASSERT_EQ(f.height, art::kFacadeSize);
        // The range is inclusive, so 0 to 254 counts the pixels that are not fully opaque.
        EXPECT_EQ(art_test::count_alpha(f, 0, 254), 0) << "facade " << v;
    }
    for (std::size_t i = 0; i < all.size(); ++i)
        for (std::size_t j = i + 1; j < all.size(); ++j)
            EXPECT_GT(art_test::mean_distance(all[i], all[j]), 25.0) << "facades " << i << " and " << j;
}

TEST(Facades, SideEdgesMeetWhenRepeated) {
    // Across the seam the wall should change no more than between two wall columns inside.
    for (int v = 0; v < art::kFacadeCount; ++v) {
        const engine::Image f = art::building_facade(v);
        // When tiled, the last column stands beside column 0. The step from column 0 to 1 serves
        // as the yardstick, and the added 1.0 keeps the limit above zero where those two columns
        // are equal.
        EXPECT_LT(column_distance(f, f.width - 1, 0), 2.0 * column_distance(f, 0, 1) + 1.0) << "facade " << v;
    }
}

TEST(Facades, HaveDarkWindowsOnTheWall) {
    for (int v = 0; v < art::kFacadeCount; ++v) {
        const engine::Image f = art::building_facade(v);
        // The mean covers the whole facade, windows included. With a mean of 150, a pixel counts
        // as dark below 90.
        const double wall = art_test::mean_luminance(f);
        int dark = 0;
        for (const engine::Rgba8& p : f.pixels)
            dark += (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) < wall * 0.6 ? 1 : 0;
        EXPECT_GT(dark, 600) << "facade " << v << " shows no windows";
    }
}

TEST(Facades, OutOfRangeVariantClamps) {
    EXPECT_EQ(art::building_facade(-1).pixels, art::building_facade(0).pixels);
    // kFacadeCount is one past the last valid variant.
    EXPECT_EQ(art::building_facade(art::kFacadeCount).pixels, art::building_facade(art::kFacadeCount - 1).pixels);
}

TEST(Rooftop, OpaqueAndTheSameEveryTime) {
    const engine::Image r = art::rooftop_texture();
    ASSERT_EQ(r.width, art::kRooftopSize);
    ASSERT_EQ(r.height, art::kRooftopSize);
    EXPECT_EQ(art_test::count_alpha(r, 0, 254), 0);
    EXPECT_EQ(art::rooftop_texture().pixels, r.pixels);
}

TEST(Rooftop, FloorRepeatsEveryTileSoItTilesWithoutASeam) {
    // A window that straddles the tile edge shows the floor carrying on across it: each of
    // its pixels is the base tile's pixel at the same place modulo the tile size.
    const engine::Image base = art::rooftop_texture();
    struct Case {
        int dx, dy;
    };
    for (const Case c : {Case{64, 0}, Case{0, 64}, Case{100, 37}, Case{-20, 260}}) {
        const engine::Image shifted = art::rooftop_texture(c.dx, c.dy);
        const int n = art::kRooftopSize;
        int mismatches = 0;
        // C++ keeps the sign of the dividend in %, so n is added and % taken again. With n = 256,
        // x = 0 and dx = -20 the first step gives -20 and the result is 236, a valid column.
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x)
                mismatches +=
                    shifted.at(x, y) == base.at((((x + c.dx) % n) + n) % n, (((y + c.dy) % n) + n) % n) ? 0 : 1;
        EXPECT_EQ(mismatches, 0) << "offset " << c.dx << "," << c.dy;
    }
}

TEST(Skyline, TransparentSkyAboveOpaqueCityBelow) {
    for (int w = 1; w <= 3; ++w) {
        const engine::Image s = art::skyline(w);
        ASSERT_EQ(s.width, art::kSkylineWidth);
        ASSERT_EQ(s.height, art::kSkylineHeight);
        // ASSERT stops at the first bad column, so a broken skyline gives one message and not one
        // per column.
        for (int x = 0; x < s.width; ++x) {
            ASSERT_EQ(s.at(x, 0).a, 0) << "weather " << w << " column " << x;
            ASSERT_EQ(s.at(x, s.height - 1).a, 255) << "weather " << w << " column " << x;
        }
    }
}

TEST(Skyline, SameCityLitDifferentlyPerWeather) {
    // The roofline check samples every 37th pixel of day and night and compares just whether alpha
    // is zero. Evening enters through the colour distance alone.
    const engine::Image day = art::skyline(1), evening = art::skyline(2), night = art::skyline(3);
    // Same roofline in every weather.
    for (int i = 0; i < static_cast<int>(day.pixels.size()); i += 37)
        EXPECT_EQ(day.pixels[static_cast<std::size_t>(i)].a == 0, night.pixels[static_cast<std::size_t>(i)].a == 0);
    EXPECT_GT(art_test::mean_distance_over_opaque(day, evening), 30.0);
    EXPECT_GT(art_test::mean_distance_over_opaque(day, night), 30.0);
    // Warm window light, as after dark.
    auto lit_windows = [](const engine::Image& img) {
        // Counts opaque pixels within 30 of one warm yellow. By day the count must be exactly
        // zero, so no day colour may come that near to it.
        int n = 0;
        for (const engine::Rgba8& p : img.pixels)
            n += (p.a == 255 && art::rgb_distance(p, {255, 204, 110, 255}) < 30.0f) ? 1 : 0;
        return n;
    };
    EXPECT_GT(lit_windows(night), 200);
    EXPECT_EQ(lit_windows(day), 0);
}

TEST(Skyline, OutOfRangeWeatherClamps) {
    EXPECT_EQ(art::skyline(0).pixels, art::skyline(1).pixels);
    EXPECT_EQ(art::skyline(9).pixels, art::skyline(3).pixels);
}

}  // namespace
