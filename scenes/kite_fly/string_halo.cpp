/*
 * Each update copies the followed string's points to the line on this object, keeping the halo's
 * own width.
 */
#include "scenes/kite_fly/string_halo.h"

#include "engine/core/game_object.h"

namespace kite_fly {

void StringHalo::update() {
    auto* halo = game_object().get_component<engine::LineRenderer>();
    const engine::LineRenderer* s = string.get();
    if (!halo) return;
    // A missing, disabled or inactive string hides the halo.
    const bool shown = s && s->enabled() && s->game_object().active_in_hierarchy();
    halo->set_enabled(shown);
    if (!shown) return;
    halo->positions = s->positions;
    halo->start_width = width;
    halo->end_width = width;
    halo->use_world_space = s->use_world_space;
}

}  // namespace kite_fly
