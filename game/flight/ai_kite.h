#pragma once
// A rival kite: flies a randomly timed routine around its anchor, keeps its distance, freezes
// while any string fight runs, and drifts off and falls once cut.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "game/flight/flight_rules.h"

class AI_Kite : public engine::Behaviour {
public:
    bool Kite_Forward = false;                 // towards the anchor
    bool Kite_Backward = false;                // away from the anchor
    engine::Ref<engine::GameObject> StartPOS;  // the rival's string anchor
    engine::Ref<engine::LineRenderer> AI_LINE;
    int Cut_AIKite = 0;

    void start() override;
    void update() override;

    void Rotate_AI(float z);
    void BT_Khech_Down() { Kite_Forward = true; }
    void BT_Khech_UP() { Kite_Forward = false; }
    void BT_Dhil_Down() { Kite_Backward = true; }
    void BT_Dhil_UP() { Kite_Backward = false; }
    engine::Routine Delay_AI_Flying();

    float distance_val() const { return Distance_Val; }
    int last_wait() const { return RR; }

private:
    float Speed = 5.0f;
    float Distance_Val = 0.0f;
    int RR = 0;
    flight_rules::StringCollider string_;
    flight_rules::KeptFacing facing_;
};
