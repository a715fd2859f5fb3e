#pragma once
// The Audience Network: an interstitial and a rewarded video loaded on the first frame, and a
// banner on request. Every load makes a new ad object. It is no link of either chain; its shows
// are open to buttons in the scene, and what it cannot serve it passes to Zelvo (full-screen)
// or ironSource (banner).
#include <memory>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/ads/network_calls.h"
#include "sdk/audience_network/audience_network.h"

class AD_FBAds_Manager : public engine::Behaviour {
public:
    static engine::Ref<AD_FBAds_Manager> instance;

    // Settings, set in the scene; never logged.
    std::string Bannerid;
    std::string Interstitialid;
    std::string Rewardvideoid;

    void awake() override;
    void start() override;
    void on_destroy() override;

    void LoadInterstitial();
    void LoadRewardedVideo();
    void LoadBanner();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void Show_Banner_ADS();
    void HideBanner_ADS();

    engine::Routine Wait_INS_Coroutine();

    // What tests look at.
    bool interstitial_loaded_flag() const { return isInterstitialLoaded; }
    bool rewarded_loaded_flag() const { return isLoaded; }
    bool did_close_flag() const { return didClose; }
    const std::shared_ptr<sdk::audience_network::InterstitialAd>& held_interstitial() const { return interstitialAd; }
    const std::shared_ptr<sdk::audience_network::RewardedVideoAd>& held_rewarded() const { return rewardedVideoAd; }
    const std::shared_ptr<sdk::audience_network::AdView>& held_banner() const { return adView; }

private:
    sdk::audience_network::AudienceNetwork& network();

    std::shared_ptr<sdk::audience_network::InterstitialAd> interstitialAd;
    std::shared_ptr<sdk::audience_network::AdView> adView;
    std::shared_ptr<sdk::audience_network::RewardedVideoAd> rewardedVideoAd;
    bool isInterstitialLoaded = false;
    bool isLoaded = false;
    bool didClose = false;
    // The ad on screen stays held until it closes, though a new load replaces the field.
    std::shared_ptr<sdk::audience_network::AdObject> on_screen_;
    network_calls::RewardOnce rewardedGrant;
    bool kept_ = false;
};
