#pragma once
// The scripts' statics (the level flags and the `instance` registrations) live for the whole
// process and keep their values across scene loads, so one test's fight or cut would leak into
// the next. Tests and benchmarks start every level from here instead of each clearing its own
// list. A script that gains a static adds it here.
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"

namespace fresh_level {

// The six flags of a level in play, and the registrations that a new scene makes again.
inline void reset_level_flags() {
    PlayArea::instance.reset();
    PlayArea::Cut_Kites = 0.0f;
    PlayArea::IS_Gameover = 0;
    PlayArea::IS_LVLComplete = 0;
    PlayArea::IS_Comp_Fail = false;
    Kite_Fly::Kite_Patch = 0.0f;
    Kite_Fly::Cut_PlayerKite = 0;
}

}  // namespace fresh_level
