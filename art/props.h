#pragma once
// Rooftop dressing: bunting, water tanks and the kite reel, all on transparent backgrounds.
#include "engine/render/image.h"

namespace art {

constexpr int kBuntingWidth = 256;  // tiles sideways: the string meets itself at both ends
constexpr int kBuntingHeight = 48;
constexpr int kWaterTankWidth = 64;
constexpr int kWaterTankHeight = 80;
constexpr int kKiteReelSize = 64;

engine::Image bunting_strip();
engine::Image water_tank();  // the black plastic tank on its stand
engine::Image kite_reel();   // firki: wooden spool wound with coloured string

}  // namespace art
