#pragma once
// Spins its object in the screen plane by 2 degrees a frame.
#include "engine/core/behaviour.h"

class Rotate_Image : public engine::Behaviour {
public:
    bool Left = false;  // positive turn; wins when both are set
    bool Right = true;  // negative turn
    void update() override;
};
