/*
 * A stored 1 flips to 0 in silence; any other number flips to 1, and the buzz follows once the new
 * value is stored.
 */
#include "game/state/vibration_switch.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"

namespace vibration_switch {

bool toggle(engine::World& world) {
    engine::Prefs& prefs = world.prefs();
    const bool on = prefs.get_int(keys::GAME_VIBRATION) != 1;
    prefs.set_int(keys::GAME_VIBRATION, on ? 1 : 0);
    if (on) world.device().vibrate();
    return on;
}

}  // namespace vibration_switch
