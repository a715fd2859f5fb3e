#include "game/home/home_screen.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/effects/bursts.h"
#include "game/shell/one_shot_sound.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/scenes.h"
#include "game/state/stored_math.h"
#include "game/state/vibration_switch.h"

engine::Ref<HomeScreen> HomeScreen::instance;

namespace {

bool is_open(const engine::Ref<engine::GameObject>& o) {
    const engine::GameObject* g = o.get();
    return g && g->active_in_hierarchy();
}

void set_open(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->set_active(on);
}

void set_text(const engine::Ref<engine::Text>& label, const std::string& s) {
    if (engine::Text* t = label.get()) t->text = s;
}

void set_usable(const engine::Ref<engine::Button>& b, bool on) {
    if (engine::Button* button = b.get()) button->interactable = on;
}

constexpr std::array kVideoKites{4, 12, 17, 23, 28, 37, 41, 43, 52, 56, 59, 62, 66, 69, 72, 76, 79, 82, 86, 89, 92, 96};
constexpr int kVideoKiteCode = 3;
constexpr int kMoneyCode = 1;

// The shortest decimal that reads back as the same float: 12.0 prints as "12".
std::string shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

void HomeScreen::awake() { registration::scene_singleton(this); }

// The home screen's first frame, in the order of its rule.
void HomeScreen::start() {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // 1. A pause left over from gameplay is undone.
    w.set_time_scale(1.0f);
    // 2. The saved game's starting values, once per install.
    if (prefs.get_int(keys::FirstTime_Set_LVL_INDIA) == 0) first_run_setup();
    // 3. The info dialog until the player has said OK to it.
    if (prefs.get_int(keys::FirstTime_Open) == 0) set_open(Info_Dialog, true);
    // 4. The screen stays lit while the menus are up.
    w.device().set_sleep_timeout(engine::kSleepNever);
    // 5. Level caption.
    LVL_NO = prefs.get_int(keys::M_LEVEL_NO);
    set_text(Current_Level_TXT, "LEVEL - " + std::to_string(LVL_NO));
    // 6. The rate prompt, when a finished level armed it.
    Check_Rate_Dialog();
    // 7. The carousel opens on the kite in use.
    Kite_INDEX = carousel_position(prefs.get_int(keys::SELECTED_KITE), kite_count());
    Check_Buy_OR_NOT();
    update_kite_buttons();
    // 8. Volume: the listener plays at half the slider's value.
    const float volume = prefs.get_float(keys::Set_Volume_Value);
    w.audio().listener_volume = volume * 0.5f;
    if (engine::Slider* s = Volume_Slider.get()) s->set_value(volume);
    // 9. Vibration switch.
    show_vibration(prefs.get_int(keys::GAME_VIBRATION) != 0);
    // 10. Lifetime cuts.
    set_text(Total_Cut_Kite_TXT, shortest(prefs.get_float(keys::TOTAL_KITE_CUT_COUNT)));
}

void HomeScreen::first_run_setup() {
    engine::Prefs& prefs = world().prefs();
    prefs.set_int(keys::M_LEVEL_NO, 1);
    prefs.set_int(keys::SELECTED_KITE, 1);
    prefs.set_int(keys::SelectedWeather, 1);
    prefs.set_float(keys::Set_Volume_Value, 0.7f);
    prefs.set_int(keys::GAME_VIBRATION, 1);
    prefs.set_int(keys::kite_buy_key(1), 1);
    prefs.set_int(keys::FirstTime_Set_LVL_INDIA, keys::kMarkerDone);
    prefs.set_int(keys::M_TOTAL_COINS, 100);
}

// Every frame, in the order of its rule.
void HomeScreen::update() {
    engine::World& w = world();
    // 1. Back key: the quit dialog over the bare home panel; otherwise it closes the settings.
    if (w.input().back_key_this_frame()) {
        if (back_key_may_quit()) {
            set_open(Quit_Dialog, true);
            BT_PlaySound();
            if (auto* ads = AIO_Ads_Manager::instance.get()) ads->AIO_Show_INS();
        } else if (is_open(Setting_Dialog)) {
            set_open(Setting_Dialog, false);
            BT_PlaySound();
        }
    }
    // 2. Coin totals.
    const std::string coins = std::to_string(w.prefs().get_int(keys::M_TOTAL_COINS));
    set_text(TotalCoin_TXT, coins);
    set_text(TotalCoin_TXT2, coins);
    set_text(TotalCoin_TXT3, coins);
    // 3. The shown kite's picture and caption.
    show_kite();
    // 4. Weather highlight.
    update_weather_glow();
}

bool HomeScreen::back_key_may_quit() const {
    for (const auto* d : {&Quit_Dialog, &DailyReward_Canvas, &Spin_Canvas, &Info_Dialog, &Rate_Dialog,
                          &WatchVideo_Dialog, &Buy_Conf_Dialog, &Setting_Dialog})
        if (is_open(*d)) return false;
    return is_open(HomeScree_Pannel);
}

int HomeScreen::weather_glow_index(int weather, int glow_count) {
    if (glow_count <= 0) return -1;
    if (weather < 1) return 0;
    if (weather > glow_count) return glow_count - 1;
    return weather - 1;
}

void HomeScreen::update_weather_glow() {
    const int count = static_cast<int>(Select_Weather_Glow.size());
    const int chosen = weather_glow_index(world().prefs().get_int(keys::SelectedWeather), count);
    if (chosen < 0) return;
    const auto& lit = Select_Weather_Glow[static_cast<std::size_t>(chosen)];
    if (is_open(lit)) return;
    for (const auto& glow : Select_Weather_Glow) {
        engine::GameObject* g = glow.get();
        if (!g) continue;
        g->set_active(false);
        if (engine::GameObject* button = g->parent()) {
            if (auto* rt = button->get_component<engine::RectTransform>()) rt->pivot = {0.5f, 0.5f};
            button->transform().set_local_scale({1, 1, 1});
        }
    }
    engine::GameObject* g = lit.get();
    if (!g) return;
    g->set_active(true);
    if (engine::GameObject* button = g->parent()) {
        if (auto* rt = button->get_component<engine::RectTransform>()) rt->pivot = {0.4f, 0.5f};
        button->transform().set_local_scale({1.1f, 1.1f, 1.1f});
    }
}

void HomeScreen::Mode1() {
    world().prefs().set_int(keys::SelectedMode, 1);
    world().load_scene(scenes::Loading);
}

void HomeScreen::Mode2() {
    world().prefs().set_int(keys::SelectedMode, 2);
    world().load_scene(scenes::Loading);
}

void HomeScreen::BT_PlayClick() { world().load_scene(scenes::Loading); }

void HomeScreen::BT_Quit() { world().device().quit(); }

void HomeScreen::Select_Weather(int Val) { world().prefs().set_int(keys::SelectedWeather, Val); }

void HomeScreen::Tutorial_OK() { world().prefs().set_int(keys::FirstTime_Open, keys::kMarkerDone); }

void HomeScreen::Check_Rate_Dialog() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.get_int(keys::RateUS_Click) == 0 && prefs.get_int(keys::RateDialog_Open) == 1) {
        set_open(Rate_Dialog, true);
        prefs.set_int(keys::RateDialog_Open, 0);
    }
}

