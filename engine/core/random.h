#pragma once
// Seedable random numbers. Both ends of range_int are included, as the game's rules state them.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) : gen_(seed), seed_(seed) {}
    void seed(std::uint64_t s) {
        gen_.seed(s);
        seed_ = s;
    }
    // The last seed given, for services that keep their own stream from the same seed.
    std::uint64_t seed_value() const { return seed_; }

    // Uniform whole number in [lo, hi], both included. lo > hi returns lo.
    int range_int(int lo, int hi) {
        if (hi <= lo) return lo;
        return std::uniform_int_distribution<int>(lo, hi)(gen_);
    }
    // Uniform index into a list of n entries: [0, n - 1]; the same draw as range_int(0, n - 1),
    // so seeded runs keep their results. n <= 0 returns 0; callers check for an empty list.
    int index(int n) { return range_int(0, n - 1); }
    // Uniform float in [lo, hi].
    float range_float(float lo, float hi) {
        if (hi <= lo) return lo;
        return std::uniform_real_distribution<float>(lo, hi)(gen_);
    }
    float value() { return range_float(0.0f, 1.0f); }
    std::uint64_t next_u64() { return gen_(); }

private:
    std::mt19937_64 gen_;
    std::uint64_t seed_;
};

}  // namespace engine
