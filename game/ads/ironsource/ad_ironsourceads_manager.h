#pragma once
// The ironSource network: an interstitial kept loaded by a 10-second poll, rewarded videos the
// network keeps ready by itself, a bottom banner, and the app's pause state passed on. One link
// of each chain and the second step of the banner hand-over.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/ads/network_calls.h"
#include "sdk/ironsource/ironsource.h"

class AD_IronSourceAds_Manager : public engine::Behaviour {
public:
    static engine::Ref<AD_IronSourceAds_Manager> instance;

    // Settings, set in the scene; never logged.
    std::string appKey;
    static std::string INTERSTITIAL_INSTANCE_ID;
    static std::string REWARDED_INSTANCE_ID;

    void awake() override;
    void start() override;
    void on_application_pause(bool paused) override;

    void ShowInterstitial();
    void ShowRewardedVideo();
    void Show_Banner_ADS();
    void HideBanner_ADS();
    void LoadInterstitial();
    bool IsRewardVideoAvailable();

    // Demand-only instances: nothing in the game calls them.
    void LoadDemandOnlyInterstitial();
    void ShowDemandOnlyInterstitial();
    void LoadDemandOnlyRewardedVideo();
    void ShowDemandOnlyRewardedVideo();

    engine::Routine Load_INS_ADS_Every_10sec();
    engine::Routine Wait_INS_Coroutine();

private:
    sdk::ironsource::IronSource& agent();
    void RewardedVideoAdRewardedEvent();
    void RewardedVideoAdShowFailedEvent(const sdk::ironsource::IronSourceError& error);
    void RewardedVideoAdClickedEvent(const sdk::ironsource::Placement& placement);
    void Banner_VideoAdShowFailedEvent(const sdk::ironsource::IronSourceError& error);

    network_calls::RewardOnce rewardedGrant;
    bool kept_ = false;
};
