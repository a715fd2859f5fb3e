#pragma once
// Level-end phrases: fanfares when a level is won, a falling line when it is lost.
#include <vector>

namespace art {

constexpr int kLevelUpCount = 2;

// Index clamps into 0..kLevelUpCount-1. Mono samples at kAudioRate, peak-normalised.
std::vector<float> level_up_samples(int index);
std::vector<float> game_over_samples();

}  // namespace art
