#pragma once
// Draws a string as a thin straight line between two objects, in a colour drawn once.
#include <array>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"

class Drow_Line : public engine::Behaviour {
public:
    // Grey appears twice, so it comes up twice as often.
    static const std::array<engine::Color, 10> kStringColours;
    static constexpr float kWidth = 0.025f;

    engine::Ref<engine::GameObject> Start_POS;
    engine::Ref<engine::GameObject> End_POS;
    engine::Ref<engine::LineRenderer> l;

    void start() override;
    void update() override;

    engine::Color colour() const { return c1; }

private:
    engine::Color c1{0, 0, 0, 1};
    engine::Color c2{0, 0, 0, 1};
};
