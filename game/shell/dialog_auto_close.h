#pragma once
// Hides its object 1.5 s after each time it is shown.
#include "engine/core/behaviour.h"

class Dialog_Auto_Close : public engine::Behaviour {
public:
    void on_enable() override;
    engine::Routine Wait_For_Close_ADS_Dialog();
};
