/*
 * Draws three small sprites, a bunting strip, a water tank and a kite reel, each into a new image.
 * Plain parts use the fill and stroke painters, while the tank drum and the wound string are
 * shaded pixel by pixel with a distance function for their outline. Parts are painted from back to
 * front, so reordering the calls changes what hides what. Each function bleeds edge colours last,
 * once the final alpha is known.
 */
#include "art/props.h"

#include <array>
#include <cmath>
#include <numbers>

#include "art/color.h"
#include "art/paint.h"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

// The string hangs at y = 7 at both ends and sags to 16 in the middle. Flags and string both use
// this curve, so they stay attached.
float bunting_string_y(float x) { return 7.0f + 9.0f * std::sin(kPi * x / static_cast<float>(kBuntingWidth)); }

}  // namespace

engine::Image bunting_strip() {
    engine::Image img(kBuntingWidth, kBuntingHeight);
    const std::array<Color, 6> flags = {festive::crimson,   festive::lemon, festive::parrot,
                                        festive::rani_pink, festive::sky,   festive::saffron};
    constexpr int count = 10;
    constexpr float spacing = static_cast<float>(kBuntingWidth) / count;
    for (int i = 0; i < count; ++i) {
        // Each flag is inset 3 pixels on both sides of its slot, leaving 6 between neighbours.
        const float x0 = spacing * static_cast<float>(i) + 3.0f, x1 = x0 + spacing - 6.0f;
        const float xm = (x0 + x1) * 0.5f;
        const std::array<Vec2, 3> tri = {
            {{x0, bunting_string_y(x0)}, {x1, bunting_string_y(x1)}, {xm, bunting_string_y(xm) + 24.0f}}};
        // Ten flags cycle through six colours, so the last four repeat the first four.
        const Color c = flags[static_cast<std::size_t>(i) % flags.size()];
        fill_convex(img, tri, c);
        // A lighter inner triangle gives the paper flag some body.
        const std::array<Vec2, 3> inner = {{{x0 + 4.0f, bunting_string_y(x0 + 4.0f) + 2.0f},
                                            {x1 - 4.0f, bunting_string_y(x1 - 4.0f) + 2.0f},
                                            {xm, bunting_string_y(xm) + 16.0f}}};
        fill_convex(img, inner, with_alpha(lighten(c, 0.35f), 0.6f));
    }
    // Short straight pieces, 4 pixels each, follow the curve across 256 pixels. Drawn after the
    // flags, they cover their top edges.
    for (int k = 0; k < 64; ++k) {
        const float xa = static_cast<float>(k) * 4.0f, xb = xa + 4.0f;
        stroke_line(img, {xa, bunting_string_y(xa)}, {xb, bunting_string_y(xb)}, 1.4f, rgb(60, 44, 36));
    }
    bleed_edges(img);
    return img;
}

