#pragma once
// Keeps a string anchor turned towards its kite, so the string collider lies on the string.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "game/flight/flight_rules.h"

class Look_Kite : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> Look_Obj;
    void update() override;

private:
    flight_rules::KeptFacing facing_;
};
