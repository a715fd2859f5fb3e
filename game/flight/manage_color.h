#pragma once
// Tints its object once with a colour from a small festive table (white twice as likely).
#include <array>

#include "engine/core/behaviour.h"
#include "engine/math/math.h"

class Manage_Color : public engine::Behaviour {
public:
    static const std::array<engine::Color, 9> kTints;
    void start() override;
};
