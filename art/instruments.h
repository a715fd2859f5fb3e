#pragma once
// The instruments of the game's music and effects: plucked strings, drums, reed and bell.
// Each call renders one note or hit as mono samples at kAudioRate.
#include <cstdint>
#include <vector>

#include "art/dsp.h"

namespace art {

// Plucked string (Karplus-Strong). `brightness` 0..1 shapes the pick noise, `decay` in seconds
// to fall by 60 dB.
std::vector<float> pluck(float hz, float seconds, float decay, float brightness, std::uint64_t seed);

// Drum voices.
std::vector<float> dhol_bass(float gain, std::uint64_t seed);      // the deep head, "dhum"
std::vector<float> dhol_treble(float gain, std::uint64_t seed);    // the stick side, "tak"
std::vector<float> manjira(float gain, std::uint64_t seed);        // small hand cymbals
std::vector<float> dandiya_click(float gain, std::uint64_t seed);  // two sticks struck
std::vector<float> shaker(float gain, std::uint64_t seed);
std::vector<float> clap(float gain, std::uint64_t seed);

// Reed (shehnai-like) note: bright double-reed tone with delayed vibrato and a glide in
// from `from_hz` over `glide` seconds.
std::vector<float> reed(float hz, float seconds, float gain, float from_hz = 0.0f, float glide = 0.0f);

// Soft bell with inharmonic partials.
std::vector<float> bell(float hz, float seconds, float gain);

}  // namespace art
