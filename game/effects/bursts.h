#pragma once
// An effect object shown again plays its bursts from the start: a burst plays only once.
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"

namespace effects {

inline void show_afresh(engine::GameObject* o) {
    if (!o) return;
    o->set_active(true);
    for (auto* burst : o->get_components<engine::ParticleBurst>()) burst->play();
}

}  // namespace effects
