#pragma once
// Smooth value noise for clouds, haze and wall grime. Deterministic for a seed.
#include <cstdint>
#include <vector>

namespace art {

// Value noise in [0, 1] on a unit lattice; `period` > 0 wraps x and y so a texture tiles.
float value_noise(float x, float y, std::uint32_t seed, int period = 0);

// Sum of `octaves` of value noise, each at twice the frequency and half the weight; in [0, 1].
float fbm(float x, float y, std::uint32_t seed, int octaves, int period = 0);

// A smooth field evaluated every `step` pixels and interpolated in between: clouds and
// plaster need no full noise evaluation at every pixel.
class NoiseField {
public:
    template <class F>
    NoiseField(int width, int height, int step, F&& f)
        : step_(step), cols_(width / step + 2), rows_(height / step + 2) {
        values_.resize(static_cast<std::size_t>(cols_) * static_cast<std::size_t>(rows_));
        for (int j = 0; j < rows_; ++j)
            for (int i = 0; i < cols_; ++i)
                values_[static_cast<std::size_t>(j * cols_ + i)] =
                    f(static_cast<float>(i * step_), static_cast<float>(j * step_));
    }

    // Bilinear sample at pixel coordinates inside the field.
    float at(float x, float y) const;

private:
    int step_, cols_, rows_;
    std::vector<float> values_;
};

}  // namespace art
