/*
 * Reads the stored weather and the clock anew on each update, so nothing has to tell the backdrop
 * or the kites about a change.
 */
#include "scenes/home/decor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"

namespace home {

void HomeBackdrop::update() {
    const int count = static_cast<int>(std::min(skies.size(), skylines.size()));
    if (count == 0) return;
    // A stored 5 with three pictures gives 3, index 2; the empty case returns first because clamp
    // needs 1 <= count.
    const int w = std::clamp(world().prefs().get_int(keys::SelectedWeather), 1, count);
    if (w == shown_) return;
    shown_ = w;
    if (auto* s = sky.get()) s->texture = skies[static_cast<std::size_t>(w - 1)];
    if (auto* s = skyline.get()) s->texture = skylines[static_cast<std::size_t>(w - 1)];
}

void KiteSway::update() {
    auto* rt = game_object().get_component<engine::RectTransform>();
    if (!rt || period <= 0) return;
    const double a = 2.0 * engine::kPi * (world().unscaled_time() / period) + phase;
    const auto s = static_cast<float>(std::sin(a));
    game_object().transform().set_local_euler_angles({0, 0, degrees * s});
    // At half the rock's rate, the bob repeats every two periods.
    rt->anchored_position = rest + engine::Vec2(0, bob * static_cast<float>(std::sin(a * 0.5 + 1.0)));
}

}  // namespace home
