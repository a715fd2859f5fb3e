#pragma once
// A temporary object named "Sound" that plays one clip at volume 1 and goes when it ends.
// Never started while another "Sound" exists, so one-shot sounds do not overlap.
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"

namespace one_shot {

inline constexpr const char* kObjectName = "Sound";

// True when it started; false when dropped (no clip, or one already playing).
bool play(engine::World& world, const engine::AudioClipPtr& clip);

}  // namespace one_shot