void HomeScreen::Sound_Volume() {
    const engine::Slider* s = Volume_Slider.get();
    if (!s) return;
    world().prefs().set_float(keys::Set_Volume_Value, s->value());
    world().audio().listener_volume = s->value() * 0.5f;
}

void HomeScreen::show_vibration(bool on) {
    set_open(Vibrate_ON, on);
    set_open(Vibrate_Off, !on);
}

void HomeScreen::Vibration_On_OFF() { show_vibration(vibration_switch::toggle(world())); }

void HomeScreen::BT_Promo_ADS_Click() {
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->BT_ADS_CLIK();
}

void HomeScreen::Give_MONEY_Increase(int val) {
    if (engine::Text* t = Money_GET_Animation_TXT.get()) {
        t->text = "+" + std::to_string(val);
        t->game_object().set_active(true);
    }
    start_routine(Wait_For_Coin_INC(val));
}

engine::Routine HomeScreen::Wait_For_Coin_INC(int val) {
    co_await engine::wait_seconds(0.9);
    // Read at the moment of adding, so two credits close together both count.
    stored::add_to(world().prefs(), keys::M_TOTAL_COINS, val);
}

void HomeScreen::BT_PlaySound() { one_shot::play(world(), ClickSound); }

void HomeScreen::BT_BuySound() { one_shot::play(world(), Buy_Sound); }

// ---- The kite carousel and shop ----

bool HomeScreen::is_video_kite(int kite_number) {
    return std::find(kVideoKites.begin(), kVideoKites.end(), kite_number) != kVideoKites.end();
}

int HomeScreen::carousel_position(int selected, int kite_count) {
    return std::clamp(selected, 1, std::max(1, kite_count));
}

bool HomeScreen::owned(int kite_number) const { return world().prefs().get_int(keys::kite_buy_key(kite_number)) == 1; }

// The scene gives every kite a price; a shorter list prices the rest like its last kite.
int HomeScreen::price(int kite_number) const {
    if (Kite_Price_Value.empty()) return 0;
    const auto i =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(kite_number, 1)) - 1, 0, Kite_Price_Value.size() - 1);
    return Kite_Price_Value[i];
}

void HomeScreen::show_kite() {
    const int count = kite_count();
    if (engine::RawImage* k = Kite.get(); k && Kite_INDEX >= 1 && Kite_INDEX <= count)
        k->texture = All_Kite[static_cast<std::size_t>(Kite_INDEX - 1)];
    set_text(Kite_Cur_Number, std::to_string(Kite_INDEX) + "/" + std::to_string(count));
}

void HomeScreen::update_kite_buttons() {
    set_usable(K_NXT, Kite_INDEX != kite_count());
    set_usable(K_PREV, Kite_INDEX != 1);
}

