/*
 * Enabling the object starts a chain of timed checks, each of which ends by starting the next.
 */
#include "game/shell/check_internet_repeat.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"

namespace {
constexpr double kPollEvery = 2.0;
constexpr int kFirstCheckedLevel = 3;  // the first levels may be played offline
}  // namespace

void Check_Internet_Repeat::on_enable() { start_routine(Wait_Check_NetConnection()); }

engine::Routine Check_Internet_Repeat::Wait_Check_NetConnection() {
    co_await engine::wait_seconds(kPollEvery);
    // Below level 3 the screen is left as it is but polling goes on, so reaching that level takes
    // effect at the next check.
    if (world().prefs().get_int(keys::M_LEVEL_NO) >= kFirstCheckedLevel) {
        const bool offline = world().device().reachability() == engine::Reachability::NotReachable;
        if (engine::GameObject* screen = NoNet_Canvas_Obj.get()) screen->set_active(offline);
    }
    start_routine(Wait_Check_NetConnection());
}
