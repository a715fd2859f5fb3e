#include "scenes/kite_fly/hud_controls.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/flight/flight_rules.h"
#include "game/level/playarea.h"

namespace kite_fly {

void LengthButtons::look(engine::Button* b, Look& shown) {
    if (!b) return;
    const bool down = b->pressed();
    // Only a change of press changes the look; the image is found once per button.
    if (shown.button.get() == b && shown.down == down) return;
    if (shown.button.get() != b) shown.image = b->game_object().get_component<engine::UiImage>();
    shown.button = b;
    shown.down = down;
    if (auto* img = shown.image.get()) img->color = down ? pressed_tint : engine::Color{1, 1, 1, 1};
    b->transform().set_local_scale(engine::Vec3(down ? pressed_scale : 1.0f));
}

void LengthButtons::update() {
    engine::Button* in = khech.get();
    engine::Button* out = dhil.get();
    look(in, khech_look_);
    look(out, dhil_look_);
    engine::Slider* s = slider.get();
    const bool in_down = in && in->pressed();
    const bool out_down = out && out->pressed();
    if (s && s->interactable) {
        // A new press starts from where the kite is, not from a length asked for long ago.
        if (const Kite_Fly* k = kite.get()) {
            const float m = k->distance_val() * flight_rules::kMetresPerUnit;
            if (in_down && !khech_was_ && s->value() > m) s->set_value(m);
            if (out_down && !dhil_was_ && s->value() < m) s->set_value(m);
        }
        const float dir = (out_down ? 1.0f : 0.0f) - (in_down ? 1.0f : 0.0f);
        if (dir != 0.0f) s->set_value(s->value() + dir * metres_per_second * world().unscaled_delta_time());
    }
    khech_was_ = in_down;
    dhil_was_ = out_down;
}

void FightCue::start() { show(false); }

void FightCue::show(bool fight) {
    if (auto* img = tap_image.get()) {
        img->color = fight ? lit : dim;
        // Still between fights: the pulse may have stopped half-grown.
        if (!fight) img->transform().set_local_scale(engine::Vec3(1.0f));
    }
    if (auto* label = tap_label.get()) label->color = fight ? lit : dim;
    if (auto* b = bar.get()) b->set_active(fight);
}

void FightCue::update() {
    const bool fight = Kite_Fly::Kite_Patch == 1.0f;
    if (fight == fighting_) return;
    fighting_ = fight;
    show(fight);
    if (fight)
        if (auto* src = cue.get()) src->play();
}

bool BackKeyPause::press(const std::string& name) {
    engine::GameObject* o = world().find(name);
    auto* b = o ? o->get_component<engine::Button>() : nullptr;
    if (!b || !b->interactable) return false;
    b->press();
    b->release(true);
    return true;
}

bool BackKeyPause::pause_level() {
    // Once the level has ended its end screen is up, and an ad over it takes the focus:
    // pausing then would freeze the end sequence under the screen.
    if (PlayArea::IS_Comp_Fail || world().find(resume_button)) return false;
    return press(pause_button);
}

void BackKeyPause::update() {
    if (!world().input().back_key_this_frame()) return;
    // The menu's resume button is only on screen while paused.
    if (!press(resume_button)) pause_level();
}

void BackKeyPause::on_application_focus(bool focused) {
    if (!focused) pause_level();
}

void BackKeyPause::on_application_pause(bool paused) {
    if (paused) pause_level();
}

}  // namespace kite_fly
