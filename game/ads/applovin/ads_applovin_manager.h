#pragma once
// The AppLovin MAX network: keeps an interstitial, a rewarded ad and a rewarded interstitial
// loaded (a failed load comes back after a doubling wait), and puts up a banner and a medium
// rectangle for the loading scene. Two links of the interstitial chain, one of the rewarded.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/ads/network_calls.h"
#include "sdk/applovin/max_sdk.h"

class ADS_AppLovin_Manager : public engine::Behaviour {
public:
    static engine::Ref<ADS_AppLovin_Manager> instance;

    // Settings, set in the scene; never logged.
    std::string MaxSdkKey;
    std::string RewardedInterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string InterstitialAdUnitId_Last_Extra;
    std::string BannerAdUnitId;
    std::string MRecAdUnitId;

    void awake() override;
    void start() override;

    // The chains.
    void Applovin_ShowRewardedInterstitialAd();
    void Applovin_ShowRewardedAd();
    void Applovin_ShowInterstitial_Extra_Last();

    // The loading scene shows the banner and MRec, the gameplay scene hides them.
    void AppLovin_Banner_Show();
    void AppLovin_Banner_Hide();
    void ToggleBannerVisibility();
    void ToggleMRecVisibility();

    // Also called by name after the back-off.
    void LoadInterstitial();
    void LoadRewardedAd();
    void LoadRewardedInterstitialAd();

    engine::Routine Wait_INS_Coroutine();             // the rewarded interstitial
    engine::Routine Wait_INS_Coroutine_Extra_Last();  // the interstitial

    // What tests look at.
    int interstitial_retry_attempt() const { return interstitialRetryAttempt; }
    int rewarded_retry_attempt() const { return rewardedRetryAttempt; }
    int rewarded_interstitial_retry_attempt() const { return rewardedInterstitialRetryAttempt; }
    bool banner_showing_flag() const { return isBannerShowing; }
    bool mrec_showing_flag() const { return isMRecShowing; }
    // Back-off delay after the n-th consecutive failure: 2, 4, 8, 16, 32, 64, 64, ...
    static float retry_delay(int failures);

private:
    sdk::max::MaxSdk& max();
    void OnSdkInitialized();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeRewardedInterstitialAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    // Counter up, log, and the load again after the back-off.
    void retry(int& counter, const char* failure_text, const sdk::max::ErrorInfo& error, const char* load_name);

    // Interstitial
    void OnInterstitialLoadedEvent();
    void OnInterstitialFailedEvent(const sdk::max::ErrorInfo& error);
    void InterstitialFailedToDisplayEvent(const sdk::max::ErrorInfo& error);
    void OnInterstitialDismissedEvent();
    void OnInterstitialRevenuePaidEvent();
    // Rewarded ad
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdFailedEvent(const sdk::max::ErrorInfo& error);
    void OnRewardedAdFailedToDisplayEvent(const sdk::max::ErrorInfo& error);
    void OnRewardedAdDisplayedEvent();
    void OnRewardedAdClickedEvent();
    void OnRewardedAdDismissedEvent();
    void OnRewardedAdReceivedRewardEvent();
    void OnRewardedAdRevenuePaidEvent();
    // Rewarded interstitial: grants nothing, it serves as a plain interstitial.
    void OnRewardedInterstitialAdLoadedEvent();
    void OnRewardedInterstitialAdFailedEvent(const sdk::max::ErrorInfo& error);
    void OnRewardedInterstitialAdFailedToDisplayEvent(const sdk::max::ErrorInfo& error);
    void OnRewardedInterstitialAdDisplayedEvent();
    void OnRewardedInterstitialAdClickedEvent();
    void OnRewardedInterstitialAdDismissedEvent();
    void OnRewardedInterstitialAdReceivedRewardEvent();
    void OnRewardedInterstitialAdRevenuePaidEvent();

    void log(const std::string& line);

    bool isBannerShowing = false;
    bool isMRecShowing = false;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    int rewardedInterstitialRetryAttempt = 0;
    network_calls::RewardOnce rewardedGrant;
    bool kept_ = false;
};
