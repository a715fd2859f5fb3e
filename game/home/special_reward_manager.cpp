#include "game/home/special_reward_manager.h"

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/stored_math.h"

engine::Ref<Special_Reward_Manager> Special_Reward_Manager::instance;

void Special_Reward_Manager::awake() { registration::scene_singleton(this); }

// Each time its object is enabled, in the order of its rule.
void Special_Reward_Manager::Check_Show_SP_Reward() {
    engine::Prefs& prefs = world().prefs();
    // 1. A fresh amount at every enable, offer or not, so the labels always show what is paid.
    LVL_RWD = world().random().range_int(kMinBase, kMaxBase);
    // 2. and 3. The two amounts.
    if (engine::Text* t = SP_Rwd_TXT.get()) t->text = std::to_string(LVL_RWD);
    if (engine::Text* t = SP_RWD_25X_TXT.get()) t->text = "+" + std::to_string(stored::mul(LVL_RWD, kMultiplier));
    // 4. Only when the gameplay scene said an offer is due.
    if (prefs.get_int(keys::OPEN_SP_REWARD_DIALOG) != 1) return;
    // 5. The count starts again from this offer.
    prefs.set_int(keys::OPEN_SP_REWARD_DIALOG, 0);
    prefs.set_int(keys::Check_LVL_COMP_FAIL_COUNT, 0);
    // 6. The dialog.
    if (engine::GameObject* d = Special_RWD_Dialog.get()) d->set_active(true);
}

// The dialog stays open while the video plays.
void Special_Reward_Manager::BT_WatchVideo_TO_25xReward() {
    world().prefs().set_int(keys::REWARD_ADS_TYPE, kRewardCode);
    if (auto* ads = AIO_Ads_Manager::instance.get()) ads->AIO_Show_RWD();
    track_ad_event("25X_RWD_CLICK", "25X_VIDEO_CLICK");
}

void Special_Reward_Manager::Video_Success_to_25X_Reward() { close_and_pay(stored::mul(LVL_RWD, kMultiplier)); }

void Special_Reward_Manager::BT_SP_Dialog_NO_THANKS() { close_and_pay(LVL_RWD); }

// With no home screen the dialog still closes, but nothing is paid.
void Special_Reward_Manager::close_and_pay(int coins) {
    if (engine::GameObject* d = Special_RWD_Dialog.get()) d->set_active(false);
    if (HomeScreen* home = HomeScreen::instance.get()) home->Give_MONEY_Increase(coins);
}
