#pragma once
// Textures for the rooftop city: house fronts, the terrace floor and the far skyline.
#include "engine/render/image.h"

namespace art {

constexpr int kFacadeCount = 8;
constexpr int kFacadeSize = 128;   // two storeys; tiles both ways
constexpr int kRooftopSize = 128;  // tiles both ways
constexpr int kSkylineWidth = 1024;
constexpr int kSkylineHeight = 256;

// Coloured house front with windows, sunshades and (odd variants) a balcony. Clamped variant.
engine::Image building_facade(int variant);

// Terrace floor in broken-tile mosaic, as on Gujarat rooftops. The floor is endless and
// repeats every kRooftopSize pixels; the offsets pick where this window onto it starts,
// so neighbouring roofs need not look the same.
engine::Image rooftop_texture(int offset_x = 0, int offset_y = 0);

// Far city silhouette: transparent above the roofline, opaque below, coloured for the
// weather (1 day, 2 evening, 3 night with lit windows; others clamp).
engine::Image skyline(int weather);

}  // namespace art
