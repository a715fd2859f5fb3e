#pragma once
// People watching from the rooftops: small sprites on transparent backgrounds.
#include "engine/render/image.h"

namespace art {

constexpr int kSpectatorCount = 6;
constexpr int kSpectatorWidth = 32;
constexpr int kSpectatorHeight = 64;
constexpr int kSpectatorFrames = 2;  // two frames per pose, to alternate for a simple animation

enum class SpectatorPose { Stand, Clap, HandUp };

// Variant and frame clamp into range.
engine::Image spectator(int variant, SpectatorPose pose, int frame = 0);

}  // namespace art
