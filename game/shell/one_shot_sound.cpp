/*
 * Creates a throwaway audio object whose name doubles as the lock against a second sound.
 */
#include "game/shell/one_shot_sound.h"

#include "engine/audio/audio.h"
#include "engine/core/game_object.h"

namespace one_shot {

bool play(engine::World& world, const engine::AudioClipPtr& clip) {
    if (!clip || world.find(kObjectName)) return false;
    engine::GameObject* obj = world.create(kObjectName);
    auto* source = obj->add_component<engine::AudioSource>();
    source->clip = clip;
    source->volume = 1.0f;
    source->play();
    // The timed removal frees the name; until then further calls return false.
    world.destroy(obj, clip->length());
    return true;
}

}  // namespace one_shot
