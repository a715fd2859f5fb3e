/*
 * Builds the two screens that can end a level, the lost one and the completed one, and stores them
 * on the PlayArea. Their buttons lead back to that same PlayArea through handler, and the reward
 * texts are stored there as well, starting at zero. On the completed screen, LevelUpCelebration
 * ties the effects to visibility: enabling it starts the star row and the bursts, and disabling it
 * stops the bursts.
 */
#include <string>

#include "engine/audio/audio.h"
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/screen_widgets.h"

namespace kite_fly {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::Vec2;

// Runs each time the component becomes enabled, so showing the screen again replays the effects.
// Either reference may be empty, and the other effect still plays.
void LevelUpCelebration::on_enable() {
    if (auto* s = stars.get()) s->Play(star_count);
    if (auto* b = bursts.get()) b->Play();
}

// Only the bursts are stopped here; the star row gets no call.
void LevelUpCelebration::on_disable() {
    if (auto* b = bursts.get()) b->Stop();
}

namespace {

// One celebration effect: a burst of paper in festival colours out of a point on the screen.
GameObject* burst(engine::World& w, GameObject* parent, const char* name, Vec2 at, int count, float speed,
                  std::vector<engine::Color> colors) {
    GameObject* o = w.create(name, parent);
    place(o, at, {10, 10});
    auto* b = o->add_component<engine::ParticleBurst>();
    b->count = count;
    b->speed = speed;
    b->lifetime = 1.4f;
    b->colors = std::move(colors);
    // Starts hidden, so creating the burst shows nothing until something activates its object.
    o->set_active(false);
    return o;
}

}  // namespace

void build_game_over_screen(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& a) {
    const ScreensTuning& s = t.screens;
    const Framed f = framed_screen(w, n::kGameOverCanvas, s.sort_order, s.panel_size, "Kite Cut!", s);
    GameObject* p = f.panel;
    // Offsets count from the panel's middle with y growing downwards. `top` is the lower edge of
    // the title band and `bottom` the panel's lower edge. A panel 600 high with a band of 90 gives
    // -210 and 300, which puts the three buttons at 50, 150 and 242.
    const float top = -s.panel_size.y * 0.5f + s.band_height;
    const float bottom = s.panel_size.y * 0.5f;
    label(w, p, "Body", "A rival cut your string.", s.body_font, {s.panel_size.x - 40, 50}, {0, top + 60}, s.cream);
    label(w, p, "Hint", "Tap fast when the strings cross!", s.small_font, {s.panel_size.x - 40, 40}, {0, top + 110},
          s.gold);

    engine::Button* retry = wide_button(w, p, n::kRetryButton, "Try again", s.video_button_size, {0, bottom - 250},
                                        s.button_font, a, handler(level, [](PlayArea& pa) { pa.BT_Restart(); }));
    // Enter does the same as this button, and no other button on this screen has a hotkey.
    retry->has_hotkey = true;
    retry->hotkey = engine::Key::Enter;
    wide_button(w, p, n::kSkipLevelButton, "Skip level  (video)", s.video_button_size, {-0.0f, bottom - 150},
                s.button_font, a, handler(level, [](PlayArea& pa) { pa.BT_WatchVideo_TO_SKIP_LVL(); }));
    wide_button(w, p, n::kGameOverHomeButton, "Home", s.button_size, {0, bottom - 58}, s.button_font, a,
                handler(level, [](PlayArea& pa) { pa.BT_HOME(); }));
    // Stores the whole screen and not just the panel, so switching it takes everything on it
    // along.
    level->GameOver_Can = f.screen;
}

void build_level_complete_screen(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& a) {
    const ScreensTuning& s = t.screens;
    const Framed f = framed_screen(w, n::kLevelUpCanvas, s.sort_order, s.panel_size, "Level Complete!", s);
    GameObject* p = f.panel;
    const float top = -s.panel_size.y * 0.5f + s.band_height;
    const float bottom = s.panel_size.y * 0.5f;

    // The star row: dim stars at rest, each lit in turn with a chime.
    auto* stars = f.screen->add_component<starFxController>();  // beside the celebration that starts it
    stars->First_Delay = s.star_first_delay;
    stars->Star_Delay = s.star_delay;
    GameObject* chime = w.create("Star_Sound", p);
    // One source serves the whole row, so the stars share a single chime.
    auto* chime_src = chime->add_component<engine::AudioSource>();
    chime_src->clip = a.star;
    stars->Star_Sound = chime_src;
    for (int i = 0; i < s.star_count; ++i) {
        // Centres the row on the panel: three stars with a gap of 100 stand at -100, 0 and 100,
        // and the one with index 1 is raised by 14. With an even count the raised star is the one
        // just right of the middle.
        const float x = (static_cast<float>(i) - static_cast<float>(s.star_count - 1) * 0.5f) * s.star_gap;
        const Vec2 at{x, top + 70 - (i == s.star_count / 2 ? 14.0f : 0.0f)};  // the middle one stands higher
        label(w, p, "Star_Dim", "\u2605", static_cast<int>(s.star_size), {s.star_size, s.star_size}, at, s.dim_star);
        // Has the same place and size as the dim star and is created after it, so once active it
        // covers it. The index in the name keeps the lit stars apart.
        engine::Text* lit = label(w, p, (std::string(n::kStarPrefix) + std::to_string(i)).c_str(), "\u2605",
                                  static_cast<int>(s.star_size), {s.star_size, s.star_size}, at, s.gold);
        auto* sparkle = lit->game_object().add_component<engine::ParticleBurst>();
        sparkle->count = 16;
        sparkle->speed = 220.0f;
        sparkle->colors = {s.gold, s.cream};
        // Hides the lit star together with its sparkle, which leaves the dim one showing. The list
        // below is filled from left to right.
        lit->game_object().set_active(false);
        stars->starFX.emplace_back(&lit->game_object());
    }

    engine::Text* earned = label(w, p, n::kEarnedText, "Earned Diamond : 0", s.body_font, {s.panel_size.x - 40, 50},
                                 {0, top + 150}, s.cream);
    level->LVL_EarnCoin_TXT = earned;

    // Video for three times the reward; the amount stands on the button.
    engine::Button* triple =
        wide_button(w, p, n::kTripleRewardButton, "", s.video_button_size, {0, bottom - 230}, s.button_font, a,
                    handler(level, [](PlayArea& pa) { pa.BT_WatchVideo_TO_3xReward(); }));
    // The button has an empty caption because its face holds three parts of its own. The text box
    // is 200 wide around -90 and ends at 10; the coin is 40 wide around 50 and starts at 30.
    GameObject* tb = &triple->game_object();
    label(w, tb, "Watch", "Watch video", s.small_font, {200, 34}, {-90, 0}, s.cream);
    GameObject* coin = w.create("Coin_Icon", tb);
    centred(coin, {40, 40}, {50, 0});
    picture(coin, skin(a, art::UiImage::CoinIcon));
    engine::Text* x3 = label(w, tb, n::kTripleRewardText, "+0", s.button_font, {140, 44}, {135, 0}, s.gold);
    // The amount begins beside the coin however many digits it has.
    x3->align = engine::TextAlign::Left;
    level->Reward_3x_TXT = x3;

    engine::Button* next = wide_button(w, p, n::kNextButton, "Next level", s.button_size, {-140, bottom - 100},
                                       s.button_font, a, handler(level, [](PlayArea& pa) { pa.BT_Next(); }));
    // Enter goes on to the next level here, as it retries on the lost screen.
    next->has_hotkey = true;
    next->hotkey = engine::Key::Enter;
    wide_button(w, p, n::kLevelUpHomeButton, "Home", s.button_size, {140, bottom - 100}, s.button_font, a,
                handler(level, [](PlayArea& pa) { pa.BT_HOME(); }));

    // Bursts over the whole screen, taking turns: confetti left and right, fireworks above.
    auto* fx = f.screen->add_component<vfxController>();
    fx->Swap_Delay = s.burst_swap;
    const std::vector<engine::Color> festive{{1.0f, 0.84f, 0.2f, 1},
                                             {0.95f, 0.3f, 0.45f, 1},
                                             {0.3f, 0.8f, 0.95f, 1},
                                             {0.5f, 0.9f, 0.35f, 1},
                                             {1.0f, 0.55f, 0.15f, 1}};
    // The two confetti bursts mirror each other about x = 640, each 390 away, with the fireworks
    // between them. The list holds them in the order left, fireworks, right.
    fx->vfx.emplace_back(burst(w, f.screen, "Confetti_Left", {250, 260}, 70, 520.0f, festive));
    fx->vfx.emplace_back(burst(w, f.screen, "Fireworks", {640, 120}, 90, 600.0f, festive));
    fx->vfx.emplace_back(burst(w, f.screen, "Confetti_Right", {1030, 260}, 70, 520.0f, festive));
    // Sits on the screen object itself, so showing or hiding the screen is what drives it. The
    // stars and bursts have to exist by now, as it only refers to them.
    auto* party = f.screen->add_component<LevelUpCelebration>();
    party->stars = stars;
    party->bursts = fx;
    party->star_count = s.star_count;
    level->LevelUP_Can = f.screen;
}

}  // namespace kite_fly
