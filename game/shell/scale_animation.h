#pragma once
// Pulses its object: eases the scale towards 1.2 and back to 1 on a 0.4 s beat.
#include "engine/core/behaviour.h"

class Scale_Animation : public engine::Behaviour {
public:
    void on_enable() override;
    void start() override;
    void update() override;

    void Scale_Ani_Start();
    void Scale_Ani_Stop();
    engine::Routine Delay_Scale();

    bool scaling() const { return Scaling; }
    bool armed() const { return Start_Stop; }

private:
    bool Start_Stop = true;
    bool Scaling = false;
};
