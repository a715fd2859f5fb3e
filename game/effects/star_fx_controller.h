#pragma once
// Lights a row of star effects one after another, each with its sound, as the level-complete
// screen counts the stars a player earned.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class starFxController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> starFX;  // left to right, inactive at rest
    engine::Ref<engine::AudioSource> Star_Sound;          // optional
    float First_Delay = 0.3f;                             // before the first star
    float Star_Delay = 0.4f;                              // between stars

    // Hides every star, then lights the first `count` in turn (clamped to the row).
    void Play(int count);
    // Hides every star and ends the lighting.
    void Reset();
    int lit() const { return lit_; }
    bool playing() const { return running_; }

    engine::Routine Delay_Stars(int count);

private:
    int lit_ = 0;
    bool running_ = false;
};
