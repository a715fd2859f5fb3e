/*
 * Lights the stars from a timed routine, keeping `lit_` and `running_` current for outside
 * readers. `Play` resets first, so a repeated call restarts the row instead of running two
 * sequences together.
 */
#include "game/effects/star_fx_controller.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/effects/bursts.h"
#include "game/state/prefs_keys.h"

void starFxController::Reset() {
    stop_routines();
    running_ = false;
    lit_ = 0;
    for (auto& s : starFX)
        if (auto* o = s.get()) o->set_active(false);
}

void starFxController::Play(int count) {
    Reset();
    // With three stars, 5 becomes 3 and -1 becomes 0, which leaves the row hidden.
    count = std::clamp(count, 0, static_cast<int>(starFX.size()));
    if (count == 0) return;
    running_ = true;
    start_routine(Delay_Stars(count));
}

engine::Routine starFxController::Delay_Stars(int count) {
    co_await engine::wait_seconds(First_Delay);
    for (int i = 0; i < count; ++i) {
        // With the default delays, three stars light at about 0.3, 0.7 and 1.1 s.
        if (i > 0) co_await engine::wait_seconds(Star_Delay);
        effects::show_afresh(starFX[static_cast<std::size_t>(i)].get());
        lit_ = i + 1;
        // Effect sounds follow the "SOUND" switch: 0 is on.
        if (world().prefs().get_int(keys::SOUND) == 0)
            if (auto* s = Star_Sound.get()) s->play();
    }
    running_ = false;
}
