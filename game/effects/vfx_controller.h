#pragma once
// Swaps celebration effects over a screen: one burst of confetti or fireworks at a time,
// the next taking over every Swap_Delay seconds, round the list.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class vfxController : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> vfx;  // inactive at rest
    float Swap_Delay = 1.2f;

    // Shows effect `index` (clamped to the list) and hides the others.
    void ChangeVfx(int index);
    // Shows the first effect and swaps on from there until Stop.
    void Play();
    void Stop();
    int current() const { return current_; }  // -1 when none shows

    engine::Routine Delay_Swap();

private:
    int current_ = -1;
};
