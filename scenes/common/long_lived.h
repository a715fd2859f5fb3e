#pragma once
// The objects that live for the whole game. Every scene builder calls make_long_lived(), so
// whichever scene the app opens first creates them; in later scenes the copies see a live
// `instance` and remove themselves. The ad facade, network managers and analytics reporter
// join here. The notice that progress cannot be saved is made once, by the first scene.
#include "engine/core/world.h"

namespace long_lived {

inline constexpr const char* kSoundObject = "SOUND";

// Builds every long-lived object. Call from inside a scene build.
void make_long_lived(engine::World& world);

// The "SOUND" object with its Sound_Manager and one source per sound; returns the object.
engine::GameObject* make_sound_object(engine::World& world);

}  // namespace long_lived
