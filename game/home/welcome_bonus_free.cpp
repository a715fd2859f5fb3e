#include "game/home/welcome_bonus_free.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "game/state/stored_math.h"

namespace {

void set_open(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->set_active(on);
}

void play(const engine::Ref<engine::AudioSource>& s) {
    if (engine::AudioSource* a = s.get()) a->play();
}

// The device's short date form: month/day/year.
std::string short_date(const engine::LocalDateTime& d) {
    return std::to_string(d.month) + "/" + std::to_string(d.day) + "/" + std::to_string(d.year);
}

}  // namespace

void Welcome_Bonus_FREE::read_day() {
    engine::Prefs& prefs = world().prefs();
    Current_Day = world().device().now().weekday_name();
    Accept_Day = prefs.get_string(keys::ACCEPT_DAY);
    Increse_Val = prefs.get_int(keys::INC_VALUE);
}

bool Welcome_Bonus_FREE::bonus_due() const { return Increse_Val >= 1 && Current_Day != Accept_Day; }

// First frame, in the order of its rule.
void Welcome_Bonus_FREE::start() {
    engine::World& w = world();
    engine::Prefs& prefs = w.prefs();
    // 1. Today and the last claim's day.
    read_day();
    // 2. What the device says today is.
    w.log().write("Current Day :" + Current_Day);
    w.log().write("Current Date :" + short_date(w.device().now()));
    // 3. The day counter starts at 1 once per install.
    if (prefs.get_int(keys::FIRSTTIME_SET) == 0) {
        prefs.set_int(keys::INC_VALUE, 1);
        prefs.set_int(keys::FIRSTTIME_SET, keys::kMarkerDone);
    }
    // 4. The day number.
    Increse_Val = prefs.get_int(keys::INC_VALUE);
    // 5. The bonus screen opens only here, and only when a bonus is due.
    set_open(DailyReward_Canvas, bonus_due());
    // 6. Today's offer, whatever the day number.
    _xpRewardValue = w.random().range_int(kMinOffer, kMaxOffer);
    if (engine::Text* t = Reward_Value_TXT.get()) t->text = std::to_string(_xpRewardValue);
}

// The claim button follows the clock, so it wakes on a new weekday even with the app left open.
void Welcome_Bonus_FREE::update() {
    read_day();
    if (engine::GameObject* o = CLIMB_BT.get())
        if (auto* b = o->get_component<engine::Button>()) b->interactable = bonus_due();
}

void Welcome_Bonus_FREE::BT_RewardAccept() {
    engine::Prefs& prefs = world().prefs();
    // 1. Coins sound and burst.
    play(Collect_audio);
    if (engine::ParticleBurst* p = Coin_Particle.get()) p->play();
    // 2. The next day of the cycle.
    prefs.set_int(keys::INC_VALUE, Increse_Val >= kCycleDays ? 1 : stored::add(Increse_Val, 1));
    // 3. Claimed today: the every-frame check locks the button from now on.
    prefs.set_string(keys::ACCEPT_DAY, Current_Day);
    // 4. The day just claimed.
    prefs.set_int(keys::TICK_VAL, Increse_Val);
    // 5. The coins, at the tap.
    stored::add_to(prefs, keys::M_TOTAL_COINS, _xpRewardValue);
    // 6. One spin, replacing any saved ones.
    prefs.set_int(keys::TOTAL_SPIN, 1);
    // 7. The wheel screen follows.
    start_routine(WaitClose_Dialog());
}

engine::Routine Welcome_Bonus_FREE::WaitClose_Dialog() {
    co_await engine::wait_seconds(kSwapDelay);
    set_open(DailyReward_Canvas, false);
    set_open(Spin_Canvas, true);
    play(SpinActive_audio);
    if (engine::Text* t = Reward_Value_TXT.get()) t->text = "+" + std::to_string(_xpRewardValue);
}
