#pragma once
// Dresses a kite's ribbon tail in the colour of the design its kite was given. Added after
// the design script on the same object, so it starts once the design is chosen.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/render/render.h"
#include "game/flight/texture_change.h"

namespace kite_fly {

class KiteTail : public engine::Behaviour {
public:
    engine::Ref<Texture_Change> design;
    std::vector<engine::MaterialPtr> tails;  // one per design, in the same order

    void start() override;
};

}  // namespace kite_fly
