/*
 * Passes requests from the ad network managers on to other singletons, looking up the target's
 * `instance` afresh on each call. A request with no live target is dropped, not queued, and the
 * caller gets no sign of it.
 */
#include "game/ads/network_calls.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/ads/admob/ad_googleads_manager.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"

namespace network_calls {

void ads_coming_notice() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->ADS_Coming_Dialog_Show();
}

void interstitial_shown(int code) {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->INS_ADS_DONE_TRACK(code);
}

void rewarded_earned() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_RWD_VIDEO_SUCCESS();
}

void banner_backdrop() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->Show_Baanner_Canvas_Object();
}

// Picks the int overload, which sends an event for 1 to 3 and ignores other values.
void fail_count(int val) {
    if (auto* a = GameAnalytics_INIT_Script::instance.get()) a->ADS_FAil_Count(val);
}

void admob_reward_close() {
    if (auto* m = AD_GoogleAds_Manager::instance.get()) m->rewardClose = true;
}

void admob_rewarded_interstitial() {
    if (auto* m = AD_GoogleAds_Manager::instance.get()) m->ADMOB_RWD_INS_ShowAd();
}

// Any state other than NotReachable counts as online.
bool online(engine::World& world) { return world.device().reachability() != engine::Reachability::NotReachable; }

}  // namespace network_calls
