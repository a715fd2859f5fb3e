#include "game/home/home_screen.h"

#include <charconv>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/shell/one_shot_sound.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/scenes.h"
#include "game/state/stored_math.h"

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
    // 7. The kite carousel reads "SELECTED_KITE" here once the shop joins this screen.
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
    // 3. The shown kite's picture and caption come with the shop.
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

void HomeScreen::Vibration_On_OFF() {
    engine::Prefs& prefs = world().prefs();
    if (prefs.get_int(keys::GAME_VIBRATION) == 1) {
        prefs.set_int(keys::GAME_VIBRATION, 0);
        show_vibration(false);
    } else {
        prefs.set_int(keys::GAME_VIBRATION, 1);
        show_vibration(true);
        world().device().vibrate();  // feedback that it is on
    }
}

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
