#pragma once
// Switches on one clapping and one hand-raising spectator.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class Manage_Charcter_Anim : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> Char_Clap;    // at least 2
    std::vector<engine::Ref<engine::GameObject>> Char_HandUp;  // at least 4
    void start() override;
};
