#pragma once
// Geometry of the scene built in code: the kite's card and house blocks whose pictures repeat
// at a fixed world size instead of stretching with the block.
#include "engine/math/math.h"
#include "engine/render/render.h"

namespace kite_fly {

// An upright card of `size` centred at the origin, its picture upright as seen from +Z and
// repeated every `tile_width` sideways (0: once across). Sprites, bunting and the skyline.
engine::MeshPtr card_mesh(engine::Vec2 size, float tile_width = 0.0f);

// The flat kite card, centred on the kite's position (where the string is tied).
engine::MeshPtr kite_mesh(engine::Vec2 size);

// The four side walls of a block of `size` centred at the origin, one picture every `tile`
// world units (part pictures at the far ends), upright as seen from outside.
engine::MeshPtr tiled_walls_mesh(engine::Vec3 size, float tile);

// A band round the origin, seen from inside: `pictures` copies of a picture side by side from
// yaw `yaw_from` to `yaw_to` (degrees, 0 along +Z, positive to the right), each bent over
// `steps` flat pieces. Its height is whatever keeps a picture at `aspect` (width / height).
engine::MeshPtr ring_mesh(float radius, float yaw_from, float yaw_to, int pictures, int steps, float aspect);

// A floor of `size` (x, z) at height 0 facing up, one picture every `tile` world units.
engine::MeshPtr tiled_floor_mesh(engine::Vec2 size, float tile);

}  // namespace kite_fly
