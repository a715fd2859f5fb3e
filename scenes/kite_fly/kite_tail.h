#pragma once
// Dresses a kite's ribbon tail in the colour of the design its kite was given, and can light the
// design against a dim sky. Added after the design script on the same object, so it starts
// once the design is chosen.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/render.h"
#include "game/flight/texture_change.h"

namespace kite_fly {

class KiteTail : public engine::Behaviour {
public:
    engine::Ref<Texture_Change> design;
    std::vector<engine::MaterialPtr> tails;  // one per design, in the same order
    float light = 1.0f;                      // the design's colour is multiplied by this (the scene's light dims it)

    void start() override;
};

}  // namespace kite_fly
