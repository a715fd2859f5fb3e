#pragma once
// Small seeded generator for procedural art: same seed, same pixels and samples on every
// platform (std::rand and the std distributions are not portable across libraries).
#include <cstdint>

namespace art {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed) {}

    // SplitMix64: tiny, fast and well mixed, plenty for textures and sound.
    std::uint64_t next_u64() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t next_u32() { return static_cast<std::uint32_t>(next_u64() >> 32); }

    // Uniform in [0, 1).
    float unit() { return static_cast<float>(next_u64() >> 40) * (1.0f / 16777216.0f); }
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
    // Uniform in [-1, 1).
    float signed_unit() { return unit() * 2.0f - 1.0f; }
    // Uniform integer in [lo, hi], both ends included.
    int range_int(int lo, int hi) {
        if (hi <= lo) return lo;
        const auto span = static_cast<std::uint64_t>(hi - lo) + 1u;
        return lo + static_cast<int>(next_u64() % span);
    }
    bool chance(float p) { return unit() < p; }

private:
    std::uint64_t state_;
};

// Stateless hash of integer coordinates, for per-pixel grain and value noise.
inline std::uint32_t hash32(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    std::uint32_t h = seed * 0x27D4EB2Du ^ x * 0x85EBCA6Bu ^ y * 0xC2B2AE35u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

// Hash mapped to [0, 1).
inline float hash_unit(int x, int y, std::uint32_t seed) {
    return static_cast<float>(hash32(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed) >> 8) *
           (1.0f / 16777216.0f);
}

}  // namespace art
