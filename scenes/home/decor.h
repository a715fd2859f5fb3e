#pragma once
// Small scene behaviours that make the home screen feel alive: the backdrop follows the
// chosen weather, and the kites over it sway on the wind.
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/render/image.h"
#include "engine/ui/ui.h"

namespace home {

// Shows the sky and skyline of the stored weather (the nearest one for a value outside the
// lists), so choosing a weather changes the whole screen at once.
class HomeBackdrop : public engine::Behaviour {
public:
    engine::Ref<engine::UiImage> sky;
    engine::Ref<engine::UiImage> skyline;
    std::vector<engine::TexturePtr> skies;
    std::vector<engine::TexturePtr> skylines;

    void update() override;
    int shown_weather() const { return shown_; }

private:
    int shown_ = 0;
};

// Rocks a kite picture about its upright and bobs it, in real time, so it moves also while a
// dialog is up.
class KiteSway : public engine::Behaviour {
public:
    engine::Vec2 rest;  // anchored position at rest
    float degrees = 8;
    float period = 3;
    float bob = 10;
    float phase = 0;

    void update() override;
};

}  // namespace home
