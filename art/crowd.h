#pragma once
// Rooftop crowd voices: shouted syllables from formant-filtered voices, cheers and whistles.
#include <cstdint>
#include <vector>

#include "art/instruments.h"

namespace art {

enum class Vowel { A, I, O, E, U };
enum class Onset { None, K, P, Ch, L, T, H };

// One shouted syllable: the vowel glides from `from` to `to`, the pitch by the two factors.
struct Syllable {
    float start = 0, length = 0.1f;
    Onset onset = Onset::None;
    Vowel from = Vowel::A, to = Vowel::A;
    float pitch_from = 1.0f, pitch_to = 1.0f;
};

// A few people of a similar voice shouting together.
struct VoiceGroup {
    float f0 = 140.0f;           // speaking pitch
    float formant_scale = 1.0f;  // higher for women and children
    int voices = 3;
    float delay = 0.0f;  // late or early against the others
    float gain = 1.0f;
};

void shout(Track& out, const std::vector<Syllable>& words, const VoiceGroup& group, std::uint64_t seed);

// Broadband crowd roar that swells in at `start` and fades over `length`.
void cheer(Track& out, float start, float length, float gain, std::uint64_t seed);
// Two-finger whistle gliding between the pitches.
void whistle(Track& out, float start, float length, float from_hz, float to_hz, float gain);
// Scattered claps over a span.
void applause(Track& out, float start, float length, int claps, float gain, std::uint64_t seed);

}  // namespace art
