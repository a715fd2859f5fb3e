/*
 * Runs one level from scene load to end screen. start() applies the stored settings and clears the
 * static flags, then update() fills the target bar from Cut_Kites and watches for a loss, a
 * completion flag or a full bar. The first of these to pass the IS_Comp_Fail latch starts one
 * delayed ending routine, which shows its canvas and later asks for an interstitial; a completion
 * also pays coins and moves the stored level on. Levels are never advanced in place: the buttons
 * load the Loading or Home scene, so progress travels through the prefs.
 */
#include "game/level/playarea.h"

#include <algorithm>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/shell/one_shot_sound.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/scenes.h"
#include "game/state/stored_math.h"
#include "game/state/vibration_switch.h"

engine::Ref<PlayArea> PlayArea::instance;
// A float, so part values can fill the bar, while the payout counts whole kites only: 4.5 fills as
// 4.5 but pays for 4.
float PlayArea::Cut_Kites = 0.0f;
int PlayArea::IS_Gameover = 0;
int PlayArea::IS_LVLComplete = 0;
// The latch of the level's ending: set by whichever ending starts first and cleared only in
// start(), so a second ending cannot follow.
bool PlayArea::IS_Comp_Fail = false;

namespace {

constexpr double kEndScreenDelay = 2.0;     // seconds of game time before the end screen
constexpr double kInterstitialDelay = 1.0;  // and after it, before the interstitial
constexpr double kCoinCreditDelay = 0.9;
constexpr int kRewardPerRivalMin = 30;
constexpr int kRewardPerRivalMax = 44;
constexpr int kRateEvery = 2;           // "CHK_RATEUS" at this arms the prompt on the next completion
constexpr int kSpecialRewardAfter = 3;  // level ends
constexpr float kMusicUnderEndSound = 0.05f;
constexpr float kListenerShare = 0.5f;  // the listener plays at the stored volume x this
constexpr engine::Color kClearDayLight{1, 1, 1, 1};
constexpr engine::Color kDimLight{0.5f, 0.5f, 0.5f, 1};

AIO_Ads_Manager* facade() { return AIO_Ads_Manager::instance.get(); }
GameAnalytics_INIT_Script* reporter() { return GameAnalytics_INIT_Script::instance.get(); }

void set_active(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* obj = o.get()) obj->set_active(on);
}

