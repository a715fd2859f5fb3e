#include "scenes/kite_fly/hud.h"

#include <cmath>
#include <string>

#include "art/sounds.h"
#include "art/ui_skin.h"
#include "game/shell/dialog_auto_close.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/screen_widgets.h"

namespace kite_fly {

namespace {

using engine::GameObject;
using engine::Vec2;

engine::Button* round_button(engine::World& w, GameObject* canvas, const char* name, const char* caption, Vec2 center,
                             const HudTuning& h, const KiteFlyArt& a) {
    const float size = h.big_button_size;
    GameObject* o = w.create(name, canvas);
    place(o, center, {size, size});
    picture(o, skin(a, art::UiImage::RoundButton), {1, 1, 1, 1}, true);
    auto* b = o->add_component<engine::Button>();
    label(w, o, "Label", caption, h.button_caption_font, {size, size * h.button_caption_height}, {0, 0},
          h.caption_color);
    return b;
}

}  // namespace

std::string wanted_length_label(float metres) {
    return "String " + std::to_string(static_cast<long long>(std::lround(metres))) + "<size=18> mtr</size>";
}

Hud build_hud(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& a) {
    namespace n = kite_fly_names;
    const HudTuning& h = t.hud;
    Hud hud;

    GameObject* canvas = w.create(n::kCanvas);
    canvas->add_component<engine::Canvas>()->sort_order = 0;
    canvas->add_component<engine::RectTransform>()->stretch = true;
    hud.canvas = canvas;

    // Steering stick; its arrow turns to whatever the axes say, and the kite reads that angle.
    GameObject* stick = w.create(n::kJoystick, canvas);
    place(stick, h.joystick_center, {h.joystick_size, h.joystick_size});
    picture(stick, skin(a, art::UiImage::JoystickBase), {1, 1, 1, 1}, true);
    auto* joy = stick->add_component<engine::VirtualJoystick>();
    joy->radius = h.joystick_radius;
    GameObject* knob = w.create("Joystick_Knob", stick);
    auto* knob_rt = centred(knob, {h.knob_size, h.knob_size});
    picture(knob, skin(a, art::UiImage::JoystickKnob), {1, 1, 1, 1}, true);
    GameObject* arrow = w.create(n::kJoystickIndicator, knob);
    centred(arrow, {h.arrow_size, h.arrow_size});
    picture(arrow, skin(a, art::UiImage::JoystickArrow));
    joy->knob = knob_rt;
    joy->direction_indicator = arrow;
    hud.joystick = joy;
    hud.joystick_indicator = arrow;

    hud.khech = round_button(w, canvas, n::kKhechButton, "Khech", h.khech_center, h, a);
    hud.dhil = round_button(w, canvas, n::kDhilButton, "Dhil", h.dhil_center, h, a);

    // String length: the track is the slider itself, the fill and handle follow its value.
    GameObject* slider_obj = w.create(n::kSlider, canvas);
    place(slider_obj, h.slider_center, h.slider_size);
    auto* slider = widgets::skinned_slider(w, slider_obj, a.ui_images, h.slider_size, h.slider_handle_size,
                                           "Slider_Fill", "Slider_Handle");
    slider->min_value = t.slider.min_metres;
    slider->max_value = t.slider.max_metres;
    slider->set_value(t.slider.start_metres);
    // Without a pointer the string length is held on Q (shorter) and E (longer), or the pad's
    // shoulders: the slider is what holds a length, a button press lasts a frame.
    slider->has_keys = true;
    slider->decrease_key = engine::Key::Q;
    slider->increase_key = engine::Key::E;
    slider->key_speed = t.slider.key_metres_per_second;
    hud.slider = slider;
    hud.slider_label = label(w, slider_obj, "Slider_Label", wanted_length_label(slider->value()), h.slider_caption_font,
                             {h.slider_size.x, h.slider_caption_height},
                             {0, -h.slider_size.y * 0.5f - h.slider_caption_gap}, h.caption_color);
    engine::Ref<engine::Text> slider_label = hud.slider_label;
    slider->on_value_changed.push_back([slider_label](float v) {
        if (auto* txt = slider_label.get()) txt->text = wanted_length_label(v);
    });

    // Distance read-out; the kite writes "<m><size=20>mtr</size>" into it every frame.
    GameObject* dist = w.create(n::kDistanceText, canvas);
    place(dist, h.distance_center, h.distance_size);
    hud.distance = widgets::words(dist, "0<size=20>mtr</size>", h.distance_font, {1, 1, 1, 1});

    // Tap button: pulses while a string fight runs; Space taps it too.
    GameObject* tap = w.create(n::kTapButton, canvas);
    place(tap, h.tap_center, {h.tap_size, h.tap_size});
    picture(tap, skin(a, art::UiImage::TapIcon), {1, 1, 1, 1}, true);
    auto* tap_button = tap->add_component<engine::Button>();
    tap_button->has_hotkey = true;
    tap_button->hotkey = engine::Key::Space;
    auto* pulse = tap->add_component<Scale_Animation>();
    pulse->set_enabled(false);  // at rest until the first fight
    engine::Text* tap_label = label(w, tap, "Label", "TAP!", h.tap_caption_font, {h.tap_size, h.tap_caption_height},
                                    {0, h.tap_size * 0.5f - h.tap_caption_inset}, h.caption_color);
    hud.tap = tap_button;
    hud.tap_pulse = pulse;

    GameObject* bar = w.create("Patch_Bar", canvas);
    place(bar, h.tap_bar_center, h.tap_bar_size);
    picture(bar, skin(a, art::UiImage::BarFrame));
    GameObject* bar_fill = w.create(n::kTapFillBar, bar);
    auto* bar_fill_rt = bar_fill->add_component<engine::RectTransform>();
    bar_fill_rt->stretch = true;
    auto* fill_img = picture(bar_fill, skin(a, art::UiImage::BarFill));
    fill_img->fill_method = engine::FillMethod::Horizontal;
    fill_img->fill_amount = 0.0f;
    hud.tap_fill = fill_img;

    // The tap button sleeps between fights; a fight's start lights it, shows the bar and rings.
    auto* cue = canvas->add_component<FightCue>();
    cue->tap_image = tap->get_component<engine::UiImage>();
    cue->tap_label = tap_label;
    cue->bar = bar;
    cue->dim = h.tap_dim;
    auto* cue_sound = tap->add_component<engine::AudioSource>();
    cue_sound->clip = art::sound(art::SoundId::Alert);
    cue_sound->volume = h.fight_cue_volume;
    cue->cue = cue_sound;
    hud.fight_cue = cue;

    // Held Khech and Dhil walk the wanted length; Escape and a lost window pause the level.
    auto* lengths = canvas->add_component<LengthButtons>();
    lengths->khech = hud.khech;
    lengths->dhil = hud.dhil;
    lengths->slider = slider;
    lengths->metres_per_second = t.slider.key_metres_per_second;
    lengths->pressed_tint = h.pressed_tint;
    lengths->pressed_scale = h.pressed_scale;
    hud.length_buttons = lengths;
    canvas->add_component<BackKeyPause>();

    // Coin pop-up for a cut rival: shown by the level controller, hides itself shortly after.
    GameObject* popup = w.create(n::kCoinPopup, canvas);
    place(popup, h.coin_popup_center, h.coin_popup_size);
    auto* popup_txt = widgets::words(popup, "", h.coin_popup_font, h.coin_color);
    popup->add_component<Dialog_Auto_Close>();
    GameObject* coin = w.create("Coin_Icon", popup);
    centred(coin, {h.coin_icon_size, h.coin_icon_size}, h.coin_icon_offset);
    picture(coin, skin(a, art::UiImage::CoinIcon));
    popup->set_active(false);
    hud.coin_popup = popup_txt;

    return hud;
}

}  // namespace kite_fly
