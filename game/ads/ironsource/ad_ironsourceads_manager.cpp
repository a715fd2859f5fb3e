#include "game/ads/ironsource/ad_ironsourceads_manager.h"

#include "engine/core/world.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"
#include "game/state/registration.h"

engine::Ref<AD_IronSourceAds_Manager> AD_IronSourceAds_Manager::instance;
std::string AD_IronSourceAds_Manager::INTERSTITIAL_INSTANCE_ID = "0";
std::string AD_IronSourceAds_Manager::REWARDED_INSTANCE_ID = "0";

namespace {

constexpr double kPollSeconds = 10.0;   // game time between interstitial checks
constexpr double kAdsComingWait = 1.1;  // seconds of game time: the notice is up first

using network_calls::weak;
using sdk::ironsource::IronSourceError;
using sdk::ironsource::Placement;

}  // namespace

void AD_IronSourceAds_Manager::awake() { kept_ = registration::persistent_singleton(this); }

sdk::ironsource::IronSource& AD_IronSourceAds_Manager::agent() { return sdk::ironsource::ironsource(world()); }

// First frame:
//  1. Validate the integration.
//  2. Start the network with the app key.
//  3. Subscribe: rewarded, rewarded show failed, rewarded clicked, banner load failed.
//  4. Load an interstitial.
//  5. Start the 10-second poll.
void AD_IronSourceAds_Manager::start() {
    if (!kept_) return;  // a later copy, removing itself
    auto& is = agent();
    is.validate_integration();
    is.init(appKey);
    is.on_rewarded_video_ad_rewarded +=
        weak(this, [](AD_IronSourceAds_Manager& m, const Placement&) { m.RewardedVideoAdRewardedEvent(); });
    is.on_rewarded_video_ad_show_failed +=
        weak(this, [](AD_IronSourceAds_Manager& m, const IronSourceError& e) { m.RewardedVideoAdShowFailedEvent(e); });
    is.on_rewarded_video_ad_clicked +=
        weak(this, [](AD_IronSourceAds_Manager& m, const Placement& p) { m.RewardedVideoAdClickedEvent(p); });
    is.on_banner_ad_load_failed +=
        weak(this, [](AD_IronSourceAds_Manager& m, const IronSourceError& e) { m.Banner_VideoAdShowFailedEvent(e); });
    LoadInterstitial();
    start_routine(Load_INS_ADS_Every_10sec());
}

void AD_IronSourceAds_Manager::on_application_pause(bool paused) { agent().on_application_pause(paused); }

//  1. Wait 10 s of game time.
//  2. Online with no interstitial ready: load one.
//  3. A fresh poll, and this one ends.
engine::Routine AD_IronSourceAds_Manager::Load_INS_ADS_Every_10sec() {
    co_await engine::wait_seconds(kPollSeconds);
    if (network_calls::online(world()) && !agent().is_interstitial_ready()) LoadInterstitial();
    start_routine(Load_INS_ADS_Every_10sec());
}

void AD_IronSourceAds_Manager::LoadInterstitial() { agent().load_interstitial(); }

//  1. Ready: the ads-coming wait shows it.
//  2. Otherwise load one and pass the request to Zelvo.
void AD_IronSourceAds_Manager::ShowInterstitial() {
    if (agent().is_interstitial_ready()) {
        start_routine(Wait_INS_Coroutine());
        return;
    }
    LoadInterstitial();
    if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_ShowInterstitialAd();
}

//  1. The facade's notice goes up.
//  2. 1.1 s of game time.
//  3. Still ready: show it and report show code 3. Otherwise nothing at all.
engine::Routine AD_IronSourceAds_Manager::Wait_INS_Coroutine() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    if (!agent().is_interstitial_ready()) co_return;
    agent().show_interstitial();
    network_calls::interstitial_shown(3);
}

//  1. Offline: nothing is shown, loaded or passed on; the chain ends here.
//  2. A video available: on screen at once.
//  3. Otherwise pass the request to Zelvo; the network keeps its own videos loaded.
void AD_IronSourceAds_Manager::ShowRewardedVideo() {
    if (!network_calls::online(world())) return;
    if (agent().is_rewarded_video_available()) {
        rewardedGrant.shown();
        agent().show_rewarded_video();
        return;
    }
    if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_Show_RWD_VIDEO();
}

bool AD_IronSourceAds_Manager::IsRewardVideoAvailable() { return agent().is_rewarded_video_available(); }

//  1. Load a standard banner at the bottom.
//  2. Display it.
//  3. Online: the facade's backdrop goes up behind it.
void AD_IronSourceAds_Manager::Show_Banner_ADS() {
    agent().load_banner(sdk::ironsource::BannerSize::Banner, sdk::ironsource::BannerPosition::Bottom);
    agent().display_banner();
    if (network_calls::online(world())) network_calls::banner_backdrop();
}

void AD_IronSourceAds_Manager::HideBanner_ADS() { agent().hide_banner(); }

void AD_IronSourceAds_Manager::LoadDemandOnlyInterstitial() {
    agent().load_iso_demand_only_interstitial(INTERSTITIAL_INSTANCE_ID);
}

void AD_IronSourceAds_Manager::ShowDemandOnlyInterstitial() {
    if (agent().is_iso_demand_only_interstitial_ready(INTERSTITIAL_INSTANCE_ID))
        agent().show_iso_demand_only_interstitial(INTERSTITIAL_INSTANCE_ID);
}

void AD_IronSourceAds_Manager::LoadDemandOnlyRewardedVideo() {
    agent().load_iso_demand_only_rewarded_video(REWARDED_INSTANCE_ID);
}

void AD_IronSourceAds_Manager::ShowDemandOnlyRewardedVideo() {
    if (agent().is_iso_demand_only_rewarded_video_available(REWARDED_INSTANCE_ID)) {
        rewardedGrant.shown();
        agent().show_iso_demand_only_rewarded_video(REWARDED_INSTANCE_ID);
        return;
    }
    world().log().write("zelvo-script: IronSource.Agent.isISDemandOnlyRewardedVideoAvailable - False");
}

// Where an ironSource video earns the game's reward; a repeated callback earns nothing more.
void AD_IronSourceAds_Manager::RewardedVideoAdRewardedEvent() {
    if (rewardedGrant.take()) network_calls::rewarded_earned();
}

void AD_IronSourceAds_Manager::RewardedVideoAdShowFailedEvent(const IronSourceError& error) {
    world().log().write("zelvo-script: I got RewardedVideoAdShowFailedEvent, code :  " +
                        std::to_string(error.get_code()) + ", description : " + error.get_description());
}

void AD_IronSourceAds_Manager::RewardedVideoAdClickedEvent(const Placement& placement) {
    world().log().write("zelvo-script: I got RewardedVideoAdClickedEvent, name = " + placement.get_reward_name());
}

void AD_IronSourceAds_Manager::Banner_VideoAdShowFailedEvent(const IronSourceError& error) {
    world().log().write("zelvo-script: I got banner VideoAdShowFailedEvent, code :  " +
                        std::to_string(error.get_code()) + ", description : " + error.get_description());
    if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_ShowBanner();
}
