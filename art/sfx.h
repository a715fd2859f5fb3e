#pragma once
// Short interface sounds. Each returns mono samples at kAudioRate, peak-normalised.
#include <vector>

namespace art {

std::vector<float> click_samples();       // button press: a short wooden tok
std::vector<float> alert_samples();       // dialog opens: two soft bell notes
std::vector<float> buy_samples();         // cash register: clunk, drawer bell, coins
std::vector<float> coin_samples();        // a coin earned: two bright notes up
std::vector<float> wheel_tick_samples();  // fortune wheel peg against the pointer
std::vector<float> clock_samples();       // time running out: tick-tock
std::vector<float> horn_samples();        // pipudi, the festival toy trumpet

}  // namespace art
