#pragma once
// The Zelvo Ads network: three placements kept loaded (an interstitial, an extra interstitial,
// a rewarded video) and the last banner of the hand-over. It is the network's listener for
// start-up, loads and shows. Three links of the chains; the rewarded chain ends here.
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "game/ads/network_calls.h"
#include "sdk/zelvo/zelvo_ads.h"

class AD_ZelvoAds_Manager : public engine::Behaviour,
                            public sdk::zelvo::InitializationListener,
                            public sdk::zelvo::LoadListener,
                            public sdk::zelvo::ShowListener {
public:
    static engine::Ref<AD_ZelvoAds_Manager> instance;

    // Settings, set in the scene; never logged.
    bool _testMode = true;
    std::string ZelvoAds_gameId;
    sdk::zelvo::BannerPosition bannerPosition = sdk::zelvo::BannerPosition::BottomCenter;
    std::string BANNER_PLACEMENT = "banner";
    std::string _adUnitId = "Android_Interstitial";
    std::string _adUnitId_Extra = "Android_Interstitial_Xtra";
    std::string _adUnitId_Reward = "Android_Rewarded";

    void awake() override;
    void start() override;

    void ZelvoADS_ShowInterstitialAd();
    void ZelvoADS_ShowInterstitialAd_Extra_LAST();
    void ZelvoADS_Show_RWD_VIDEO();
    void ZelvoADS_ShowBanner();
    void ZelvoADS_HideBanner();
    void InitializeAds();

    engine::Routine Wait_For_Starting_Load();
    engine::Routine Wait_INS_Coroutine();
    engine::Routine Wait_INS_Coroutine_Extra();

    // The network's answers.
    void OnInitializationComplete() override;
    void OnInitializationFailed(sdk::zelvo::InitializationError error, const std::string& message) override;
    void OnZelvoAdsAdLoaded(const std::string& placementId) override;
    void OnZelvoAdsFailedToLoad(const std::string& placementId, sdk::zelvo::LoadError error,
                                const std::string& message) override;
    void OnZelvoAdsShowFailure(const std::string& placementId, sdk::zelvo::ShowError error,
                               const std::string& message) override;
    void OnZelvoAdsShowStart(const std::string& placementId) override;
    void OnZelvoAdsShowClick(const std::string& placementId) override;
    void OnZelvoAdsShowComplete(const std::string& placementId, sdk::zelvo::ShowCompletionState state) override;

    // What tests look at.
    bool interstitial_loaded_flag() const { return IS_Loaded_INS; }
    bool extra_loaded_flag() const { return IS_Loaded_INS_extra; }
    bool rewarded_loaded_flag() const { return IS_Loaded_RWD; }

private:
    sdk::zelvo::ZelvoAds& ads();
    void load(const std::string& placement);
    void load_all();

    bool IS_Loaded_INS = false;
    bool IS_Loaded_INS_extra = false;
    bool IS_Loaded_RWD = false;
    network_calls::RewardOnce rewardedGrant;
    bool kept_ = false;
};
