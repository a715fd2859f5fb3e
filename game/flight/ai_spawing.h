#pragma once
// A rival spawn point: brings one rival in at the start and replaces it once it is gone,
// checking every 10 to 14 s until the level has ended.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

class AI_Spawing : public engine::Behaviour {
public:
    engine::Template kite_template;
    engine::Ref<engine::GameObject> clone_TEMP;

    void start() override;
    engine::Routine Delay_AI_Respan();
};
