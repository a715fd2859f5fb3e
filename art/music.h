#pragma once
// Festival music loops: dhol rhythms under pentatonic tunes, seamless at the loop point.
#include <vector>

namespace art {

constexpr int kMusicLoopCount = 3;
constexpr int kMenuMusicLoop = 0;       // garba, santoor and dandiya sticks
constexpr int kGameplayMusicLoop1 = 1;  // shehnai over a bhangra dhol
constexpr int kGameplayMusicLoop2 = 2;  // tumbi riff, fast dhol and claps

// Index clamps into range. Mono samples at kAudioRate; the last sample runs straight into the first.
std::vector<float> music_loop_samples(int index);

}  // namespace art