// A designer list read at a stored number: outside the list the nearest entry is used.
template <class T>
const T* nearest_entry(const std::vector<T>& list, int index) {
    // Null means an empty list, so callers must test the result before reading it.
    if (list.empty()) return nullptr;
    return &list[static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

}  // namespace

void PlayArea::awake() { registration::scene_singleton(this); }

// Level n reads entry n - 1, and levels past the end keep the last target: with 10 entries, level
// 25 asks for index 24 and gets index 9. An empty list gives 0.
float PlayArea::level_target(const std::vector<float>& targets, int level) {
    const float* t = nearest_entry(targets, std::max(level, 1) - 1);  // no wrap below level 1
    return t ? *t : 0.0f;
}

void PlayArea::start() {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // 1
    w.set_time_scale(1.0f);
    // 2. The loading screen's banner and rectangle go.
    if (auto* max = ADS_AppLovin_Manager::instance.get()) max->AppLovin_Banner_Hide();

    // 3. Sky and light of the chosen weather.
    const int weather = prefs.get_int(keys::SelectedWeather);
    if (const auto* sky = nearest_entry(All_Sky, std::max(weather, 1) - 1)) w.render_settings().skybox = *sky;
    // Only weather 1 gets full light; any other stored number, including an unset 0, is dim, even
    // though 0 shares the first sky with weather 1.
    w.render_settings().ambient_light = weather == 1 ? kClearDayLight : kDimLight;

    // 4. Gameplay music, whatever "MUSIC" holds.
    if (auto* music = Gameplay_Audio.get(); music && !All_GameplayBG.empty()) {
        const int last = static_cast<int>(All_GameplayBG.size()) - 1;
        music->clip = All_GameplayBG[static_cast<std::size_t>(w.random().range_int(0, last))];
        music->play();
    }

    // 5. The flags outlive the scene that set them; every level starts with them clear.
    Cut_Kites = 0.0f;
    IS_Gameover = 0;
    IS_LVLComplete = 0;
    IS_Comp_Fail = false;

    // 6-8
    LVL_NO = prefs.get_int(keys::M_LEVEL_NO);
    if (auto* t = Current_Level_TXT.get()) t->text = "LEVEL - " + std::to_string(LVL_NO);
    const float volume = prefs.get_float(keys::Set_Volume_Value);
    w.audio().listener_volume = volume * kListenerShare;
    if (auto* s = Volume_Slider.get()) s->set_value(volume);
    show_vibration(prefs.get_int(keys::GAME_VIBRATION) != 0);

    // 9-10
    if (auto* ads = facade()) ads->AIO_Show_Banner();
    if (auto* a = reporter()) a->LEVEL_START_Count(LVL_NO);
}

void PlayArea::update() {
    engine::Prefs& prefs = world().prefs();
    // 1-3; the store is read again only once it has been written since: nothing else sets
    // the level or the coin label.
    auto* coins = TotalCoin_TXT.get();
    // Three things make the cached values stale: another store, a new revision of the same store,
    // or a different label object that has not been written yet.
    if (&prefs != read_from_ || prefs.revision() != read_at_ || coins != coins_shown_on_) {
        LVL_NO = prefs.get_int(keys::M_LEVEL_NO);
        if (coins) coins->text = std::to_string(prefs.get_int(keys::M_TOTAL_COINS));
        read_from_ = &prefs;
        read_at_ = prefs.revision();
        coins_shown_on_ = coins;
    }
    auto* bar = Target_FillBar.get();
    // The fill is the share of the level's target, so 3 cut of 12 gives 0.25, and cuts beyond the
    // target stay at 1. Without targets the fill is left as it is.
    if (bar && !LVL_Kite_Target.empty())
        bar->fill_amount = std::clamp(Cut_Kites / level_target(LVL_Kite_Target, LVL_NO), 0.0f, 1.0f);

    // 4-6: the first check that finds the guard open wins, so a loss seen in the same frame
    // as a full bar is a game over.
    if (IS_Gameover == 1 && !IS_Comp_Fail) {
        // Set before the routine starts, because the flag stays at 1 and the next frame would
        // otherwise start another ending during the two-second wait.
        IS_Comp_Fail = true;
        start_routine(Delay_GameOver());
    }
    if (IS_LVLComplete == 1 && !IS_Comp_Fail) {
        IS_Comp_Fail = true;
        start_routine(Delay_LevelComplete());
    }
    // Completion raises the stored level, so the bar is then measured against the next level's
    // target; the latch keeps that from counting as another win.
    if (bar && bar->fill_amount >= 1.0f && !IS_Comp_Fail) {
        IS_Comp_Fail = true;
        start_routine(Delay_LevelComplete());
    }
}

void PlayArea::Give_MONEY_Increase(int amount) {
    if (auto* t = Money_GET_Animation_TXT.get()) {
        t->text = "+" + std::to_string(amount);
        t->game_object().set_active(true);
    }
    start_routine(Wait_For_Coin_INC(amount));
}

engine::Routine PlayArea::Wait_For_Coin_INC(int amount) {
    co_await engine::wait_seconds(kCoinCreditDelay);
    stored::add_to(world().prefs(), keys::M_TOTAL_COINS, amount);
}

// The stored level is left alone, so a restart after a loss plays the same one again.
engine::Routine PlayArea::Delay_GameOver() {
    co_await engine::wait_seconds(kEndScreenDelay);
    Check_Special_Reward_Dialog();
    if (auto* a = reporter()) a->LEVEL_FAIL_Count(LVL_NO);
    set_active(GameOver_Can, true);
    GameOver_Sound();
    co_await engine::wait_seconds(kInterstitialDelay);
    if (auto* ads = facade()) ads->AIO_Show_INS();
}

engine::Routine PlayArea::Delay_LevelComplete() {
    co_await engine::wait_seconds(kEndScreenDelay);
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // 2-6
    Check_Special_Reward_Dialog();
    // Drawn once per completion and shared by all rivals: a draw of 40 with 5 cut earns 200, and
    // the triple label shows +600.
    const int r = w.random().range_int(kRewardPerRivalMin, kRewardPerRivalMax);
    const int cut = static_cast<int>(Cut_Kites);  // fraction dropped
    LVL_RWD = stored::mul(r, cut);
    if (auto* t = LVL_EarnCoin_TXT.get()) t->text = "Earned Diamond : " + std::to_string(LVL_RWD);
    if (auto* t = Reward_3x_TXT.get()) t->text = "+" + std::to_string(stored::mul(LVL_RWD, 3));
    // Paid here without waiting for a button, so leaving by any exit keeps the coins.
    stored::add_to(prefs, keys::M_TOTAL_COINS, LVL_RWD);
    // 7-10: the level just completed is reported, then the number moves on before the
    // screen's buttons can be pressed.
    if (auto* a = reporter()) a->LEVEL_Comp_Count(LVL_NO, cut);
    set_active(LevelUP_Can, true);
    LVL_UP_Sound();
    stored::add_to(prefs, keys::M_LEVEL_NO, 1);
    // 11. Every third completion arms the rate prompt.
    if (prefs.get_int(keys::CHK_RATEUS) >= kRateEvery) {
        prefs.set_int(keys::CHK_RATEUS, 0);
        prefs.set_int(keys::RateDialog_Open, 1);
    } else {
        stored::add_to(prefs, keys::CHK_RATEUS, 1);
    }
    // 12-13
    co_await engine::wait_seconds(kInterstitialDelay);
    if (auto* ads = facade()) ads->AIO_Show_INS();
}

// Wins and losses both count. The counter is not reset here but when the home screen takes up the
// offer, so a fourth or fifth level end simply raises the same flag again.
void PlayArea::Check_Special_Reward_Dialog() {
    engine::Prefs& prefs = world().prefs();
    if (stored::add_to(prefs, keys::Check_LVL_COMP_FAIL_COUNT, 1) >= kSpecialRewardAfter)
        prefs.set_int(keys::OPEN_SP_REWARD_DIALOG, 1);
}

void PlayArea::GameOver_Sound() {
    // While another one-shot object exists this sound is skipped, and the music then keeps its
    // volume too.
    if (!Gameover_audio || world().find(one_shot::kObjectName)) return;
    one_shot::play(world(), Gameover_audio);
    if (auto* m = Gameplay_Audio.get()) m->volume = kMusicUnderEndSound;
}

void PlayArea::LVL_UP_Sound() {
    // LevelUp_audio must be set even when All_WinMusic supplies the clip, since this test comes
    // before the random pick replaces it.
    if (!LevelUp_audio || world().find(one_shot::kObjectName)) return;
    if (!All_WinMusic.empty()) {
        const int last = static_cast<int>(All_WinMusic.size()) - 1;
        LevelUp_audio = All_WinMusic[static_cast<std::size_t>(world().random().range_int(0, last))];
    }
    one_shot::play(world(), LevelUp_audio);
    if (auto* m = Gameplay_Audio.get()) m->volume = kMusicUnderEndSound;
}

void PlayArea::Check_Rate_Dialog() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.get_int(keys::RateUS_Click) != 0 || prefs.get_int(keys::RateDialog_Open) != 1) return;
    set_active(Rate_Dialog, true);
    // Disarmed as soon as it is shown, so one arming gives one prompt, whatever the player
    // answers.
    prefs.set_int(keys::RateDialog_Open, 0);
}

