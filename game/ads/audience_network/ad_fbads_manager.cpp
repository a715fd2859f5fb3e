#include "game/ads/audience_network/ad_fbads_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "game/ads/ironsource/ad_ironsourceads_manager.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"
#include "game/state/registration.h"

engine::Ref<AD_FBAds_Manager> AD_FBAds_Manager::instance;

namespace {

constexpr double kAdsComingWait = 1.1;  // seconds of game time: the notice is up first
// Handed with every rewarded video, for the network's server-side check.
constexpr const char* kRewardUserId = "USER_ID";
constexpr const char* kRewardCurrency = "REWARD_ID";

namespace an = sdk::audience_network;
using network_calls::weak;

}  // namespace

void AD_FBAds_Manager::awake() { kept_ = registration::persistent_singleton(this); }

an::AudienceNetwork& AD_FBAds_Manager::network() { return an::audience_network(world()); }

// First frame: an interstitial and a rewarded video, each when its placement is set. No banner.
void AD_FBAds_Manager::start() {
    if (!kept_) return;  // a later copy, removing itself
    if (!Interstitialid.empty()) LoadInterstitial();
    if (!Rewardvideoid.empty()) LoadRewardedVideo();
}

//  1. A new interstitial replaces the held one, which is not disposed.
//  2. Registered with this object.
//  3. Handlers: loaded, failed, impression, clicked, closed.
//  4. Load it.
void AD_FBAds_Manager::LoadInterstitial() {
    interstitialAd = network().create_interstitial(Interstitialid);
    interstitialAd->register_for_ad_updates(game_object());
    interstitialAd->interstitial_ad_did_load = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("Interstitial ad loaded.");
        m.isInterstitialLoaded = true;
    });
    interstitialAd->interstitial_ad_did_fail_with_error = weak(this, [](AD_FBAds_Manager& m, const std::string& e) {
        m.world().log().write("Interstitial ad failed to load with error: " + e);
    });
    interstitialAd->interstitial_ad_will_log_impression =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("Interstitial ad logged impression."); });
    interstitialAd->interstitial_ad_did_click =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("Interstitial ad clicked."); });
    // Disposes what is held now, which is the object made after the show, then loads anew.
    interstitialAd->interstitial_ad_did_close = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("Interstitial ad did close.");
        if (m.interstitialAd) m.interstitialAd->dispose();
        m.LoadInterstitial();
    });
    interstitialAd->load_ad();
}

//  1. The reward data.
//  2. A new rewarded video replaces the held one, registered with this object.
//  3. Handlers: loaded, failed, impression, clicked, validated, not validated, closed,
//     completed, activity destroyed.
//  4. Load it.
void AD_FBAds_Manager::LoadRewardedVideo() {
    an::RewardData data{kRewardUserId, kRewardCurrency};
    rewardedVideoAd = network().create_rewarded_video(Rewardvideoid, data);
    rewardedVideoAd->register_for_ad_updates(game_object());
    auto& ad = *rewardedVideoAd;
    ad.rewarded_video_ad_did_load = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("RewardedVideo ad loaded.");
        m.isLoaded = true;
        m.didClose = false;
    });
    ad.rewarded_video_ad_did_fail_with_error = weak(this, [](AD_FBAds_Manager& m, const std::string& e) {
        m.world().log().write("RewardedVideo ad failed to load with error: " + e);
    });
    ad.rewarded_video_ad_will_log_impression =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("RewardedVideo ad logged impression."); });
    ad.rewarded_video_ad_did_click =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("RewardedVideo ad clicked."); });
    ad.rewarded_video_ad_did_succeed =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("Rewarded video ad validated by server"); });
    ad.rewarded_video_ad_did_fail = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("Rewarded video ad not validated, or no response from server");
    });
    ad.rewarded_video_ad_did_close = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("Rewarded video ad did close.");
        m.didClose = true;
        if (m.rewardedVideoAd) m.rewardedVideoAd->dispose();
        m.LoadRewardedVideo();
    });
    // The game's reward, once per show, whether or not the server's check arrives.
    ad.rewarded_video_ad_complete = weak(this, [](AD_FBAds_Manager& m) {
        if (m.rewardedGrant.take()) network_calls::rewarded_earned();
    });
    ad.rewarded_video_ad_activity_destroyed = weak(this, [](AD_FBAds_Manager& m) {
        if (m.didClose) return;
        m.world().log().write("Rewarded video activity destroyed without being closed first.");
        m.world().log().write("Game should resume. User should not get a reward.");
    });
    ad.load_ad();
}

