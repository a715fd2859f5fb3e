#pragma once
// The home screen's dialogs: the first-time info (how to fly), settings, quit and rate.
#include "engine/core/world.h"
#include "scenes/home/tuning.h"

class HomeScreen;

namespace home {

struct Dialogs {
    engine::GameObject* info = nullptr;
    engine::GameObject* settings = nullptr;
    engine::GameObject* quit = nullptr;
    engine::GameObject* rate = nullptr;
};

// Builds them closed under `canvas` and wires their controls to `screen`.
Dialogs build_dialogs(engine::World& w, engine::GameObject* canvas, HomeScreen* screen, const HomeTuning& t);

}  // namespace home
