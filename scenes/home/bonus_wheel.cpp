/*
 * Builds the home scene's bonus canvas: the daily bonus, the prize wheel, the special reward and
 * the share dialog, plus side buttons on the home panel. Each builder makes its widgets, creates
 * the script that drives them and fills the script's fields with what it made. Button callbacks
 * hold Refs and test them when pressed, so a target that is gone is skipped. build_bonus_wheel
 * runs the builders, then hands the finished wheel to the bonus and both to the home screen, so
 * that linking has to come last.
 */
#include "scenes/home/bonus_wheel.h"

#include <string>

#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/home/fortune_wheel_manager.h"
#include "game/home/home_screen.h"
#include "game/home/special_reward_manager.h"
#include "game/home/welcome_bonus_free.h"
#include "game/shell/dialog_auto_close.h"
#include "game/shell/share_app_rate_more_game.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/names.h"
#include "scenes/home/widgets.h"

namespace home {

namespace {

namespace n = home_names;
using engine::GameObject;
using engine::Vec2;

// The seven-day row: the days already claimed ticked, today's lit while it is due.
class BonusDays : public engine::Behaviour {
public:
    // Refs, not pointers, because update() reads them every frame and a tile may have been
    // destroyed meanwhile.
    struct Day {
        engine::Ref<engine::UiImage> tile;
        engine::Ref<GameObject> tick;
    };
    std::vector<Day> days;
    engine::Color lit, claimed, waiting;

