#include "scenes/kite_fly/sprite_frames.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render.h"

namespace kite_fly {

void SpriteFrames::update() {
    if (seconds_per_frame <= 0.0f) return;
    clock_ = std::fmod(clock_ + delta_time(), 2.0f * seconds_per_frame);
    const int frame = clock_ < seconds_per_frame ? 0 : 1;
    if (frame == shown_) return;
    auto* r = game_object().get_component<engine::Renderer>();
    if (!r) return;
    // The object's own material copy keeps the tint the crowd was given.
    r->material().texture = frames[static_cast<std::size_t>(frame)];
    shown_ = frame;
}

}  // namespace kite_fly
