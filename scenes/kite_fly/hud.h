#pragma once
// The gameplay HUD: pull-in and let-out buttons, the string-length slider, the steering
// stick, the distance read-out, the tap button with its fight bar, and the coin pop-up.
#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "game/shell/scale_animation.h"
#include "scenes/kite_fly/hud_controls.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

struct Hud {
    engine::Ref<engine::GameObject> canvas;
    engine::Ref<engine::Button> khech;
    engine::Ref<engine::Button> dhil;
    engine::Ref<engine::Slider> slider;
    engine::Ref<engine::Text> slider_label;
    engine::Ref<engine::VirtualJoystick> joystick;
    engine::Ref<engine::GameObject> joystick_indicator;
    engine::Ref<engine::Text> distance;
    engine::Ref<engine::Button> tap;
    engine::Ref<Scale_Animation> tap_pulse;
    engine::Ref<engine::UiImage> tap_fill;
    engine::Ref<FightCue> fight_cue;
    engine::Ref<LengthButtons> length_buttons;  // the caller gives it the kite
    engine::Ref<engine::Text> coin_popup;
};

// Builds the widgets; the caller wires the buttons to the scripts.
Hud build_hud(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art);

// Text under the slider for a wanted length in display metres.
std::string wanted_length_label(float metres);

}  // namespace kite_fly
