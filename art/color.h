#pragma once
// Float colour for painting; converted to engine::Rgba8 once per pixel at the end.
// The small helpers are inline: they run per pixel and per sample.
#include <cstdint>

#include "engine/render/image.h"

namespace art {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;  // 0..1, straight (not premultiplied) alpha
};

constexpr Color rgb(int r, int g, int b, float a = 1.0f) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// Written as min/max so it compiles to branch-free instructions in per-pixel loops.
inline float clamp01(float v) { return v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f; }
inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float smoothstep(float edge0, float edge1, float x) {
    const float t = clamp01((x - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

// All four channels.
inline Color mix(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
// Darker (k < 1) or brighter; alpha kept.
inline Color scale_rgb(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// Towards white by t; alpha kept.
inline Color lighten(Color c, float t) { return {lerp(c.r, 1.0f, t), lerp(c.g, 1.0f, t), lerp(c.b, 1.0f, t), c.a}; }
inline Color with_alpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
// Per channel, for tints.
inline Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Straight-alpha "over".
Color over(Color top, Color bottom);

inline std::uint8_t to_byte(float v) { return static_cast<std::uint8_t>(clamp01(v) * 255.0f + 0.5f); }
inline engine::Rgba8 to_rgba8(Color c) { return {to_byte(c.r), to_byte(c.g), to_byte(c.b), to_byte(c.a)}; }
inline Color from_rgba8(engine::Rgba8 c) {
    constexpr float k = 1.0f / 255.0f;
    return {static_cast<float>(c.r) * k, static_cast<float>(c.g) * k, static_cast<float>(c.b) * k,
            static_cast<float>(c.a) * k};
}

// Blend `c` over the pixel with extra coverage `cover` (0..1).
void blend_pixel(engine::Rgba8& dst, Color c, float cover);

// Euclidean distance in 0..255 RGB units, for tests and palette checks.
float rgb_distance(engine::Rgba8 a, engine::Rgba8 b);

// Festive colours shared by kites, city and UI.
namespace festive {
inline constexpr Color saffron = rgb(255, 128, 0);
inline constexpr Color marigold = rgb(255, 186, 0);
inline constexpr Color lemon = rgb(255, 232, 40);
inline constexpr Color crimson = rgb(210, 16, 46);
inline constexpr Color rani_pink = rgb(236, 28, 130);
inline constexpr Color magenta = rgb(180, 0, 170);
inline constexpr Color violet = rgb(110, 40, 190);
inline constexpr Color indigo = rgb(36, 34, 130);
inline constexpr Color royal_blue = rgb(20, 84, 222);
inline constexpr Color peacock = rgb(0, 118, 150);
inline constexpr Color turquoise = rgb(0, 206, 196);
inline constexpr Color parrot = rgb(110, 210, 30);
inline constexpr Color emerald = rgb(0, 130, 70);
inline constexpr Color ivory = rgb(252, 246, 228);
inline constexpr Color charcoal = rgb(28, 24, 30);
inline constexpr Color maroon = rgb(116, 12, 36);
inline constexpr Color vermilion = rgb(240, 60, 20);
inline constexpr Color sky = rgb(70, 176, 255);
inline constexpr Color gold = rgb(232, 176, 40);
}  // namespace festive

}  // namespace art
