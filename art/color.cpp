/*
 * Blends straight-alpha float colours into 8-bit pixels; blend_pixel converts the stored pixel,
 * combines it through over and rounds the result back.
 */
#include "art/color.h"

#include <cmath>

namespace art {

Color over(Color top, Color bottom) {
    const float out_a = top.a + bottom.a * (1.0f - top.a);
    if (out_a <= 1e-6f) return {top.r, top.g, top.b, 0.0f};
    const float kb = bottom.a * (1.0f - top.a);
    // Undoes the alpha weighting; the early return above prevents division by zero.
    const float inv = 1.0f / out_a;
    return {(top.r * top.a + bottom.r * kb) * inv, (top.g * top.a + bottom.g * kb) * inv,
            (top.b * top.a + bottom.b * kb) * inv, out_a};
}

void blend_pixel(engine::Rgba8& dst, Color c, float cover) {
    c.a *= clamp01(cover);
    if (c.a <= 0.0f) return;
    // An empty pixel takes the colour with its reduced alpha, so its old RGB has no effect.
    if (dst.a == 0 || c.a >= 1.0f) {
        dst = to_rgba8(c);
        return;
    }
    dst = to_rgba8(over(c, from_rgba8(dst)));
}

float rgb_distance(engine::Rgba8 a, engine::Rgba8 b) {
    const float dr = static_cast<float>(a.r) - static_cast<float>(b.r);
    const float dg = static_cast<float>(a.g) - static_cast<float>(b.g);
    const float db = static_cast<float>(a.b) - static_cast<float>(b.b);
    return std::sqrt(dr * dr + dg * dg + db * db);
}

}  // namespace art
