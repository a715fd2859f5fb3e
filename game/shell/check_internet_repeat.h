#pragma once
// Polls the network every 2 s and, from level 3 on, shows the no-internet screen while offline.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

class Check_Internet_Repeat : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> NoNet_Canvas_Obj;  // optional
    void on_enable() override;
    engine::Routine Wait_Check_NetConnection();
};
