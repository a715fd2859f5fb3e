#pragma once
// The home scene's bonus screens: the daily welcome bonus with its seven-day row, the fortune
// wheel, the special reward dialog, and the share, rate and more-games buttons.
#include "engine/core/world.h"
#include "scenes/home/tuning.h"

class HomeScreen;

namespace home {

// Builds them on a canvas of their own over the dialogs, wired to their scripts, and hands
// the two screens to `screen` (its back key leaves them alone).
void build_bonus_wheel(engine::World& w, engine::GameObject* home_panel, HomeScreen* screen, const HomeTuning& t);

}  // namespace home
