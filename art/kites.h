#pragma once
// Fighter-kite (patang) designs for the shop and the flying kites.
// Kite number n (as the shop counts, from 1) is design index n - 1.
#include <string>

#include "engine/render/image.h"

namespace art {

constexpr int kKiteDesignCount = 96;
constexpr int kKiteImageSize = 128;
constexpr int kKiteTailWidth = 16;
constexpr int kKiteTailHeight = 64;

// Out-of-range indices fall back to the nearest design.
int clamp_kite_index(int index);

// 128x128: the diamond with spine, bow and tail flap; transparent outside the kite.
engine::Image kite_design(int index);

// Short shop name, unique per design ("Saffron Moon").
std::string kite_design_name(int index);

// 16x64 ribbon in the design's tail colour, hanging from the top edge.
engine::Image kite_tail(int index);

}  // namespace art
