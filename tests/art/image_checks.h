#pragma once
// Small measurements on images shared by the art tests.
#include <cstdint>

#include "art/color.h"
#include "engine/render/image.h"

namespace art_test {

inline bool transparent(const engine::Image& img, int x, int y) { return img.at(x, y).a == 0; }
inline bool opaque(const engine::Image& img, int x, int y) { return img.at(x, y).a == 255; }

inline int count_alpha(const engine::Image& img, std::uint8_t lo, std::uint8_t hi) {
    int n = 0;
    for (const engine::Rgba8& p : img.pixels) n += (p.a >= lo && p.a <= hi) ? 1 : 0;
    return n;
}

// Mean colour distance over the pixels that are opaque in both images.
inline double mean_distance_over_opaque(const engine::Image& a, const engine::Image& b) {
    double sum = 0.0;
    int n = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        if (a.pixels[i].a < 250 || b.pixels[i].a < 250) continue;
        sum += art::rgb_distance(a.pixels[i], b.pixels[i]);
        ++n;
    }
    return n > 0 ? sum / n : 0.0;
}

// Mean distance over every pixel, alpha counted as a fourth channel.
inline double mean_distance(const engine::Image& a, const engine::Image& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
        const double da = static_cast<double>(a.pixels[i].a) - static_cast<double>(b.pixels[i].a);
        sum += art::rgb_distance(a.pixels[i], b.pixels[i]) + (da < 0 ? -da : da);
    }
    return a.pixels.empty() ? 0.0 : sum / static_cast<double>(a.pixels.size());
}

inline double mean_luminance(const engine::Image& img) {
    double sum = 0.0;
    for (const engine::Rgba8& p : img.pixels) sum += 0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b;
    return img.pixels.empty() ? 0.0 : sum / static_cast<double>(img.pixels.size());
}

}  // namespace art_test
