/*
 * Cycles through effect objects with a routine that starts itself again after each swap. `Play`
 * stops the earlier cycle first, so repeated calls do not stack timers.
 */
#include "game/effects/vfx_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "game/effects/bursts.h"

void vfxController::ChangeVfx(int index) {
    if (vfx.empty()) return;
    current_ = std::clamp(index, 0, static_cast<int>(vfx.size()) - 1);
    for (std::size_t i = 0; i < vfx.size(); ++i)
        if (auto* o = vfx[i].get(); o && static_cast<int>(i) != current_) o->set_active(false);
    effects::show_afresh(vfx[static_cast<std::size_t>(current_)].get());
}

void vfxController::Play() {
    Stop();
    if (vfx.empty()) return;
    ChangeVfx(0);
    start_routine(Delay_Swap());
}

void vfxController::Stop() {
    // Ends the pending swap, which would otherwise show an effect again after the hiding below.
    stop_routines();
    current_ = -1;
    for (auto& v : vfx)
        if (auto* o = v.get()) o->set_active(false);
}

engine::Routine vfxController::Delay_Swap() {
    co_await engine::wait_seconds(Swap_Delay);
    // With three effects, index 2 wraps to (2 + 1) % 3 = 0.
    ChangeVfx((current_ + 1) % static_cast<int>(vfx.size()));
    start_routine(Delay_Swap());
}
