/*
 * Asks for each weather's sky and checks its backdrop image, its ambient light and its sun and
 * star flags. Weathers are numbered from 1, which is day, through 2, evening, to 3, night. Looks
 * are judged by averages over the whole picture, so details may change as long as the overall
 * colour and brightness keep their order. Numbers outside the range must give the nearest sky, and
 * repeated calls must give identical pixels.
 */
#include <gtest/gtest.h>

#include "art/sky.h"
#include "image_checks.h"

namespace {

bool full_white(engine::Rgba8 c) { return c.r == 255 && c.g == 255 && c.b == 255; }

TEST(Skies, EachWeatherHasAnOpaqueBackdrop) {
    for (int w = 1; w <= art::kSkyCount; ++w) {
        const art::SkyLook sky = art::sky_look(w);
        SCOPED_TRACE(sky.name);
        EXPECT_FALSE(sky.name.empty());
        ASSERT_EQ(sky.image.width, art::kSkyWidth);
        ASSERT_EQ(sky.image.height, art::kSkyHeight);
        // No pixel may have an alpha of 0 to 254, so every one must be 255.
        EXPECT_EQ(art_test::count_alpha(sky.image, 0, 254), 0) << "the backdrop must cover the screen";
    }
}

TEST(Skies, OnlyTheClearDayHasFullWhiteAmbient) {
    EXPECT_TRUE(full_white(art::sky_look(1).ambient));
    EXPECT_FALSE(full_white(art::sky_look(2).ambient));
    EXPECT_FALSE(full_white(art::sky_look(3).ambient));
}

TEST(Skies, DaySunEveningSunNightStars) {
    const art::SkyLook day = art::sky_look(1), evening = art::sky_look(2), night = art::sky_look(3);
    EXPECT_TRUE(day.has_sun);
    EXPECT_FALSE(day.has_stars);
    EXPECT_TRUE(evening.has_sun);
    EXPECT_FALSE(evening.has_stars);
    EXPECT_FALSE(night.has_sun);
    EXPECT_TRUE(night.has_stars);
}

TEST(Skies, TheThreeLookDifferentAndDarkenTowardsNight) {
    const art::SkyLook day = art::sky_look(1), evening = art::sky_look(2), night = art::sky_look(3);
    EXPECT_GT(art_test::mean_distance(day.image, evening.image), 60.0);
    EXPECT_GT(art_test::mean_distance(day.image, night.image), 60.0);
    EXPECT_GT(art_test::mean_distance(evening.image, night.image), 60.0);
    EXPECT_GT(art_test::mean_luminance(day.image), art_test::mean_luminance(night.image) + 80.0);
    // The ambient light follows: the night's is darker than the evening's, which is dimmer than day.
    auto sum = [](engine::Rgba8 c) { return c.r + c.g + c.b; };
    // The channels are promoted to int before adding, so a sum up to 765 does not wrap at 255.
    EXPECT_GT(sum(day.ambient), sum(evening.ambient));
    EXPECT_GT(sum(evening.ambient), sum(night.ambient));
}

TEST(Skies, DayIsBlueEveningIsWarm) {
    auto mean_rgb = [](const engine::Image& img, double& r, double& b) {
        // The outputs are reset on each call, which lets the second sky reuse r and b without
        // carrying over the first one's totals.
        r = b = 0.0;
        for (const engine::Rgba8& p : img.pixels) r += p.r, b += p.b;
        r /= static_cast<double>(img.pixels.size());
        b /= static_cast<double>(img.pixels.size());
    };
    double r = 0, b = 0;
    mean_rgb(art::sky_look(1).image, r, b);
    EXPECT_GT(b, r + 40.0);
    mean_rgb(art::sky_look(2).image, r, b);
    EXPECT_GT(r, b + 20.0);
}

TEST(Skies, NightSkyHasStarsBrighterThanItsBackground) {
    const engine::Image img = art::sky_look(3).image;
    int bright = 0;
    // Only the top left 300 by 100 pixels are counted, so the moon's own bright pixels cannot
    // stand in for missing stars. Red serves as the brightness measure, and 150 has to stand out
    // from the dark sky.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) bright += img.at(x, y).r > 150 ? 1 : 0;  // left of the moon
    EXPECT_GT(bright, 20);
}

TEST(Skies, OutOfRangeWeatherClampsToNearest) {
    struct Case {
        int asked, expected;
    };
    // The lower limit is 1, so 0 is already out of range and gives the day sky.
    for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{4, 3}, Case{99, 3}}) {
        const art::SkyLook got = art::sky_look(c.asked), want = art::sky_look(c.expected);
        EXPECT_EQ(got.name, want.name) << "weather " << c.asked;
        EXPECT_EQ(got.image.pixels, want.image.pixels) << "weather " << c.asked;
    }
}

TEST(Skies, SameWeatherSamePixels) {
    // The two calls are separate, so any drawing that depended on earlier random state would show
    // up as differing pixels.
    for (int w = 1; w <= 3; ++w) EXPECT_EQ(art::sky_look(w).image.pixels, art::sky_look(w).image.pixels);
}

}  // namespace
