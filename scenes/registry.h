#pragma once
// Registers the game's scenes with the world under their names and build numbers.
#include "engine/core/world.h"
#include "scenes/home/tuning.h"
#include "scenes/kite_fly/tuning.h"

void register_scenes(engine::World& world, const kite_fly::KiteFlyTuning& kite_fly = kite_fly::default_tuning(),
                     const home::HomeTuning& home = home::default_tuning());
