#include "game/home/fortune_wheel_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"
#include "game/state/stored_math.h"

namespace {

void set_text(const engine::Ref<engine::Text>& label, const std::string& s) {
    if (engine::Text* t = label.get()) t->text = s;
}

void set_open(engine::GameObject* o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

int FortuneWheelManager::coins_for_angle(int r) {
    switch (r) {
        case -45: return 100;
        case -90: return 200;
        case -135: return 30;
        case -180: return 150;
        case -225: return 40;
        case -270: return 20;
        case -315: return 10;
        case 0: return 50;
        default: return 10;
    }
}

float FortuneWheelManager::spin_curve(float t) {
    return std::clamp(t * t * t * (t * (6.0f * t - 15.0f) + 10.0f), 0.0f, 1.0f);
}

void FortuneWheelManager::awake() {
    PreviousCoinsAmount = CurrentCoinsAmount;
    set_text(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
}

// The spin button, in the order of its rule.
void FortuneWheelManager::TurnWheel() {
    engine::Prefs& prefs = world().prefs();
    // 1. Only with a spin in hand.
    if (prefs.get_int(keys::TOTAL_SPIN) < 1) return;
    // 2. A fresh spin over the eight sectors.
    _currentLerpRotationTime = 0;
    _sectorsAngles.assign(std::begin(kSectorAngles), std::end(kSectorAngles));
    // 3. Each sector equally likely.
    const float a =
        _sectorsAngles[static_cast<std::size_t>(world().random().index(static_cast<int>(_sectorsAngles.size())))];
    // 4. The count-up runs from the last win.
    _isStarted = true;
    PreviousCoinsAmount = CurrentCoinsAmount;
    // 5. Clockwise: twenty turns and the sector.
    _finalAngle = -(kFullTurns + a);
    // 6. The spin is spent now, not at the stop.
    stored::add_to(prefs, keys::TOTAL_SPIN, -1);
    // 7. and 8. Its sound and its report.
    if (engine::AudioSource* s = Spin_Audio.get()) s->play();
    track_ad_event("DAILY_SPINWHEEL_COUNT", "DAILY_SPINWHEEL_COUNT");
}

void FortuneWheelManager::WatchVideo_FreeSpin() { world().prefs().set_int(keys::RWD_VIDEO_CALL, 1); }

// Without a code of its own a wheel video would pay whatever reward was asked for last.
void FortuneWheelManager::BT_WatchVideo_FreeSpin() {
    WatchVideo_FreeSpin();
    world().prefs().set_int(keys::REWARD_ADS_TYPE, AIO_Ads_Manager::kFreeSpinCode);
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->AIO_Show_RWD();
}

// Every frame, in the order of its rule.
void FortuneWheelManager::update() {
    engine::Prefs& prefs = world().prefs();
    const int spins = prefs.get_int(keys::TOTAL_SPIN);
    // 1. Coins and spins.
    set_text(TotalCoin_TXT, std::to_string(prefs.get_int(keys::M_TOTAL_COINS)));
    set_text(Total_SPIN_Text, "FREE SPIN - " + std::to_string(spins));
    // 2. No video while the cool-down runs.
    if (engine::Button* b = WatchVideo_BT.get()) b->interactable = prefs.get_int(keys::ENABLE_TIME) < 1;
    // 3. The spin button, dimmed while it cannot be used.
    const bool locked = _isStarted || spins <= 0;
    if (engine::Button* b = TurnButton.get()) {
        b->interactable = !locked;
        if (auto* img = b->game_object().get_component<engine::UiImage>()) img->color = {1, 1, 1, locked ? 0.5f : 1.0f};
    }
    // 4. Nothing turns between spins.
    if (!_isStarted) return;
    // 5. Game time, so a pause holds the wheel.
    _currentLerpRotationTime += world().delta_time();
    // 6. The stop: the first frame past ten seconds.
    if (_currentLerpRotationTime > kSpinSeconds) {
        _isStarted = false;
        _currentLerpRotationTime = kSpinSeconds;
        _startAngle = std::fmod(_finalAngle, 360.0f);
        GiveAwardByAngle();
        start_routine(HideCoinsDelta());
    }
    // 7. Where the wheel is now; in the frame of the stop exactly at the final angle.
    const float p = spin_curve(_currentLerpRotationTime / kSpinSeconds);
    if (engine::GameObject* c = Circle.get())
        c->transform().set_local_euler_angles({0, 0, _startAngle + (_finalAngle - _startAngle) * p});
}

void FortuneWheelManager::GiveAwardByAngle() { RewardCoins(coins_for_angle(static_cast<int>(_startAngle))); }

void FortuneWheelManager::RewardCoins(int awardCoins) {
    CurrentCoinsAmount = awardCoins;  // the last win, not a running total
    if (engine::Text* t = CoinsDeltaText.get()) {
        t->text = "+" + std::to_string(awardCoins);
        t->game_object().set_active(true);
    }
    start_routine(UpdateCoinsAmount());
}

engine::Routine FortuneWheelManager::UpdateCoinsAmount() {
    double elapsed = 0;
    while (elapsed < kCountUpSeconds) {
        const double u = std::clamp(elapsed / kCountUpSeconds, 0.0, 1.0);
        const double shown = PreviousCoinsAmount + (static_cast<double>(CurrentCoinsAmount) - PreviousCoinsAmount) * u;
        set_text(CurrentCoinsText, std::to_string(static_cast<long long>(std::floor(shown))));
        elapsed += world().delta_time();
        co_await engine::end_of_frame();
    }
    if (Sound_Manager* s = Sound_Manager::find(world())) s->BT_BUY_CLICK_Sound();
    PreviousCoinsAmount = CurrentCoinsAmount;
    set_text(CurrentCoinsText, std::to_string(CurrentCoinsAmount));
}

engine::Routine FortuneWheelManager::HideCoinsDelta() {
    if (engine::AudioSource* s = Spin_Audio.get()) s->stop();
    if (engine::AudioSource* s = Spin_Collect_audio.get()) s->play();
    if (engine::ParticleBurst* p = Coin_Particle.get()) p->play();
    co_await engine::wait_seconds(kCreditDelay);
    if (engine::Text* t = CoinsDeltaText.get()) t->game_object().set_active(false);
    // The only place the wheel's coins reach the total: what the last win is at this moment.
    stored::add_to(world().prefs(), keys::M_TOTAL_COINS, CurrentCoinsAmount);
    set_open(Back_Enable.get(), true);
    co_await engine::wait_seconds(kBackDelay);
}
