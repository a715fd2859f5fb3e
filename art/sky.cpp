/*
 * Paints the sky for a weather and pairs it with the matching light. sky_look picks a painter,
 * which takes the plain fields from sky_light, fills the image pixel by pixel with gradient, glow
 * and clouds, then stamps discs, stars, kites or lanterns on top. Later shapes cover earlier ones,
 * so the order of the steps is part of the picture. Each painter has its own fixed seed, and
 * adding or removing a random draw shifts whatever is drawn after it.
 */
#include "art/sky.h"

#include <array>
#include <cmath>

#include "art/color.h"
#include "art/noise.h"
#include "art/paint.h"
#include "art/rng.h"

namespace art {

namespace {

// Two joined ramps that meet at mid, with mid_at strictly between 0 and 1. With mid_at 0.55, t =
// 0.275 is halfway from top to mid and t = 0.775 halfway from mid to bottom.
Color gradient3(Color top, Color mid, Color bottom, float mid_at, float t) {
    return t < mid_at ? mix(top, mid, t / mid_at) : mix(mid, bottom, (t - mid_at) / (1.0f - mid_at));
}

// Adds light instead of mixing it, so a channel can rise past its normal full value near the sun.
// Alpha is left alone.
void add_glow(Color& c, Color glow, float amount) {
    c.r += glow.r * amount;
    c.g += glow.g * amount;
    c.b += glow.b * amount;
}

float dist(float x0, float y0, float x1, float y1) { return std::sqrt((x0 - x1) * (x0 - x1) + (y0 - y1) * (y0 - y1)); }

// Soft glow around a light: falls off like exp(-d / radius) near the centre, with a gentler
// tail; a division instead of an exp for every pixel of the sky.
float glow(float d, float radius) {
    // The first terms of the exp series: 1 at the centre, 1 / 2.67 = 0.37 at one radius as with
    // exp, but 0.076 against 0.050 at three radii. The radius must not be zero.
    const float k = d / radius;
    return 1.0f / (1.0f + k + 0.5f * k * k + 0.17f * k * k * k);
}

// The index in draw_far_kites is drawn from 0 to 7, so it has to change along with the size of
// this table.
constexpr std::array<Color, 8> kFarKiteColors = {festive::crimson,    festive::saffron, festive::lemon,
                                                 festive::rani_pink,  festive::parrot,  festive::violet,
                                                 festive::royal_blue, festive::ivory};

// A festival sky is full of kites: small diamonds, each with a faint string trailing down.
void draw_far_kites(engine::Image& img, Rng& rng, int count, Color haze, float haze_amount, float string_alpha) {
    for (int i = 0; i < count; ++i) {
        const float x = rng.range(8.0f, static_cast<float>(kSkyWidth) - 8.0f);
        const float y = rng.range(18.0f, 175.0f);
        // Kites high in the sky are drawn larger, as if nearer: the factor goes from about 1.26 at
        // y = 18 down to 0.9 at y = 175.
        const float s = rng.range(2.5f, 6.5f) * (0.6f + 0.4f * (1.0f - y / 175.0f) + 0.3f);
        const float tilt = rng.range(-0.35f, 0.35f);
        Color col = mix(kFarKiteColors[static_cast<std::size_t>(rng.range_int(0, 7))], haze, haze_amount);
        const float ct = std::cos(tilt), st = std::sin(tilt);
        auto rot = [&](float dx, float dy) { return Vec2{x + dx * ct - dy * st, y + dx * st + dy * ct}; };
        // Corners run top, right, bottom, left around the outline. pts[2] is the bottom tip, where
        // the string is tied.
        const std::array<Vec2, 4> pts = {rot(0, -s), rot(s, -0.1f * s), rot(0, s * 1.1f), rot(-s, -0.1f * s)};
        if (string_alpha > 0.0f) {
            // Braces evaluate their items from left to right, so the two draws happen in a fixed
            // order; as plain function arguments they could swap between compilers. The string
            // goes in before the kite, which then covers its upper end.
            const Vec2 end{x + rng.range(10.0f, 40.0f), y + rng.range(40.0f, 90.0f)};
            stroke_line(img, pts[2], end, 0.6f, with_alpha(mix(col, haze, 0.5f), string_alpha));
        }
        fill_convex(img, pts, col);
    }
}

SkyLook clear_day() {
    SkyLook look = sky_light(kWeatherClearDay);
    look.image = engine::Image(kSkyWidth, kSkyHeight);
    const Color zenith = rgb(34, 104, 212), horizon = rgb(172, 216, 250);
    const Color cloud_lit = rgb(255, 255, 255), cloud_shade = rgb(196, 212, 236);
    constexpr float sun_x = 412.0f, sun_y = 52.0f;
    // Dividing x by 90 but y by 34 stretches the clouds to be wider than they are tall.
    const NoiseField clouds(kSkyWidth, kSkyHeight, 2,
                            [](float x, float y) { return fbm(x / 90.0f, y / 34.0f, 11u, 4); });
    for (int y = 0; y < kSkyHeight; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        // The power below 1 brings the pale horizon colour up sooner: at half height t is 0.57,
        // not 0.5.
        const float t = std::pow(fy / kSkyHeight, 0.8f);
        const Color base = mix(zenith, horizon, t);
        for (int x = 0; x < kSkyWidth; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            Color c = base;
            const float d = dist(fx, fy, sun_x, sun_y);
            add_glow(c, rgb(255, 244, 210), 0.45f * glow(d, 55.0f) + 0.25f * glow(d, 16.0f));
            // Few fair-weather clouds, in a band below the sun.
            if (fy > 60.0f && fy < 205.0f) {
                // Rises from 0 to 1 between rows 60 and 95 and falls again between 165 and 205. In
                // mid-band the noise is multiplied by 1.05, so 0.62 becomes 0.65 and gives about
                // half density. At the edges the factor is 0.55 and noise would have to pass 1.09
                // to show, which thins the clouds out before the band ends.
                const float band = smoothstep(60.0f, 95.0f, fy) * (1.0f - smoothstep(165.0f, 205.0f, fy));
                const float n = clouds.at(fx, fy);
                const float density = smoothstep(0.60f, 0.70f, n * (0.55f + 0.5f * band));
                if (density > 0.0f) {
                    // Compares the noise with a point 5 pixels lower to fake light from above.
                    // Where it is 0.05 denser than below, the cloud is fully lit; where it is 0.05
                    // thinner, the mix drops to 0.1, nearly all shade.
                    const float below = clouds.at(fx, fy + 5.0f);
                    const Color cloud = mix(cloud_shade, cloud_lit, clamp01(0.55f + (n - below) * 9.0f));
                    c = mix(c, cloud, density * 0.95f);
                }
            }
            look.image.at(x, y) = to_rgba8(c);
        }
    }
    // Drawn after the clouds, which start at row 60 and would otherwise cover the bottom of the
    // disc at row 64.
    fill_circle(look.image, {sun_x, sun_y}, 12.0f, rgb(255, 252, 232));
    Rng rng(101);
    draw_far_kites(look.image, rng, 34, horizon, 0.3f, 0.35f);
    return look;
}

SkyLook hazy_evening() {
    SkyLook look = sky_light(kWeatherHazyEvening);
    look.image = engine::Image(kSkyWidth, kSkyHeight);
    const Color top = rgb(66, 54, 120), mid = rgb(222, 112, 124), bottom = rgb(255, 182, 100);
    const Color streak_dark = rgb(150, 80, 120), streak_lit = rgb(255, 196, 150);
    constexpr float sun_x = 150.0f, sun_y = 212.0f;
    // The very different divisors, 150 across and 9 down, pull the noise out into flat streaks.
    const NoiseField haze(kSkyWidth, kSkyHeight, 2, [](float x, float y) { return fbm(x / 150.0f, y / 9.0f, 23u, 3); });
    for (int y = 0; y < kSkyHeight; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const Color base = gradient3(top, mid, bottom, 0.55f, fy / kSkyHeight);
        for (int x = 0; x < kSkyWidth; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            Color c = base;
            const float d = dist(fx, fy, sun_x, sun_y);
            add_glow(c, rgb(255, 150, 70), 0.55f * glow(d, 90.0f));
            add_glow(c, rgb(255, 230, 170), 0.35f * glow(d, 22.0f));
            // Long thin streaks of haze, lit from the low sun.
            if (fy > 70.0f && fy < 240.0f) {
                const float n = haze.at(fx, fy);
                // The 0.75 cap lets some of the gradient show through even the thickest streak,
                // and the ramp over rows 70 to 120 fades the haze in from above.
                const float density = smoothstep(0.52f, 0.72f, n) * smoothstep(70.0f, 120.0f, fy) * 0.75f;
                if (density > 0.0f) {
                    const Color streak = mix(streak_dark, streak_lit, glow(d, 120.0f));
                    c = mix(c, streak, density);
                }
            }
            look.image.at(x, y) = to_rgba8(c);
        }
    }
    fill_circle(look.image, {sun_x, sun_y}, 19.0f, rgb(255, 226, 160));
    Rng rng(202);
    // Against the evening light the kites read as dark shapes.
    draw_far_kites(look.image, rng, 30, rgb(70, 36, 70), 0.55f, 0.3f);
    return look;
}

SkyLook night() {
    SkyLook look = sky_light(kWeatherNight);
    look.image = engine::Image(kSkyWidth, kSkyHeight);
    const Color top = rgb(5, 8, 30), bottom = rgb(34, 42, 96), city_glow = rgb(80, 56, 90);
    constexpr float moon_x = 388.0f, moon_y = 62.0f;
    for (int y = 0; y < kSkyHeight; ++y) {
        const float fy = static_cast<float>(y) + 0.5f;
        const float t = fy / kSkyHeight;
        // The city glow starts at 70% of the height and reaches a 60% mix at the bottom; at t =
        // 0.85 it is 30%.
        const Color base = mix(mix(top, bottom, t), city_glow, smoothstep(0.7f, 1.0f, t) * 0.6f);
        for (int x = 0; x < kSkyWidth; ++x) {
            const float fx = static_cast<float>(x) + 0.5f;
            Color c = base;
            const float d = dist(fx, fy, moon_x, moon_y);
            add_glow(c, rgb(150, 170, 230), 0.28f * glow(d, 45.0f));
            look.image.at(x, y) = to_rgba8(c);
        }
    }
    // Stars, moon spots and lanterns take their values from this one generator in turn, so a
    // different star count also moves the spots and the lanterns.
    Rng rng(303);
    for (int i = 0; i < 260; ++i) {
        const float x = rng.range(0.0f, static_cast<float>(kSkyWidth));
        // Denser towards the top, where the city glow does not wash them out.
        const float y = std::pow(rng.unit(), 1.6f) * 200.0f;
        // Dims with y but stays above zero, since y is below 200: the factor is 0.5 at y = 130 and
        // at least 0.23.
        const float bright = rng.range(0.35f, 1.0f) * (1.0f - y / 260.0f);
        const float r = rng.chance(0.08f) ? 1.3f : rng.range(0.45f, 0.8f);
        fill_circle(look.image, {x, y}, r, with_alpha(rgb(255, 250, 235), bright));
        if (r > 1.0f) fill_circle(look.image, {x, y}, 3.5f, with_alpha(rgb(200, 210, 255), 0.12f));
    }
    // Painted over the stars so that none shines through the moon.
    fill_circle(look.image, {moon_x, moon_y}, 17.0f, rgb(246, 242, 222));
    for (int i = 0; i < 5; ++i) {
        // A spot centre lies at most 11 pixels out and its radius is at most 3.5, so it stays
        // within the 17 pixel disc.
        const float a = rng.range(0.0f, 6.283f), r = rng.range(2.0f, 11.0f);
        fill_circle(look.image, {moon_x + std::cos(a) * r, moon_y + std::sin(a) * r}, rng.range(1.5f, 3.5f),
                    with_alpha(rgb(190, 184, 170), 0.35f));
    }
    // Tukkal: paper lanterns flown in strings on kite lines after dark.
    for (int chain = 0; chain < 7; ++chain) {
        const float x = rng.range(30.0f, static_cast<float>(kSkyWidth) - 30.0f);
        const float y = rng.range(70.0f, 170.0f);
        const int count = rng.range_int(2, 4);
        const float dx = rng.range(-3.0f, 3.0f);
        for (int k = 0; k < count; ++k) {
            const Vec2 p{x + dx * static_cast<float>(k), y + 7.0f * static_cast<float>(k)};
            // Widest and faintest disc first, so that the glow surrounds the bright core instead
            // of covering it.
            fill_circle(look.image, p, 6.5f, with_alpha(rgb(255, 140, 50), 0.16f));
            fill_circle(look.image, p, 3.5f, with_alpha(rgb(255, 170, 70), 0.35f));
            fill_circle(look.image, p, 1.9f, rgb(255, 232, 160));
        }
    }
    return look;
}

}  // namespace

// The values are positional and must follow the order of the SkyLook members. The empty braces are
// the image, which the painters fill in.
SkyLook sky_light(int weather) {
    switch (clamp_weather(weather)) {
        case kWeatherHazyEvening: return {"Hazy Evening", {}, {236, 196, 170, 255}, {236, 160, 132, 255}, true, false};
        case kWeatherNight: return {"Night", {}, {96, 108, 164, 255}, {26, 34, 76, 255}, false, true};
        default: return {"Clear Day", {}, {255, 255, 255, 255}, {190, 218, 244, 255}, true, false};
    }
}

// Paints a new image on every call; nothing is kept here, so a caller that needs the sky again
// should hold on to the result.
SkyLook sky_look(int weather) {
    switch (clamp_weather(weather)) {
        case kWeatherHazyEvening: return hazy_evening();
        case kWeatherNight: return night();
        default: return clear_day();
    }
}

}  // namespace art
