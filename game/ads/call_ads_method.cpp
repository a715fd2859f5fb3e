/*
 * Passes ad requests on to the shared AIO_Ads_Manager, and skips the call when no instance exists.
 */
#include "game/ads/call_ads_method.h"

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/state/prefs_keys.h"

namespace {
constexpr int kMoneyCode = 1;
}

void Call_ADS_Method::start() { ADS_BannerAD_Show_Bottom(); }

void Call_ADS_Method::ADS_BannerAD_Show_Bottom() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_Banner();
}

void Call_ADS_Method::ADS_BannerAD_Hide() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Hide_Banner();
}

void Call_ADS_Method::ADS_Admob_Int_Show() {
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_INS();
}

void Call_ADS_Method::ADS_Admob_Reward_Show() {
    // Stored before the show, so the reward type is already set when the video pays out.
    world().prefs().set_int(keys::REWARD_ADS_TYPE, kMoneyCode);
    if (auto* f = AIO_Ads_Manager::instance.get()) f->AIO_Show_RWD();
    // Runs even when no manager took the request, so it counts presses, not videos watched.
    track_ad_event("MONEY_RWD_CALL", "MONEY_VIDEO_CALL");
}
