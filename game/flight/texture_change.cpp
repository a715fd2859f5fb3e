/*
 * Picks one design when the object starts and puts it in the renderer's first material slot,
 * leaving other slots alone. shown_ stays -1 when there are no designs or no renderer.
 */
#include "game/flight/texture_change.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "game/state/stored_math.h"

void Texture_Change::start() {
    if (Kite_Mat.empty()) return;
    const int count = static_cast<int>(Kite_Mat.size());
    int k = world().random().index(count);
    if (PlayerKite) k = world().prefs().get_int(keys::SELECTED_KITE);
    // Kite numbers count from 1: 5 gives position 4, while 0 and 1 both give 0.
    int index = (k == 0 || k == 1) ? 0 : stored::sub(k, 1);
    // A stored kite number past the designs shows the nearest design there is.
    index = std::clamp(index, 0, count - 1);

    auto* renderer = game_object().get_component<engine::Renderer>();
    if (!renderer) return;
    mats = renderer->shared_materials();
    if (mats.empty()) mats.push_back(nullptr);
    mats[0] = Kite_Mat[static_cast<std::size_t>(index)];
    renderer->set_materials(mats);
    shown_ = index;
}
