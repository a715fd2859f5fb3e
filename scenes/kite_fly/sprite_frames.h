#pragma once
// Flips a flat sprite between two pictures on a steady beat (a clapping or waving spectator).
#include <array>

#include "engine/core/behaviour.h"
#include "engine/render/image.h"

namespace kite_fly {

class SpriteFrames : public engine::Behaviour {
public:
    std::array<engine::TexturePtr, 2> frames;
    float seconds_per_frame = 0.25f;

    void update() override;
    int shown_frame() const { return shown_; }

private:
    float clock_ = 0.0f;
    int shown_ = -1;
};

}  // namespace kite_fly