void HomeScreen::Check_Buy_OR_NOT() {
    const int n = Kite_INDEX;
    // 1. The buy panel only for a kite not owned; continuing only with one that is.
    const bool have = owned(n);
    set_open(Kite_Buy_Obj, !have);
    set_open(Last_Seleccted_Kite_Obj_BTN, !have);
    set_usable(Main_NEXT_BT, have);
    // 2. A video kite shows its progress and the video sign; 3. a coin kite its price.
    if (is_video_kite(n)) {
        const int watched = world().prefs().get_int(keys::kite_watchvideo_key(n));
        set_text(Kite_Buy_Price_TXT, std::to_string(watched) + "/" + std::to_string(price(n)));
        set_open(Video_ADS_Obj, true);
    } else {
        set_text(Kite_Buy_Price_TXT, std::to_string(price(n)));
        set_open(Video_ADS_Obj, false);
    }
}

// Stepping onto an owned kite makes it the one in use, with no confirmation.
void HomeScreen::Kite_Next() {
    BT_PlaySound();
    if (Kite_INDEX < kite_count()) ++Kite_INDEX;
    set_usable(K_NXT, Kite_INDEX != kite_count());
    set_usable(K_PREV, true);
    if (owned(Kite_INDEX)) world().prefs().set_int(keys::SELECTED_KITE, Kite_INDEX);
    Check_Buy_OR_NOT();
}

void HomeScreen::Kite_Prev() {
    BT_PlaySound();
    if (Kite_INDEX > 1) --Kite_INDEX;
    set_usable(K_NXT, true);
    set_usable(K_PREV, Kite_INDEX != 1);
    if (owned(Kite_INDEX)) world().prefs().set_int(keys::SELECTED_KITE, Kite_INDEX);
    Check_Buy_OR_NOT();
}

void HomeScreen::BT_Force_Selected_Kite_Change() {
    Kite_INDEX = carousel_position(world().prefs().get_int(keys::SELECTED_KITE), kite_count());
    Check_Buy_OR_NOT();
    update_kite_buttons();
}

void HomeScreen::Kite_Buy_Button() {
    BT_PlaySound();
    const int n = Kite_INDEX;
    if (is_video_kite(n)) {
        if (auto* ads = AIO_Ads_Manager::instance.get()) ads->PleaseWait_Dialog_Show();
        Kite_Buy_Using_WatchVideo_ADS();
        return;
    }
    // Nothing is paid yet: the confirmation pays, or the player is offered a video for coins.
    if (world().prefs().get_int(keys::M_TOTAL_COINS) < price(n)) set_open(WatchVideo_Dialog, true);
    else set_open(Buy_Conf_Dialog, true);
}

void HomeScreen::Kite_Buy_YES() {
    engine::Prefs& prefs = world().prefs();
    const int n = Kite_INDEX;
    // The coins are checked again: they may have changed since the dialog opened.
    if (prefs.get_int(keys::M_TOTAL_COINS) >= price(n)) {
        effects::show_afresh(BUY_Particle.get());
        prefs.set_int(keys::kite_buy_key(n), 1);
        prefs.set_int(keys::SELECTED_KITE, n);
        BT_BuySound();
        prefs.set_int(keys::M_TOTAL_COINS, stored::sub(prefs.get_int(keys::M_TOTAL_COINS), price(n)));
    }
    Check_Buy_OR_NOT();
}

void HomeScreen::Kite_Buy_Using_WatchVideo_ADS() {
    world().prefs().set_int(keys::REWARD_ADS_TYPE, kVideoKiteCode);
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->AIO_Show_RWD();
    else no_video();
    if (auto* ga = GameAnalytics_INIT_Script::instance.get()) ga->Show_Tracking("KITE_RWD_CLICK", "KITE_VIDEO_CLICK");
}

// The facade calls this for an earned video with code 3: it counts toward the kite shown now.
void HomeScreen::Check_Reward_Success_AT_VideoDONE_For_KiteBUY() {
    const int n = Kite_INDEX;
    const int watched = stored::add_to(world().prefs(), keys::kite_watchvideo_key(n), 1);
    if (watched >= price(n)) Kite_BUY_Sucess_IN_app_Money(n);
    Check_Buy_OR_NOT();
}

void HomeScreen::Kite_BUY_Sucess_IN_app_Money(int kite_id) {
    effects::show_afresh(BUY_Particle.get());
    world().prefs().set_int(keys::kite_buy_key(kite_id), 1);
    world().prefs().set_int(keys::SELECTED_KITE, Kite_INDEX);
    BT_BuySound();
    Check_Buy_OR_NOT();
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->PleaseWait_Close_Dialog_Menually();
}

// The shop's money-video button: the same request and report as the ad methods' money video.
void HomeScreen::BT_WatchVideo_For_Money() {
    world().prefs().set_int(keys::REWARD_ADS_TYPE, kMoneyCode);
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->AIO_Show_RWD();
    else no_video();
    track_ad_event("MONEY_RWD_CALL", "MONEY_VIDEO_CALL");
}

// Without an ad service a video button would do nothing at all; the player is told why.
void HomeScreen::no_video() { effects::show_afresh(No_Video_Notice.get()); }
