/*
 * Builds the pause menu on a framed screen and connects it to the level controller. The volume
 * slider, the two vibration faces and the screen itself are stored in the controller's fields,
 * while the slider and buttons call back into its methods. Those callbacks hold a Ref and do
 * nothing once the controller is gone.
 */
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/screen_widgets.h"

namespace kite_fly {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::Vec2;

void build_pause_menu(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& a) {
    const ScreensTuning& s = t.screens;
    const Framed f = framed_screen(w, n::kPauseCanvas, s.sort_order, s.panel_size, "Paused", s);
    GameObject* p = f.panel;
    // Offsets count from the panel's centre and grow downwards, so this is the lower edge of the
    // title band. A 600 high panel with an 80 band gives -220, and the volume row then sits at
    // -160.
    const float top = -s.panel_size.y * 0.5f + s.band_height;

    // Volume, as on the home screen's settings.
    label(w, p, "Volume_Label", "Volume", s.small_font, {160, 40}, {-200, top + 60}, s.cream);
    GameObject* slider_obj = w.create(n::kVolumeSlider, p);
    centred(slider_obj, s.slider_size, {60, top + 60});
    auto* slider =
        widgets::skinned_slider(w, slider_obj, a.ui_images, s.slider_size, s.slider_size.y * 1.5f, "Fill", "Handle");
    slider->min_value = 0.0f;
    slider->max_value = 1.0f;
    engine::Ref<PlayArea> ref(level);
    // The new value is not passed on, as Sound_Volume takes no argument.
    slider->on_value_changed.push_back([ref](float) {
        if (auto* pa = ref.get()) pa->Sound_Volume();
    });
    level->Volume_Slider = slider;

    // Vibration: one switch, its face showing the setting.
    label(w, p, "Vibration_Label", "Vibration", s.small_font, {160, 40}, {-200, top + 140}, s.cream);
    GameObject* sw = w.create(n::kVibrationButton, p);
    // Half the width is added so that the switch's left edge stays at -60 whatever its size.
    centred(sw, s.toggle_size, {-60 + s.toggle_size.x * 0.5f, top + 140});
    // The switch's own picture is almost clear; the two faces laid over it give the visible colour
    // and word.
    picture(sw, nullptr, {0, 0, 0, 0.01f}, true);
    sw->add_component<engine::Button>()->on_click.push_back(
        handler(level, [](PlayArea& pa) { pa.Vibration_On_OFF(); }));
    GameObject* on = w.create(n::kVibrateOn, sw);
    stretched(on);
    picture(on, nullptr, s.toggle_on);
    label(w, on, "Label", "ON", s.button_font, s.toggle_size);
    GameObject* off = w.create(n::kVibrateOff, sw);
    stretched(off);
    picture(off, nullptr, s.toggle_off);
    label(w, off, "Label", "OFF", s.button_font, s.toggle_size);
    level->Vibrate_ON = on;
    level->Vibrate_Off = off;

    // Go on, start over, or leave.
    const float y = s.panel_size.y * 0.5f;
    engine::Button* resume = wide_button(w, p, n::kResumeButton, "Resume", s.video_button_size, {0, y - 230},
                                         s.button_font, a, handler(level, [](PlayArea& pa) { pa.BT_Resume(); }));
    resume->has_hotkey = true;
    resume->hotkey = engine::Key::Enter;
    wide_button(w, p, n::kPauseRestartButton, "Restart", s.button_size, {-140, y - 110}, s.button_font, a,
                handler(level, [](PlayArea& pa) { pa.BT_Restart(); }));
    wide_button(w, p, n::kPauseHomeButton, "Home", s.button_size, {140, y - 110}, s.button_font, a,
                handler(level, [](PlayArea& pa) { pa.BT_HOME(); }));
    level->Pause_Can = f.screen;
}

}  // namespace kite_fly
