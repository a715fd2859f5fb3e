#include "game/ads/zelvo/ad_zelvoads_manager.h"

#include "engine/core/world.h"
#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/state/registration.h"

engine::Ref<AD_ZelvoAds_Manager> AD_ZelvoAds_Manager::instance;

namespace {

constexpr double kStartingReload = 1.0;  // seconds of game time before the loads are asked again
constexpr double kAdsComingWait = 1.1;   // seconds of game time: the notice is up first

using sdk::zelvo::error_name;

}  // namespace

void AD_ZelvoAds_Manager::awake() { kept_ = registration::persistent_singleton(this); }

sdk::zelvo::ZelvoAds& AD_ZelvoAds_Manager::ads() { return sdk::zelvo::zelvo_ads(world()); }

void AD_ZelvoAds_Manager::load(const std::string& placement) { ads().load(placement, this); }

void AD_ZelvoAds_Manager::load_all() {
    load(_adUnitId);
    load(_adUnitId_Reward);
    load(_adUnitId_Extra);
}

// First frame: start the network and ask for the three placements, then once more a second later.
void AD_ZelvoAds_Manager::start() {
    if (!kept_) return;  // a later copy, removing itself
    InitializeAds();
    start_routine(Wait_For_Starting_Load());
}

// The loads do not wait for the start-up answer.
void AD_ZelvoAds_Manager::InitializeAds() {
    ads().initialize(ZelvoAds_gameId, _testMode, this);
    load_all();
}

engine::Routine AD_ZelvoAds_Manager::Wait_For_Starting_Load() {
    co_await engine::wait_seconds(kStartingReload);
    load_all();
}

// ---------------------------------------------------------------- the network's answers

void AD_ZelvoAds_Manager::OnInitializationComplete() { world().log().write("Zelvo Ads initialization complete."); }

void AD_ZelvoAds_Manager::OnInitializationFailed(sdk::zelvo::InitializationError error, const std::string& message) {
    world().log().write("Zelvo Ads Initialization Failed: " + std::string(error_name(error)) + " - " + message);
}

// An id shared by two settings marks both.
void AD_ZelvoAds_Manager::OnZelvoAdsAdLoaded(const std::string& placementId) {
    if (placementId == _adUnitId) IS_Loaded_INS = true;
    if (placementId == _adUnitId_Reward) IS_Loaded_RWD = true;
    if (placementId == _adUnitId_Extra) IS_Loaded_INS_extra = true;
}

void AD_ZelvoAds_Manager::OnZelvoAdsFailedToLoad(const std::string& placementId, sdk::zelvo::LoadError error,
                                                 const std::string& message) {
    world().log().write("Error loading Ad Unit: " + placementId + " - " + std::string(error_name(error)) + " - " +
                        message);
}

// The only place a loaded flag is cleared; the placement is asked for again.
void AD_ZelvoAds_Manager::OnZelvoAdsShowFailure(const std::string& placementId, sdk::zelvo::ShowError error,
                                                const std::string& message) {
    world().log().write("Error showing Ad Unit " + placementId + ": " + std::string(error_name(error)) + " - " +
                        message);
    if (placementId == _adUnitId) {
        IS_Loaded_INS = false;
        load(_adUnitId);
    }
    if (placementId == _adUnitId_Reward) {
        IS_Loaded_RWD = false;
        load(_adUnitId_Reward);
    }
    if (placementId == _adUnitId_Extra) {
        IS_Loaded_INS_extra = false;
        load(_adUnitId_Extra);
    }
}

void AD_ZelvoAds_Manager::OnZelvoAdsShowStart(const std::string&) {}
void AD_ZelvoAds_Manager::OnZelvoAdsShowClick(const std::string&) {}

//  1. The rewarded video watched to the end: the game's reward, once per show, and a new video.
//  2. Anything else (either interstitial, a skipped or unknown video): the interstitial
//     placement is asked for again, whatever completed; nothing is granted.
//  3. Either way the next return to the app brings no app-open ad.
void AD_ZelvoAds_Manager::OnZelvoAdsShowComplete(const std::string& placementId,
                                                 sdk::zelvo::ShowCompletionState state) {
    const bool rewarded = placementId == _adUnitId_Reward;
    if (rewarded && state == sdk::zelvo::ShowCompletionState::Completed) {
        world().log().write("Zelvo Ads Rewarded Ad Completed");
        if (rewardedGrant.take()) network_calls::rewarded_earned();
        load(_adUnitId_Reward);
    } else {
        if (rewarded) rewardedGrant.take();  // a skipped video closes its show
        load(_adUnitId);
    }
    network_calls::admob_reward_close();
}

// ---------------------------------------------------------------- the chains

//  1. Loaded: the ads-coming wait shows it.
//  2. Otherwise load it and pass the request to AppLovin's extra interstitial.
void AD_ZelvoAds_Manager::ZelvoADS_ShowInterstitialAd() {
    if (IS_Loaded_INS) {
        start_routine(Wait_INS_Coroutine());
        return;
    }
    load(_adUnitId);
    if (auto* al = ADS_AppLovin_Manager::instance.get()) al->Applovin_ShowInterstitial_Extra_Last();
}

//  1. Loaded: the ads-coming wait shows it.
//  2. Otherwise load the ordinary interstitial placement (not the extra one), count the
//     failure, and pass the request to AdMob's rewarded interstitial, the last link.
void AD_ZelvoAds_Manager::ZelvoADS_ShowInterstitialAd_Extra_LAST() {
    if (IS_Loaded_INS_extra) {
        start_routine(Wait_INS_Coroutine_Extra());
        return;
    }
    load(_adUnitId);
    network_calls::fail_count(1);
    network_calls::admob_rewarded_interstitial();
}

//  1. The facade's notice goes up.
//  2. 1.1 s of game time.
//  3. Show without asking again, and report it (5 or 7) whether or not the show then fails.
engine::Routine AD_ZelvoAds_Manager::Wait_INS_Coroutine() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    ads().show(_adUnitId, this);
    network_calls::interstitial_shown(5);
}

engine::Routine AD_ZelvoAds_Manager::Wait_INS_Coroutine_Extra() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    ads().show(_adUnitId_Extra, this);
    network_calls::interstitial_shown(7);
}

//  1. Loaded: on screen at once, no notice.
//  2. Otherwise load it and count the failure: the rewarded chain ends here.
void AD_ZelvoAds_Manager::ZelvoADS_Show_RWD_VIDEO() {
    if (IS_Loaded_RWD) {
        rewardedGrant.shown();
        ads().show(_adUnitId_Reward, this);
        return;
    }
    load(_adUnitId_Reward);
    network_calls::fail_count(2);
}

//  1. Place the banner.
//  2. Show it.
//  3. Online: the facade's backdrop goes up behind it.
void AD_ZelvoAds_Manager::ZelvoADS_ShowBanner() {
    ads().banner_set_position(bannerPosition);
    ads().banner_show(BANNER_PLACEMENT);
    if (network_calls::online(world())) network_calls::banner_backdrop();
}

void AD_ZelvoAds_Manager::ZelvoADS_HideBanner() { ads().banner_hide(false); }
