/*
 * Swaps a kite's tail material for the one matching its shown design, then tints its own material
 * if the light is not 1.
 */
#include "scenes/kite_fly/kite_tail.h"

#include "engine/core/game_object.h"

namespace kite_fly {

void KiteTail::start() {
    const Texture_Change* d = design.get();
    auto* renderer = game_object().get_component<engine::Renderer>();
    if (!d || !renderer) return;
    const int i = d->shown_index();
    if (i >= 0 && i < static_cast<int>(tails.size())) {
        std::vector<engine::MaterialPtr> mats = renderer->shared_materials();
        // Slot 1 is the mesh's tail part, so a list with one material must grow before it is
        // written.
        if (mats.size() < 2) mats.resize(2);
        mats[1] = tails[static_cast<std::size_t>(i)];
        renderer->set_materials(std::move(mats));
    }
    // The kite's own copy: the rivals share the design's material.
    if (light != 1.0f) renderer->material().set_color("_Color", {light, light, light, 1});
}

}  // namespace kite_fly
