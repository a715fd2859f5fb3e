/*
 * Builds the four home dialogs from the layout and texts in the tuning and connects them to the
 * HomeScreen. Each builder gets an inner panel from dialog(), fills it, and returns the object two
 * levels above, which is the one switched on and off. Buttons that end a dialog share closing():
 * click sound, hide, then the answer's own action. Settings also stores its slider, switch looks
 * and coin label on the screen, so the screen can reach them later. Handlers hold engine::Ref
 * handles and look them up at each click.
 */
#include "scenes/home/dialogs.h"

#include <functional>
#include <string>
#include <utility>

#include "game/home/home_screen.h"
#include "scenes/home/names.h"
#include "scenes/home/widgets.h"

namespace home {

namespace {

namespace n = home_names;
using engine::GameObject;
using engine::Vec2;

// Closes the dialog `root` with the screen's click, then runs `then` on the screen.
template <class F>
std::function<void()> closing(HomeScreen* screen, GameObject* root, F then) {
    // Handles instead of pointers, looked up at the click: without the screen nothing happens,
    // while a missing dialog skips only the hiding.
    engine::Ref<HomeScreen> ref(screen);
    engine::Ref<GameObject> dialog(root);
    return [ref, dialog, then] {
        HomeScreen* s = ref.get();
        if (!s) return;
        s->BT_PlaySound();
        // Hiding comes before `then`, so `then` finds the dialog closed; in the other order, a
        // dialog that `then` opened again would be hidden at once.
        if (GameObject* d = dialog.get()) d->set_active(false);
        then(*s);
    };
}

// The small pictures of the info dialog, drawn from the same skin as the gameplay controls.
void info_picture(engine::World& w, GameObject* slot, InfoRow::Picture p, const HomeTuning& t) {
    // Every part is sized as a fraction of the slot's side, so the pictures keep their proportions
    // when info_picture changes.
    const float s = t.dialogs.info_picture;
    using P = InfoRow::Picture;
    switch (p) {
        // Both show the same round button, so only the caption tells them apart.
        case P::Khech:
        case P::Dhil:
            picture(slot, skin(t, art::UiImage::RoundButton));
            label(w, slot, "Caption", p == P::Khech ? "Khech" : "Dhil", 18, {s, 24});
            break;
        case P::Slider: {
            GameObject* track = w.create("Track", slot);
            centred(track, {s * 1.2f, s * 0.26f});
            picture(track, skin(t, art::UiImage::SliderTrack));
            GameObject* fill = w.create("Fill", slot);
            // The fill shares the track's left end and stops under the handle. With s = 100 the
            // track runs from -60 to 60, the fill from -60 to 10, and the handle is centred on 10;
            // change one of these factors and the others must follow.
            centred(fill, {s * 0.7f, s * 0.26f}, {-s * 0.25f, 0});
            picture(fill, skin(t, art::UiImage::SliderFill));
            GameObject* handle = w.create("Handle", slot);
            centred(handle, {s * 0.5f, s * 0.5f}, {s * 0.1f, 0});
            picture(handle, skin(t, art::UiImage::SliderHandle));
            break;
        }
        case P::Joystick: {
            picture(slot, skin(t, art::UiImage::JoystickBase));
            GameObject* knob = w.create("Knob", slot);
            // Off centre to the right and up (y grows downwards), so the stick looks pushed.
            centred(knob, {s * 0.5f, s * 0.5f}, {s * 0.12f, -s * 0.12f});
            picture(knob, skin(t, art::UiImage::JoystickKnob));
            break;
        }
        case P::Tap: picture(slot, skin(t, art::UiImage::TapIcon)); break;
    }
}

GameObject* build_info(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    const DialogLayout& d = t.dialogs;
    GameObject* panel = dialog(w, canvas, n::kInfoDialog, d.info_size, t.texts.info_title, t);
    // The panel lies two levels below the object that opens and closes. If the nesting made by
    // dialog() changes, this step must change here, in build_settings and in build_question.
    GameObject* root = panel->parent()->parent();
    // Positions count from the panel's centre, so minus half the height is its top edge, and 100
    // is kept free above the first row. A panel 600 high with rows of 90 puts the first row at
    // -155 and the next at -65. The panel does not grow with the rows, so info_size must leave
    // room for them and the button.
    const float top = -d.info_size.y * 0.5f + 100 + d.info_row_height * 0.5f;
    const float left = -d.info_size.x * 0.5f + 40;
    for (std::size_t i = 0; i < t.texts.info_rows.size(); ++i) {
        const InfoRow& row = t.texts.info_rows[i];
        const float y = top + static_cast<float>(i) * d.info_row_height;
        GameObject* slot = w.create("Info_Picture", panel);
        centred(slot, {d.info_picture, d.info_picture}, {left + d.info_picture * 0.5f + 10, y});
        info_picture(w, slot, row.picture, t);
        const float text_x = left + d.info_picture + 40;
        // The words fill the space from text_x to 30 short of the right edge. A panel 800 wide
        // with pictures of 80 gives left -360, text_x -240 and a width of 610; the label is placed
        // by its centre, 65, so it ends at 370.
        const float text_w = d.info_size.x * 0.5f - 30 - text_x;
        engine::Text* words = label(w, panel, "Info_Words", row.words, d.info_font, {text_w, d.info_row_height},
                                    {text_x + text_w * 0.5f, y}, t.colors.cream);
        words->align = engine::TextAlign::Left;
    }
    engine::Button* ok =
        button(w, panel, n::kInfoOk, t.texts.info_ok, d.button_font, {d.button_size.x + 60, d.button_size.y},
               {0, d.info_size.y * 0.5f - 60}, art::UiImage::WideButton, t,
               closing(screen, root, [](HomeScreen& s) { s.Tutorial_OK(); }));
    // Enter presses OK as well; the home panel's Play button claims the same key.
    ok->has_hotkey = true;
    ok->hotkey = engine::Key::Enter;
    return root;
}

GameObject* build_settings(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    const DialogLayout& d = t.dialogs;
    GameObject* panel = dialog(w, canvas, n::kSettingDialog, d.settings_size, t.texts.settings_title, t);
    GameObject* root = panel->parent()->parent();
    const float col_label = -d.settings_size.x * 0.5f + 120;
    const float col_control = 90;

    // Volume.
    label(w, panel, "Volume_Caption", t.texts.volume, d.body_font, {200, 50}, {col_label, -60}, t.colors.cream);
    GameObject* slider_obj = w.create(n::kVolumeSlider, panel);
    centred(slider_obj, d.slider_size, {col_control, -60});
    auto* slider = widgets::skinned_slider(w, slider_obj, t.ui_images, d.slider_size, d.slider_handle, "Volume_Fill",
                                           "Volume_Handle");
    slider->min_value = 0.0f;
    slider->max_value = 1.0f;
    engine::Ref<HomeScreen> ref(screen);
    // The new value is not passed on, since Sound_Volume() takes no argument; the screen has the
    // slider itself through Volume_Slider, set just below.
    slider->on_value_changed.push_back([ref](float) {
        if (HomeScreen* s = ref.get()) s->Sound_Volume();
    });
    screen->Volume_Slider = slider;

    // Vibration: one switch, its two looks as children.
    label(w, panel, "Vibration_Caption", t.texts.vibration, d.body_font, {200, 50}, {col_label, 40}, t.colors.cream);
    GameObject* sw = w.create(n::kVibrationSwitch, panel);
    centred(sw, d.switch_size, {col_control, 40});
    // Drawn with zero alpha: this object carries the button, and the two children on it give the
    // visible look.
    picture(sw, t.white, {0, 0, 0, 0}, true);
    auto* toggle = sw->add_component<engine::Button>();
    toggle->on_click.push_back([ref] {
        if (HomeScreen* s = ref.get()) {
            s->BT_PlaySound();
            s->Vibration_On_OFF();
        }
    });
    GameObject* on = w.create(n::kVibrateOn, sw);
    stretched(on);
    picture(on, t.white, t.colors.switch_on);
    label(w, on, "Label", t.texts.on, d.button_font, d.switch_size);
    GameObject* off = w.create(n::kVibrateOff, sw);
    stretched(off);
    picture(off, t.white, t.colors.switch_off);
    label(w, off, "Label", t.texts.off, d.button_font, d.switch_size);
    // Neither look is hidden here, though both fill the same area; showing the right one is left
    // to the screen.
    screen->Vibrate_ON = on;
    screen->Vibrate_Off = off;

    // The coin total shows here too.
    GameObject* coin = w.create("Coin_Icon", panel);
    centred(coin, {40, 40}, {d.settings_size.x * 0.5f - 150, -d.settings_size.y * 0.5f + 50});
    picture(coin, skin(t, art::UiImage::CoinIcon));
    engine::Text* coins = label(w, panel, n::kSettingCoinText, "0", 28, {100, 40},
                                {d.settings_size.x * 0.5f - 70, -d.settings_size.y * 0.5f + 50}, t.colors.gold);
    coins->align = engine::TextAlign::Left;
    screen->TotalCoin_TXT2 = coins;

    // Nothing is left to apply on Done, because the slider and the switch act as they are used, so
    // the action is empty and the button only closes.
    button(w, panel, n::kSettingDone, t.texts.done, d.button_font, d.button_size, {0, d.settings_size.y * 0.5f - 60},
           art::UiImage::WideButton, t, closing(screen, root, [](HomeScreen&) {}));
    return root;
}

// Needed only during the call to build_question. The caption is a reference and must outlive that
// call, as the tuning's texts do; `then` is copied by closing(), so the click handler does not
// depend on this object.
struct Answer {
    const char* name;
    const std::string& caption;
    std::function<void(HomeScreen&)> then;  // after the dialog has closed
};

// A question with two answers, each closing the dialog: quit and rate.
GameObject* build_question(engine::World& w, GameObject* canvas, HomeScreen* screen, const char* name,
                           const std::string& title, const std::string& body, const Answer& left, const Answer& right,
                           const HomeTuning& t) {
    const DialogLayout& d = t.dialogs;
    GameObject* panel = dialog(w, canvas, name, d.small_size, title, t);
    GameObject* root = panel->parent()->parent();
    label(w, panel, "Body", body, d.body_font, {d.small_size.x - 60, 80}, {0, -10}, t.colors.cream);
    const float y = d.small_size.y * 0.5f - 60;
    // Pointers keep the pairs from copying the answers. The centres are 260 apart, so a
    // button_size wider than that would make the two buttons overlap.
    for (const auto& [a, x] : {std::pair{&left, -130.0f}, std::pair{&right, 130.0f}})
        button(w, panel, a->name, a->caption, d.button_font, d.button_size, {x, y}, art::UiImage::WideButton, t,
               closing(screen, root, a->then));
    return root;
}

GameObject* build_quit(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    // BT_Quit() runs once the dialog is already hidden; "no" needs no action beyond the closing.
    return build_question(w, canvas, screen, n::kQuitDialog, t.texts.quit_title, t.texts.quit_body,
                          {n::kQuitYes, t.texts.yes, [](HomeScreen& s) { s.BT_Quit(); }},
                          {n::kQuitNo, t.texts.no, [](HomeScreen&) {}}, t);
}

GameObject* build_rate(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    // The store page opens from "Rate us" once the share-and-rate buttons join the game.
    return build_question(w, canvas, screen, n::kRateDialog, t.texts.rate_title, t.texts.rate_body,
                          {n::kRateNow, t.texts.rate_now, [](HomeScreen&) {}},
                          {n::kRateLater, t.texts.later, [](HomeScreen&) {}}, t);
}

}  // namespace

// The roots are only returned: build_home stores them on the screen and gives them to the side
// buttons that open three of them.
Dialogs build_dialogs(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    Dialogs d;
    d.info = build_info(w, canvas, screen, t);
    d.settings = build_settings(w, canvas, screen, t);
    d.quit = build_quit(w, canvas, screen, t);
    d.rate = build_rate(w, canvas, screen, t);
    return d;
}

}  // namespace home
