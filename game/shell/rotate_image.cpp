/*
 * While a direction is set, turns by a fixed step per frame: 180 frames make a full circle.
 */
#include "game/shell/rotate_image.h"

#include "engine/core/game_object.h"

namespace {
constexpr float kDegreesPerFrame = 2.0f;  // per frame, not per second
}

void Rotate_Image::update() {
    if (Left) transform().rotate({0, 0, kDegreesPerFrame});
    else if (Right) transform().rotate({0, 0, -kDegreesPerFrame});
}