    // Redraws the row from the stored values each time, so a claim shows without anyone telling
    // the row. With INC_VALUE 3 and today still due, days 1 and 2 are ticked, day 3 is lit and 4
    // to 7 wait. Once today is claimed, TICK_VAL decides the ticks and no tile is lit.
    void update() override {
        engine::Prefs& p = world().prefs();
        // Clamped, since a stored number outside 1 to 7 would match no tile, or tick the whole
        // row.
        const int next = std::clamp(p.get_int(keys::INC_VALUE), 1, Welcome_Bonus_FREE::kCycleDays);
        // Today is due while the stored weekday name differs from the current one.
        const bool due = p.get_string(keys::ACCEPT_DAY) != world().device().now().weekday_name();
        // Claimed today: the day just taken (the whole row on day 7) shows its tick.
        const int ticked = due ? next - 1 : std::clamp(p.get_int(keys::TICK_VAL), 0, Welcome_Bonus_FREE::kCycleDays);
        for (std::size_t i = 0; i < days.size(); ++i) {
            const int day = static_cast<int>(i) + 1;
            // The tick test comes first, so a claimed day never shows as lit.
            if (auto* img = days[i].tile.get())
                img->color = day <= ticked ? claimed : (due && day == next ? lit : waiting);
            if (GameObject* tick = days[i].tick.get()) tick->set_active(day <= ticked);
        }
    }
};

engine::AudioSource* source(engine::World& w, GameObject* parent, const char* name, engine::AudioClipPtr clip) {
    auto* s = w.create(name, parent)->add_component<engine::AudioSource>();
    s->clip = std::move(clip);
    return s;
}

// The rect is a 1x1 point, there to place the burst. Nothing starts it here; the script that
// receives the pointer does the playing.
engine::ParticleBurst* coin_burst(engine::World& w, GameObject* parent, Vec2 offset, int count, float speed,
                                  const HomeTuning& t) {
    GameObject* o = w.create("Coin_Particle", parent);
    centred(o, {1, 1}, offset);
    auto* pb = o->add_component<engine::ParticleBurst>();
    pb->count = count;
    pb->speed = speed;
    pb->colors = {t.burst_colors[0], t.burst_colors[1]};
    return pb;
}

// Said plainly when a video is asked for and there is no ad service to give one.
GameObject* no_video_notice(engine::World& w, GameObject* parent, const char* name, Vec2 offset, int font,
                            const HomeTuning& t) {
    GameObject* notice = w.create(name, parent);
    centred(notice, {620, 60}, offset);
    picture(notice, t.white, t.colors.panel);
    label(w, notice, "Words", t.bonus_texts.no_videos, font, {620, 60}, {0, 0}, t.colors.cream);
    notice->add_component<Dialog_Auto_Close>();
    notice->set_active(false);
    return notice;
}

// The video buttons call this after making their request. With a live ad manager it leaves the
// answer to that manager; without one it tells the player why nothing happens.
void show_unless_ads(const engine::Ref<GameObject>& notice) {
    if (AIO_Ads_Manager::instance.get()) return;
    if (GameObject* o = notice.get()) o->set_active(true);
}

// The click sound goes through the home screen, so a button stays silent once that screen is gone.
void click(const engine::Ref<HomeScreen>& screen) {
    if (HomeScreen* s = screen.get()) s->BT_PlaySound();
}

// Returns the script rather than the dialog, because build_bonus_wheel still has to give it the
// wheel. The dialog's root is reached through its DailyReward_Canvas.
Welcome_Bonus_FREE* build_bonus(engine::World& w, GameObject* canvas, const HomeTuning& t) {
    const BonusLayout& l = t.bonus;
    const BonusWheelTexts& x = t.bonus_texts;
    GameObject* panel = dialog(w, canvas, n::kDailyRewardCanvas, l.panel_size, x.bonus_title, t);
    // dialog() hands back the inner panel that takes the contents. The object to show and hide is
    // two levels up, so a change to the dialog's nesting must be matched here and in the other two
    // dialogs.
    GameObject* root = panel->parent()->parent();

    auto* row = w.create("Bonus_Days", panel)->add_component<BonusDays>();
    row->lit = t.colors.gold;
    row->claimed = t.colors.switch_on;
    row->waiting = {1, 1, 1, 0.35f};
    for (int d = 1; d <= Welcome_Bonus_FREE::kCycleDays; ++d) {
        // Day 4 is the middle of the row: day 1 lands at -3 spacings and day 7 at +3. The 4 goes
        // with a cycle of seven days and has to change with it.
        const float xoff = (static_cast<float>(d) - 4.0f) * l.day_spacing;
        const std::string name = n::kBonusDayPrefix + std::to_string(d);
        GameObject* tile = w.create(name, panel);
        centred(tile, l.day_size, {xoff, l.days_y});
        auto* img = picture(tile, skin(t, art::UiImage::WideButton));
        label(w, tile, "Day", x.day_prefix + std::to_string(d), l.day_font, {l.day_size.x, 30},
              {0, -l.day_size.y * 0.5f + 22});
        GameObject* coin = w.create("Coin", tile);
        centred(coin, {44, 44}, {0, 10});
        picture(coin, skin(t, art::UiImage::CoinIcon));
        GameObject* tick = w.create("Tick", tile);
        centred(tick, {60, 60}, {0, 14});
        label(w, tick, "Mark", x.claimed, 52, {60, 60}, {0, 0}, t.colors.white);
        // Pushed in day order, because BonusDays takes index 0 for day 1.
        row->days.push_back({img, tick});
    }

    GameObject* coin = w.create("Bonus_Coin", panel);
    centred(coin, {l.coin_size, l.coin_size}, {-110, l.amount_y});
    picture(coin, skin(t, art::UiImage::CoinIcon));
    engine::Text* amount =
        label(w, panel, n::kRewardValueText, "", l.amount_font, {260, 90}, {40, l.amount_y}, t.colors.gold);
    label(w, panel, "Note", x.bonus_note, 22, {l.panel_size.x - 80, 36}, {0, l.amount_y + 70}, t.colors.cream);

    // The script gets a root object of its own, outside the dialog, so hiding the dialog does not
    // switch the script off with it.
    auto* bonus = w.create(n::kWelcomeBonus)->add_component<Welcome_Bonus_FREE>();
    engine::Ref<Welcome_Bonus_FREE> ref(bonus);
    engine::Button* claim = button(w, panel, n::kClaimButton, x.claim, l.claim_font, l.claim_size, l.claim_offset,
                                   art::UiImage::WideButton, t, [ref] {
                                       if (Welcome_Bonus_FREE* b = ref.get()) b->BT_RewardAccept();
                                   });
    claim->has_hotkey = true;
    claim->hotkey = engine::Key::Enter;
    // The script gets the button's whole object, so it can switch the button off, not just read
    // its clicks.
    bonus->CLIMB_BT = &claim->game_object();
    bonus->Reward_Value_TXT = amount;
    bonus->DailyReward_Canvas = root;
    bonus->Coin_Particle = coin_burst(w, panel, {0, l.amount_y}, l.burst_count, l.burst_speed, t);
    bonus->Collect_audio = source(w, root, "Collect_audio", t.coin_sound);
    return bonus;
}

// Here the script sits on the wheel's own root, unlike the bonus and special reward scripts, so it
// is switched on and off together with the screen. The root is returned hidden, for the home
// panel's button and the bonus to open.
GameObject* build_wheel(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    const engine::Ref<HomeScreen> home(screen);
    const WheelLayout& l = t.wheel;
    const BonusWheelTexts& x = t.bonus_texts;
    GameObject* root = w.create(n::kSpinCanvas, canvas);
    stretched(root);
    picture(root, t.white, {0.10f, 0.03f, 0.16f, 1.0f}, true);  // takes every touch behind it
    auto* wheel = root->add_component<FortuneWheelManager>();

    GameObject* circle = w.create(n::kWheelCircle, root);
    place(circle, l.wheel_center, {l.wheel_size, l.wheel_size});
    picture(circle, t.wheel_face);
    GameObject* pointer = w.create(n::kWheelPointer, root);
    // Sets the pointer across the wheel's top edge, a quarter of its height outside. For example,
    // with the wheel centred at y = 360, 500 in size, and a pointer 80 high, the edge is at 110,
    // the pointer's centre at 130, and it spans 90 to 170.
    place(pointer, {l.wheel_center.x, l.wheel_center.y - l.wheel_size * 0.5f + l.pointer_size.y * 0.25f},
          l.pointer_size);
    picture(pointer, t.wheel_pointer);
    wheel->Circle = circle;

    // Two objects per text: the slot is placed in screen coordinates and anchored to the nearest
    // side, and the named label is centred inside it. The box is 20 higher than the font size, so
    // a font of 40 gets 60.
    auto text_at = [&](const char* name, const std::string& s, int font, float y, engine::Color c) {
        GameObject* slot = w.create("Slot", root);
        place(slot, {l.side_x, y}, {520, static_cast<float>(font) + 20});
        return label(w, slot, name, s, font, {520, static_cast<float>(font) + 20}, {0, 0}, c);
    };
    text_at("Title", x.wheel_title, l.title_font, l.title_y, t.colors.gold);
    wheel->Total_SPIN_Text = text_at(n::kSpinCountText, "", l.spins_font, l.spins_y, t.colors.cream);
    text_at("Last_Win_Caption", x.last_win, l.last_win_font, l.last_win_y - 34, t.colors.cream);
    wheel->CurrentCoinsText = text_at(n::kCurrentCoinsText, "", l.last_win_font + 8, l.last_win_y, t.colors.gold);
    engine::Text* delta = text_at(n::kCoinsDeltaText, "", l.delta_font, l.delta_y, t.colors.gold);
    // Starts switched off, as there is no change in coins to show before a spin.
    delta->game_object().set_active(false);
    wheel->CoinsDeltaText = delta;

    GameObject* coins = w.create("Wheel_Coins", root);
    place(coins, l.coins_center, {220, 56});
    GameObject* icon = w.create("Coin_Icon", coins);
    centred(icon, {44, 44}, {-84, 0});
    picture(icon, skin(t, art::UiImage::CoinIcon));
    engine::Text* total = label(w, coins, "TotalCoin_TXT", "0", l.coins_font, {160, 50}, {24, 0}, t.colors.gold);
    // Left-aligned so a growing total runs away from the icon. The icon ends at -84 + 22 = -62 and
    // the text box starts at 24 - 80 = -56, which leaves a gap of 6.
    total->align = engine::TextAlign::Left;
    wheel->TotalCoin_TXT = total;

    engine::Ref<FortuneWheelManager> ref(wheel);
    GameObject* back_slot = w.create(n::kWheelBack, root);
    place(back_slot, l.back_center, {l.back_size, l.back_size});
    engine::Ref<GameObject> back_ref(back_slot), root_ref(root);
    button(w, back_slot, n::kWheelBackButton, x.back, 40, {l.back_size, l.back_size}, {0, 0}, art::UiImage::RoundButton,
           t, [home, root_ref] {
               click(home);
               if (GameObject* r = root_ref.get()) r->set_active(false);
           });
    // The turn button below hides this slot, and no callback in this builder shows it again. The
    // wheel script holds it here, so it can bring the way out back.
    wheel->Back_Enable = back_slot;

    GameObject* turn_slot = w.create("Turn_Slot", root);
    place(turn_slot, {l.side_x, l.turn_y}, l.turn_size);
    engine::Button* turn = button(w, turn_slot, n::kTurnButton, x.turn, l.turn_font, l.turn_size, {0, 0},
                                  art::UiImage::WideButton, t, [ref, back_ref] {
                                      // One test covers the whole press: without the wheel script
                                      // there is no world to look the sound up in and nothing to
                                      // turn.
                                      FortuneWheelManager* f = ref.get();
                                      if (!f) return;
                                      if (Sound_Manager* s = Sound_Manager::find(f->world())) s->BT_Spin_CLICK_Sound();
                                      // Must run before spinning() is read, so the back button
                                      // goes away just when a spin has really begun. A press that
                                      // starts none leaves it in place.
                                      f->TurnWheel();
                                      // No way out mid-spin: leaving now would lose the prize.
                                      if (GameObject* b = back_ref.get(); b && f->spinning()) b->set_active(false);
                                  });
    turn->has_hotkey = true;
    turn->hotkey = engine::Key::Space;
    wheel->TurnButton = turn;

    // The notice is centred in its parent, so a position in the 1280x720 layout is turned into an
    // offset by taking off half the layout: (900, 600) becomes (260, 240). The coin burst below
    // does the same.
    GameObject* notice = no_video_notice(w, root, n::kWheelNoVideo, {l.notice_center.x - 640, l.notice_center.y - 360},
                                         l.notice_font, t);
    engine::Ref<GameObject> notice_ref(notice);
    GameObject* video_slot = w.create("Video_Slot", root);
    place(video_slot, {l.side_x, l.video_y}, l.video_size);
    wheel->WatchVideo_BT = button(w, video_slot, n::kWheelVideoButton, x.watch_video, l.video_font, l.video_size,
                                  {0, 0}, art::UiImage::WideButton, t, [ref, notice_ref] {
                                      // Ask for the video first, then show the notice if there is
                                      // no ad manager to answer.
                                      if (FortuneWheelManager* f = ref.get()) f->BT_WatchVideo_FreeSpin();
                                      show_unless_ads(notice_ref);
                                  });

    wheel->Coin_Particle = coin_burst(w, root, {l.wheel_center.x - 640, l.wheel_center.y - 360}, 60, 520, t);
    engine::AudioSource* spin = source(w, root, "Spin_Audio", t.spin_sound);
    wheel->Spin_Audio = spin;
    wheel->Spin_Collect_audio = source(w, root, "Spin_Collect_audio", t.coin_sound);
    // Hidden after all the parts are built and wired, so the screen stays closed until a button or
    // script opens it.
    root->set_active(false);
    return root;
}

// Two columns side by side: the plain reward with its take button on the left, the 25x reward with
// its video button on the right. Both amounts start empty and belong to the reward script, which
// also gets the dialog's root so it can open and close it.
GameObject* build_special(engine::World& w, GameObject* canvas, HomeScreen* screen, const HomeTuning& t) {
    const engine::Ref<HomeScreen> home(screen);
    const SpecialLayout& l = t.special;
    const BonusWheelTexts& x = t.bonus_texts;
    GameObject* panel = dialog(w, canvas, n::kSpecialDialog, l.panel_size, x.special_title, t);
    GameObject* root = panel->parent()->parent();
    label(w, panel, "Body", x.special_body, l.body_font, {l.panel_size.x - 60, 50}, {0, -80}, t.colors.cream);

    auto* reward = w.create(n::kSpecialReward)->add_component<Special_Reward_Manager>();
    engine::Ref<Special_Reward_Manager> ref(reward);
    // A quarter of the panel's width either way puts each column in the middle of its half: for a
    // panel 800 wide, at -200 and +200.
    const float col = l.panel_size.x * 0.25f;
    GameObject* coin = w.create("Coin", panel);
    centred(coin, {52, 52}, {-col - 70, l.amounts_y});
    picture(coin, skin(t, art::UiImage::CoinIcon));
    reward->SP_Rwd_TXT =
        label(w, panel, n::kSpecialBaseText, "", l.amount_font, {200, 70}, {-col + 20, l.amounts_y}, t.colors.cream);
    reward->SP_RWD_25X_TXT =
        label(w, panel, n::kSpecial25xText, "", l.amount_font, {300, 70}, {col, l.amounts_y}, t.colors.gold);
    // Sits just under the panel: its centre is 40 below the bottom edge and it is 60 high, so a
    // gap of 10 remains.
    GameObject* notice = no_video_notice(w, panel, n::kSpecialNoVideo, {0, l.panel_size.y * 0.5f + 40}, 24, t);
    engine::Ref<GameObject> notice_ref(notice);
    button(w, panel, n::kSpecialTake, x.take, l.button_font, l.button_size, {-col, l.buttons_y},
           art::UiImage::WideButton, t, [home, ref] {
               click(home);
               if (Special_Reward_Manager* r = ref.get()) r->BT_SP_Dialog_NO_THANKS();
           });
    button(w, panel, n::kSpecialVideo, x.watch_25x, l.button_font, l.button_size, {col, l.buttons_y},
           art::UiImage::WideButton, t, [ref, notice_ref] {
               if (Special_Reward_Manager* r = ref.get()) r->BT_WatchVideo_TO_25xReward();
               show_unless_ads(notice_ref);
           });
    reward->Special_RWD_Dialog = root;
    return root;
}

// On the desktop there is no share sheet: the text is shown here and is on the clipboard.
GameObject* build_share(engine::World& w, GameObject* canvas, GameObject* home_panel, HomeScreen* screen,
                        const HomeTuning& t) {
    const engine::Ref<HomeScreen> home(screen);
    const ShareLayout& l = t.share;
    const BonusWheelTexts& x = t.bonus_texts;
    auto* share = w.create(n::kShareScript)->add_component<ShareApp_Rate_MoreGame>();
    share->Store_Link_Base = t.store_link_base;
    engine::Ref<ShareApp_Rate_MoreGame> ref(share);

    GameObject* panel = dialog(w, canvas, n::kShareDialog, l.dialog_size, x.share_title, t);
    GameObject* root = panel->parent()->parent();
    engine::Text* text =
        label(w, panel, n::kShareText, "", l.text_font, {l.dialog_size.x - 60, 90}, {0, -30}, t.colors.cream);
    label(w, panel, "Copied", x.copied, l.text_font, {l.dialog_size.x - 60, 40}, {0, 40}, t.colors.gold);
    engine::Ref<GameObject> root_ref(root);
    button(w, panel, n::kShareOk, x.ok, 30, {200, 76}, {0, l.dialog_size.y * 0.5f - 60}, art::UiImage::WideButton, t,
           [home, root_ref] {
               click(home);
               if (GameObject* r = root_ref.get()) r->set_active(false);
           });
    engine::Ref<engine::Text> text_ref(text);

    const Vec2 size{l.button_size, l.button_size};
    // These buttons hang on the home panel, not on the bonus canvas, so they show and hide with
    // that panel.
    auto side = [&](const char* name, Vec2 center, const std::string& caption, std::function<void()> f) {
        GameObject* slot = w.create("Side_Slot", home_panel);
        place(slot, center, size);
        button(w, slot, name, caption, l.button_font, size, {0, 0}, art::UiImage::RoundButton, t, std::move(f));
    };
    side(n::kShareButton, l.share_center, x.share, [home, ref, root_ref, text_ref] {
        ShareApp_Rate_MoreGame* s = ref.get();
        if (!s) return;
        click(home);
        // Shares before last_body() is read below, so that the dialog shows the text of this press
        // and not of an earlier one.
        s->BT_shareText_URL();
        // Other platforms stop here and the dialog stays closed.
        if (s->world().device().platform() != engine::Platform::Desktop) return;
        if (engine::Text* tx = text_ref.get()) tx->text = s->last_body();
        if (GameObject* r = root_ref.get()) r->set_active(true);
    });
    // Kept apart from the click sound so that the rate prompt's button can reuse it below; the
    // side button adds the sound itself.
    auto rate = [ref] {
        if (ShareApp_Rate_MoreGame* s = ref.get()) s->BT_RateUS();
    };
    side(n::kRateButton, l.rate_center, x.rate, [home, rate] {
        click(home);
        rate();
    });
    side(n::kMoreGamesButton, l.more_center, x.more, [home, ref] {
        click(home);
        if (ShareApp_Rate_MoreGame* s = ref.get()) s->BT_MoreGame();
    });
    // The rate prompt's "Rate us" opens the same store page.
    if (GameObject* prompt = screen->Rate_Dialog.get()) {
        // Searched by name among the prompt's buttons, and the action is appended, so handlers
        // already on the button still run. Rate_Dialog has to be set before this builder is
        // called; if it is empty, the prompt's button is quietly left without the store page.
        std::vector<engine::Button*> buttons;
        prompt->get_components_in_children(buttons);
        for (engine::Button* b : buttons)
            if (b->game_object().name() == n::kRateNow) b->on_click.push_back(rate);
    }
    return root;
}

}  // namespace

// Expects a live home_panel and a screen whose Rate_Dialog is already set. The share and special
// dialogs need nothing more once built, so their returned roots are dropped.
void build_bonus_wheel(engine::World& w, GameObject* home_panel, HomeScreen* screen, const HomeTuning& t) {
    const engine::Ref<HomeScreen> home(screen);
    GameObject* canvas = w.create(n::kBonusCanvas);
    canvas->add_component<engine::Canvas>()->sort_order = 20;
    stretched(canvas);
    build_share(w, canvas, home_panel, screen, t);
    build_special(w, canvas, screen, t);
    GameObject* wheel = build_wheel(w, canvas, screen, t);
    Welcome_Bonus_FREE* bonus = build_bonus(w, canvas, t);
    // The wheel is built before the bonus gets it, and its alert source is made as a child of the
    // wheel's root.
    bonus->Spin_Canvas = wheel;
    bonus->SpinActive_audio = source(w, wheel, "SpinActive_audio", t.alert_sound);
    // The home screen gets the same two roots the builders made, so hiding one through the screen
    // or through a button acts on one object.
    screen->DailyReward_Canvas = bonus->DailyReward_Canvas;
    screen->Spin_Canvas = wheel;

    // The home panel's way to the wheel, for spins won by video or saved from the bonus.
    const WheelLayout& l = t.wheel;
    GameObject* slot = w.create("Side_Slot", home_panel);
    place(slot, l.open_center, {l.open_size, l.open_size});
    engine::Ref<GameObject> wheel_ref(wheel);
    button(w, slot, n::kOpenWheelButton, t.bonus_texts.open_wheel, l.open_font, {l.open_size, l.open_size}, {0, 0},
           art::UiImage::RoundButton, t, [home, wheel_ref] {
               // Opening the wheel just shows its screen; a spin waits for the turn button or the
               // Space key.
               click(home);
               if (GameObject* o = wheel_ref.get()) o->set_active(true);
           });
}

}  // namespace home
