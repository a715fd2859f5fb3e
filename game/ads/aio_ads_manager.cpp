#include "game/ads/aio_ads_manager.h"

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/ads/admob/ad_googleads_manager.h"
#include "game/ads/next_links.h"
#include "game/ads/reward_routes.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/stored_math.h"

engine::Ref<AIO_Ads_Manager> AIO_Ads_Manager::instance;

namespace {

constexpr double kBannerWait = 0.2;  // seconds of game time before the banner is asked for
constexpr double kNoticeTime = 1.2;  // the networks show 1.1 s in, so the notice outlives it

void set_active(const engine::Ref<engine::GameObject>& o, bool on) {
    if (auto* g = o.get()) g->set_active(on);
}

}  // namespace

void AIO_Ads_Manager::awake() { registration::persistent_singleton(this); }

// The wait runs on the facade's own object, so a scene load right after the call keeps it.
void AIO_Ads_Manager::AIO_Show_Banner() { start_routine(Wait_Show_Banner()); }

engine::Routine AIO_Ads_Manager::Wait_Show_Banner() {
    co_await engine::wait_seconds(kBannerWait);
    world().log().write("Call_ Show Banner");
    if (auto* admob = AD_GoogleAds_Manager::instance.get()) admob->Show_Banner_ADS();
}

void AIO_Ads_Manager::AIO_Hide_Banner() {
    world().log().write("Call_ Hide Banner");
    set_active(Banner_Canvas_Obj, false);
    if (auto* admob = AD_GoogleAds_Manager::instance.get()) admob->Hide_Held_Banner();
    next_links::hide_fallback_banners();
}

void AIO_Ads_Manager::AIO_Show_INS() {
    if (auto* admob = AD_GoogleAds_Manager::instance.get()) {
        admob->interClose = true;
        admob->ShowInterstitialAd();
    }
    track_ad_event("INS_ADS_CALL", "INS_ADS_CALL");
}

void AIO_Ads_Manager::AIO_Show_RWD() {
    if (auto* admob = AD_GoogleAds_Manager::instance.get()) {
        admob->rewardClose = true;
        admob->ShowRewardedAd();
    }
    track_ad_event("TOTAL_RWD_VIDEO_CALL", "TOTAL_RWD_VIDEO_CALL");
}

//  1. Count the video under "REWARD_VALUE".
//  2. Report it done (two underscores in the sdk name, one in the placement).
//  3. The first code of 1..5 (and the wheel's 6) that "REWARD_ADS_TYPE" holds, read afresh for
//     each comparison, grants its reward when its owner is live and then sends its event.
//  4. Whatever the code, the return to the app that follows shows no app-open ad.
void AIO_Ads_Manager::AIO_RWD_VIDEO_SUCCESS() {
    engine::Prefs& p = world().prefs();
    stored::add_to(p, keys::REWARD_VALUE, 1);
    track_ad_event("TOTAL_RWD_VIDEO__DONE", "TOTAL_RWD_VIDEO_DONE");
    for (const reward_routes::Route& r : reward_routes::routes()) {
        if (p.get_int(keys::REWARD_ADS_TYPE) != r.code) continue;
        if (r.grant) r.grant(world());
        if (r.sdk_name) track_ad_event(r.sdk_name, r.placement);
        break;
    }
    if (auto* admob = AD_GoogleAds_Manager::instance.get()) admob->rewardClose = true;
}

void AIO_Ads_Manager::INS_ADS_DONE_TRACK(int val) {
    static constexpr const char* kShowNames[] = {
        "INS_SHOW_1_Admob", "INS_SHOW_2_Applovon",       "INS_SHOW_3_Ironsource",  "INS_SHOW_4_Facebook",
        "INS_SHOW_5_Zelvo", "INS_SHOW_6_Applovon_extra", "INS_SHOW_7_Zelvo_Extra", "INS_SHOW_8_Chartboost",
    };
    track_ad_event("INS_ADS_DONE", "INS_ADS_DONE");
    if (val >= 1 && val <= 8) track_ad_event(kShowNames[val - 1], kShowNames[val - 1]);
}

void AIO_Ads_Manager::ADS_Coming_Dialog_Show() {
    set_active(ADS_Loading_Dialog, true);
    start_routine(Wait_Close_Dialog(ADS_Loading_Dialog));
}

void AIO_Ads_Manager::PleaseWait_Dialog_Show() {
    set_active(Pls_Wait_Dialog, true);
    start_routine(Wait_Close_Dialog(Pls_Wait_Dialog));
}

// Each call runs its own wait; the first to end hides the notice.
engine::Routine AIO_Ads_Manager::Wait_Close_Dialog(engine::Ref<engine::GameObject> dialog) {
    co_await engine::wait_seconds(kNoticeTime);
    set_active(dialog, false);
}

void AIO_Ads_Manager::PleaseWait_Close_Dialog_Menually() { set_active(Pls_Wait_Dialog, false); }

void AIO_Ads_Manager::Show_Baanner_Canvas_Object() { set_active(Banner_Canvas_Obj, true); }

void AIO_Ads_Manager::BT_ADS_CLIK() {
    track_ad_event("S2_LINK_Click", "S2_LINK_Click");
    world().device().open_url(Promotion_URL);
    for (auto& panel : ADS_Canvas_Obj) set_active(panel, false);
}