void PlayArea::BT_Pause() {
    // Only the listener is muted; the stored volume stays untouched, and BT_Resume restores the
    // sound from it.
    world().audio().listener_volume = 0.0f;
    world().set_time_scale(0.0f);
    set_active(Pause_Can, true);
}

void PlayArea::BT_Resume() {
    world().set_time_scale(1.0f);
    set_active(Pause_Can, false);
    world().audio().listener_volume = world().prefs().get_float(keys::Set_Volume_Value) * kListenerShare;
}

// A due rate prompt takes the place of the first press. Showing it clears RateDialog_Open, so the
// next press gets past this test and loads the level.
void PlayArea::reload_level() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.get_int(keys::RateUS_Click) == 0 && prefs.get_int(keys::RateDialog_Open) == 1) {
        Check_Rate_Dialog();
        return;
    }
    world().load_scene(scenes::Loading);
}

void PlayArea::BT_Restart() { reload_level(); }
void PlayArea::BT_Next() { reload_level(); }

// An armed rate prompt is not shown here; its flag stays set and the home screen's own check opens
// it.
void PlayArea::BT_HOME() {
    if (auto* ads = facade()) ads->AIO_Show_INS();
    world().load_scene(scenes::Home);
}

void PlayArea::BT_Promo_ADS_Click() {
    if (auto* ads = facade()) ads->BT_ADS_CLIK();
}