//  1. Dispose the old view.
//  2. A new 50-high view, registered with this object.
//  3. Handlers: loaded, failed, impression, clicked.
//  4. Load it.
void AD_FBAds_Manager::LoadBanner() {
    if (adView) adView->dispose();
    adView = network().create_ad_view(Bannerid, an::AdSize::BannerHeight50);
    adView->register_for_ad_updates(game_object());
    adView->ad_view_did_load = weak(this, [](AD_FBAds_Manager& m) {
        m.world().log().write("Banner loaded.");
        if (m.adView) m.adView->show(an::AdPosition::Bottom);
        network_calls::banner_backdrop();
    });
    adView->ad_view_did_fail_with_error = weak(this, [](AD_FBAds_Manager& m, const std::string& e) {
        m.world().log().write("Banner failed to load with error: " + e);
        if (auto* is = AD_IronSourceAds_Manager::instance.get()) is->Show_Banner_ADS();
    });
    adView->ad_view_will_log_impression =
        weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("Banner logged impression."); });
    adView->ad_view_did_click = weak(this, [](AD_FBAds_Manager& m) { m.world().log().write("Banner clicked."); });
    adView->load_ad();
}

//  1. Loaded: the ads-coming wait shows it.
//  2. Otherwise load again and pass the request to Zelvo.
//  3. Either way "Show Int" is logged last.
void AD_FBAds_Manager::ShowInterstitial() {
    if (isInterstitialLoaded) {
        start_routine(Wait_INS_Coroutine());
    } else {
        LoadInterstitial();
        if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_ShowInterstitialAd();
    }
    world().log().write("Show Int");
}

//  1. The facade's notice goes up.
//  2. 1.1 s of game time.
//  3. Still loaded: show the held object, clear the mark, load the next one at once (it
//     replaces the one on screen), and report show code 4. Otherwise nothing is shown.
engine::Routine AD_FBAds_Manager::Wait_INS_Coroutine() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    if (!isInterstitialLoaded) co_return;
    if (interstitialAd) {
        on_screen_ = interstitialAd;
        interstitialAd->show();
    }
    isInterstitialLoaded = false;
    LoadInterstitial();
    network_calls::interstitial_shown(4);
}

//  1. Offline: straight to the log line.
//  2. Loaded: show it and clear the mark.
//  3. Otherwise load again and pass the request to Zelvo.
//  4. "Show Reward Video" in every case.
void AD_FBAds_Manager::ShowRewardedVideo() {
    if (network_calls::online(world())) {
        if (isLoaded) {
            if (rewardedVideoAd) {
                on_screen_ = rewardedVideoAd;
                rewardedGrant.shown();
                rewardedVideoAd->show();
            }
            isLoaded = false;
        } else {
            LoadRewardedVideo();
            if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_Show_RWD_VIDEO();
        }
    }
    world().log().write("Show Reward Video");
}

void AD_FBAds_Manager::Show_Banner_ADS() {
    LoadBanner();
    world().log().write("Show Banner");
}

// The view stays held after disposal, so a second hide disposes it again.
void AD_FBAds_Manager::HideBanner_ADS() {
    if (adView) adView->dispose();
    world().log().write("Hide Banner");
}

// Only the interstitial is disposed here; the rewarded video and the banner view are not.
void AD_FBAds_Manager::on_destroy() {
    if (interstitialAd) interstitialAd->dispose();
    world().log().write("InterstitialAdTest was destroyed!");
}
