#pragma once
// The home scene "Home": sky and rooftops of the chosen weather, the title, play and the two
// modes, the weather choice, coins, level and lifetime cuts, and the info, settings, quit and
// rate dialogs, all wired to the HomeScreen script.
#include "engine/core/world.h"
#include "scenes/home/tuning.h"

class HomeScreen;

namespace home {

// Builds the whole scene into the world (call inside a scene load or a begin/end build).
// Returns the scene's HomeScreen.
HomeScreen* build_home(engine::World& world, const HomeTuning& tuning);

}  // namespace home