void PlayArea::Sound_Volume() {
    engine::Prefs& prefs = world().prefs();
    if (auto* s = Volume_Slider.get()) prefs.set_float(keys::Set_Volume_Value, s->value());
    // Read back from the store, so without a slider the listener still returns to the saved
    // volume.
    world().audio().listener_volume = prefs.get_float(keys::Set_Volume_Value) * kListenerShare;
}

void PlayArea::show_vibration(bool on) {
    set_active(Vibrate_ON, on);
    set_active(Vibrate_Off, !on);
}

void PlayArea::Vibration_On_OFF() { show_vibration(vibration_switch::toggle(world())); }

void PlayArea::video_unavailable() {
    if (auto* notice = NoVideo_Notice.get()) {
        notice->set_active(false);  // shown afresh, so its close timer starts again
        notice->set_active(true);
    }
}

void PlayArea::BT_WatchVideo_TO_SKIP_LVL() {
    // The reward type is stored before the request, so it is already in place when the video is
    // asked for.
    world().prefs().set_int(keys::REWARD_ADS_TYPE, 2);
    if (auto* ads = facade()) ads->AIO_Show_RWD();
    else video_unavailable();
    if (auto* a = reporter()) a->Show_Tracking("SKIP_RWD_CLICK", "SKIP_VIDEO_CLICK");
}

void PlayArea::BT_SKIP_LVL() {
    // Written before the load, because the next start() takes its level from the store. No coins
    // are paid and no completion is counted for a skipped level.
    stored::add_to(world().prefs(), keys::M_LEVEL_NO, 1);
    world().load_scene(scenes::Loading);
}

void PlayArea::BT_WatchVideo_TO_3xReward() {
    world().prefs().set_int(keys::REWARD_ADS_TYPE, 4);
    if (auto* ads = facade()) ads->AIO_Show_RWD();
    else video_unavailable();
    if (auto* a = reporter()) a->Show_Tracking("3X_RWD_CLICK", "3X_VIDEO_CLICK");
}

void PlayArea::Video_Success_to_3X_Reward() {
    // This comes on top of the base reward already paid at completion: a base of 200 adds 600, 800
    // in all. LVL_RWD must still hold the amount set by Delay_LevelComplete, so the payment comes
    // before the scene is left.
    stored::add_to(world().prefs(), keys::M_TOTAL_COINS, stored::mul(LVL_RWD, 3));
    world().load_scene(scenes::Loading);
}