engine::Image water_tank() {
    engine::Image img(kWaterTankWidth, kWaterTankHeight);
    const Color brick = rgb(170, 80, 60), black = rgb(32, 32, 36);
    // Brick stand.
    fill_rect(img, 8.0f, 64.0f, 56.0f, 78.0f, brick);
    // Mortar lines start at 68, 72 and 76. Being half a pixel high, they blend at half coverage.
    for (float row = 0.0f; row < 3.0f; row += 1.0f)
        fill_rect(img, 8.0f, 68.0f + 4.0f * row, 56.0f, 68.5f + 4.0f * row, scale_rgb(brick, 0.7f));
    // Ribbed drum, rounded, with a highlight down one side.
    for (int y = 14; y < 66; ++y) {
        // The drum spans x 6 to 58 and y 15 to 65, so these loops leave a margin for its soft
        // edge.
        for (int x = 4; x < 60; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float cov = coverage(sd_round_box(p, {32.0f, 40.0f}, {26.0f, 25.0f}, 6.0f));
            if (cov <= 0.0f) continue;
            // Runs from -1 to 1 across the drum. Shade is about 1.05 at the centre, 1.5 at the
            // highlight at u = -0.45, and 0.55 at the right edge.
            const float u = (p.x - 32.0f) / 26.0f;
            float shade =
                0.55f + 0.5f * std::sqrt(clamp01(1.0f - u * u)) + 0.5f * std::exp(-(u + 0.45f) * (u + 0.45f) * 30.0f);
            // Darkens two rows in every nine, starting at row 14.
            if (static_cast<int>(p.y - 14.0f) % 9 < 2) shade *= 0.7f;  // moulded ribs
            blend_pixel(img.at(x, y), scale_rgb(lighten(black, 0.1f), shade), cov);
        }
    }
    // The lid goes over the drum's top edge, then the raised centre, the neck and its cap are
    // stacked on it in turn.
    fill_ellipse(img, {32.0f, 15.0f}, {24.0f, 6.0f}, rgb(54, 54, 60));
    fill_ellipse(img, {32.0f, 11.0f}, {9.0f, 4.0f}, rgb(70, 70, 78));
    fill_rect(img, 26.0f, 4.0f, 38.0f, 11.0f, rgb(60, 60, 68));
    fill_ellipse(img, {32.0f, 4.0f}, {6.0f, 2.5f}, rgb(90, 90, 98));
    bleed_edges(img);
    return img;
}

engine::Image kite_reel() {
    engine::Image img(kKiteReelSize, kKiteReelSize);
    const Color wood = rgb(190, 130, 70), dark_wood = rgb(130, 82, 40);
    const Color manja = festive::rani_pink;
    // Handles above and below.
    fill_round_rect(img, {32.0f, 8.0f}, {3.5f, 8.0f}, 3.0f, dark_wood);
    // The inner ends of both handles are later crossed by the dark bars at the top and bottom of
    // the reel.
    fill_round_rect(img, {32.0f, 56.0f}, {3.5f, 8.0f}, 3.0f, dark_wood);
    // Wound string between two wooden ends.
    for (int y = 14; y < 50; ++y) {
        for (int x = 12; x < 52; ++x) {
            const Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float cov = coverage(sd_round_box(p, {32.0f, 32.0f}, {18.0f, 16.0f}, 5.0f));
            if (cov <= 0.0f) continue;
            const float v = (p.y - 32.0f) / 16.0f;
            // Shading across the height makes the winding look round: 1.1 in the middle, falling
            // to 0.65 at top and bottom.
            const float shade = 0.65f + 0.45f * std::sqrt(clamp01(1.0f - v * v));
            Color c = scale_rgb(manja, shade);
            // The weighted sum draws slanted stripes, with a quarter of each period darkened.
            // Along a row the pattern repeats every 5 pixels, since 5 * 0.8 = 4.
            if (std::fmod(p.x * 0.8f + p.y * 1.7f, 4.0f) < 1.0f) c = scale_rgb(c, 0.8f);  // the turns of string
            blend_pixel(img.at(x, y), c, cov);
        }
    }
    // The end boards cover x 8 to 16 and 48 to 56, overlapping the string body by 2 pixels each
    // and hiding its sides.
    for (float ex : {12.0f, 52.0f}) {
        fill_round_rect(img, {ex, 32.0f}, {4.0f, 20.0f}, 3.0f, wood);
        fill_rect(img, ex - 1.0f, 14.0f, ex + 1.0f, 50.0f, dark_wood);
    }
    fill_rect(img, 14.0f, 13.0f, 50.0f, 15.0f, dark_wood);
    fill_rect(img, 14.0f, 49.0f, 50.0f, 51.0f, dark_wood);
    // Loose end of the string.
    stroke_line(img, {44.0f, 30.0f}, {62.0f, 2.0f}, 1.0f, manja);
    bleed_edges(img);
    return img;
}

}  // namespace art
