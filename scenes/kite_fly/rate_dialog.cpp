/*
 * Builds two small screens, the rating prompt and the notice that no video is available, and
 * stores each in the level controller's fields. The prompt's buttons close it directly, without
 * going through the controller, while the notice carries its own closing behaviour.
 */
#include "engine/audio/audio.h"
#include "game/shell/dialog_auto_close.h"
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/screen_widgets.h"

namespace kite_fly {

namespace n = kite_fly_names;
using engine::GameObject;

namespace {

// Does nothing if the dialog has already been destroyed.
void close(const engine::Ref<GameObject>& dialog) {
    if (auto* d = dialog.get()) d->set_active(false);
}

}  // namespace

void build_no_video_notice(engine::World& w, PlayArea* level, const ScreensTuning& s) {
    GameObject* screen = w.create(n::kNoVideoNotice);
    screen->add_component<engine::Canvas>()->sort_order = s.notice_sort_order;
    stretched(screen);
    GameObject* band = w.create("Band", screen);
    place(band, s.notice_center, s.notice_size);
    picture(band, nullptr, {0.1f, 0.05f, 0.12f, 0.85f});
    label(w, band, "Text", "Videos are not available right now", s.small_font + 6, s.notice_size, {0, 0}, s.cream);
    screen->add_component<Dialog_Auto_Close>();
    // The notice starts hidden, and is switched off only after its parts and closing behaviour are
    // in place.
    screen->set_active(false);
    level->NoVideo_Notice = screen;
}

void build_rate_dialog(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& a) {
    const ScreensTuning& s = t.screens;
    const Framed f = framed_screen(w, n::kRateDialog, s.dialog_sort_order, s.small_panel_size, "Enjoying the game?", s);
    GameObject* p = f.panel;
    label(w, p, "Body", "Tell others with a rating!", s.body_font - 4, {s.small_panel_size.x - 40, 50}, {0, -10},
          s.cream);
    // Both answers close the prompt; "Rate us" opens the store page once the share-and-rate
    // buttons join the game.
    const engine::Ref<GameObject> dialog(f.screen);
    // The buttons' centres sit 62 above the panel's bottom edge: a 300 high panel gives 88.
    const float y = s.small_panel_size.y * 0.5f - 62;
    wide_button(w, p, n::kRateNowButton, "Rate us", s.button_size, {-135, y}, s.button_font, a,
                [dialog] { close(dialog); });
    wide_button(w, p, n::kRateLaterButton, "Later", s.button_size, {135, y}, s.button_font, a,
                [dialog] { close(dialog); });
    level->Rate_Dialog = f.screen;
}

}  // namespace kite_fly
