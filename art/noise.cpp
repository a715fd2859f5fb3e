/*
 * Builds smooth noise by blending hashed values at lattice corners. fbm layers value_noise at
 * rising frequencies, while NoiseField::at blends samples stored on a coarse grid by its
 * constructor.
 */
#include "art/noise.h"

#include <algorithm>
#include <cmath>

#include "art/rng.h"

namespace art {

float value_noise(float x, float y, std::uint32_t seed, int period) {
    const float fx = std::floor(x), fy = std::floor(y);
    int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    int x1 = x0 + 1, y1 = y0 + 1;
    if (period > 0) {
        // The remainder of a negative number is negative, so adding the period and reducing again
        // brings it into range: with period 8, -1 becomes 7.
        x0 = ((x0 % period) + period) % period;
        y0 = ((y0 % period) + period) % period;
        x1 = x0 + 1 == period ? 0 : x0 + 1;
        y1 = y0 + 1 == period ? 0 : y0 + 1;
    }
    float tx = x - fx, ty = y - fy;
    // Smoothstep flattens the slope at lattice lines, hiding creases between cells.
    tx = tx * tx * (3.0f - 2.0f * tx);
    ty = ty * ty * (3.0f - 2.0f * ty);
    const float a = hash_unit(x0, y0, seed), b = hash_unit(x1, y0, seed);
    const float c = hash_unit(x0, y1, seed), d = hash_unit(x1, y1, seed);
    const float top = a + (b - a) * tx;
    const float bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float fbm(float x, float y, std::uint32_t seed, int octaves, int period) {
    float sum = 0.0f, weight = 0.5f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += weight * value_noise(x, y, seed + static_cast<std::uint32_t>(o) * 101u, period);
        norm += weight;
        x *= 2.0f;
        y *= 2.0f;
        // The period doubles with the coordinates, so each octave still wraps over the same
        // original span.
        period *= 2;
        weight *= 0.5f;
    }
    return norm > 0.0f ? sum / norm : 0.0f;
}

float NoiseField::at(float x, float y) const {
    // Stopping just short of the last column keeps i at most cols_ - 2, so the right-hand
    // neighbour read below exists; rows work likewise.
    const float gx = std::clamp(x / static_cast<float>(step_), 0.0f, static_cast<float>(cols_ - 1) - 0.001f);
    const float gy = std::clamp(y / static_cast<float>(step_), 0.0f, static_cast<float>(rows_ - 1) - 0.001f);
    const int i = static_cast<int>(gx), j = static_cast<int>(gy);
    const float tx = gx - static_cast<float>(i), ty = gy - static_cast<float>(j);
    const float* row0 = &values_[static_cast<std::size_t>(j * cols_ + i)];
    const float* row1 = row0 + cols_;
    const float top = row0[0] + (row0[1] - row0[0]) * tx;
    const float bottom = row1[0] + (row1[1] - row1[0]) * tx;
    return top + (bottom - top) * ty;
}

}  // namespace art
