#pragma once
// The rooftop's reactions to a cut: cheers when a rival falls, a groan when the player does.
#include <vector>

namespace art {

constexpr int kCutCryCount = 4;

// Mono samples at kAudioRate, peak-normalised. Index clamps into 0..kCutCryCount-1.
std::vector<float> cut_cry_samples(int index);
std::vector<float> player_cut_samples();

}  // namespace art
