#pragma once
// The AdMob network: first link of every ad chain. It holds the latest banner view,
// interstitial, rewarded ad, app-open ad and rewarded interstitial, passes the banner on to
// ironSource and full-screen requests on to AppLovin MAX when it has nothing ready, and keeps
// an app-open ad from following a full-screen ad through its two return flags.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "sdk/admob/mobile_ads.h"

class AD_GoogleAds_Manager : public engine::Behaviour {
public:
    static engine::Ref<AD_GoogleAds_Manager> instance;

    // The network's public test units: the class defaults, which a release replaces.
    static constexpr const char* kTestBanner = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitial = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewarded = "ca-app-pub-3940256099942544/5224354917";
    static constexpr const char* kTestAppOpen = "ca-app-pub-3940256099942544/9257395921";
    static constexpr const char* kTestRewardedInterstitial = "ca-app-pub-3940256099942544/5354046379";

    // Settings, set in the scene.
    std::string adUnitId_Banner = kTestBanner;
    std::string adUnitId_INST = kTestInterstitial;
    std::string adUnitId_RWD_Video = kTestRewarded;
    std::string adUnitId_AppOpen = kTestAppOpen;
    std::string adUnitId_RWD_INS_EXTRA = kTestRewardedInterstitial;
    // The emulator marker first, then one physical test device.
    std::vector<std::string> test_device_ids;

    // Set around full-screen ads, consumed by the next return to the app.
    bool interClose = false;
    bool rewardClose = false;

    static constexpr std::int64_t kAppOpenTimeoutSeconds = 4 * 60 * 60;  // APPOPEN_TIMEOUT

    void awake() override;
    void start() override;
    void on_application_focus(bool focused) override;

    // Banner, interstitial, rewarded.
    void Show_Banner_ADS();
    void RequestBannerAd();
    void FAil_TO_NextBanner_Show();
    void Hide_Banner_ADS();
    void DestroyBannerAd();
    void RequestAndLoadInterstitialAd();
    void ShowInterstitialAd();
    void DestroyInterstitialAd();
    void RequestAndLoadRewardedAd();
    void ShowRewardedAd();
    void Get_Reward_Success();
    void Call_For_Ads_Preload();

    // App-open and rewarded interstitial.
    void RequestAndLoadAppOpenAd();
    bool IsAppOpenAdAvailable() const;
    void ShowAppOpenAd();
    void RWD_INS_LoadAd();
    void ADMOB_RWD_INS_ShowAd();
    void DestroyAd();

    // Open to scene bindings; nothing in the game calls them.
    bool IsAdAvailable() const;
    bool CanShowAds() const { return true; }
    void ShowAdIfAvailable();
    void DestroyAppOpenAd();
    void LogResponseInfo();
    void LoadAd();

    // The facade's banner hide: the held view goes off screen, stays held, keeps its mark.
    void Hide_Held_Banner() { Hide_Banner_ADS(); }

    engine::Routine Delay_Preload();

    // What tests look at.
    bool banner_loaded_mark() const { return IS_Banner_Loaded; }
    bool video_loaded_mark() const { return IS_Video_Loaded; }
    const std::shared_ptr<sdk::admob::BannerView>& held_banner() const { return bannerView; }
    const std::shared_ptr<sdk::admob::AppOpenAd>& held_app_open() const { return appOpenAd; }
    const std::shared_ptr<sdk::admob::RewardedInterstitialAd>& held_rewarded_interstitial() const {
        return _rewardedInterstitialAd;
    }
    float time_away() const { return currentTime; }

protected:
    void RegisterEventHandlers(const std::shared_ptr<sdk::admob::RewardedInterstitialAd>& ad);

private:
    sdk::admob::MobileAds& sdk_ads();
    sdk::admob::AdRequest CreateAdRequest() const;
    void PrintStatus(std::string_view message);
    // The status lines an interstitial, rewarded or app-open ad reports ("<what> opening.", ...),
    // and what a close starts next.
    void LogFullScreenEvents(sdk::admob::FullScreenAd& ad, const std::string& what, const char* opened,
                             void (AD_GoogleAds_Manager::*after_close)());
    // The platform's local date-time now, in seconds.
    std::int64_t local_now() const;

    std::shared_ptr<sdk::admob::RewardedInterstitialAd> _rewardedInterstitialAd;
    std::shared_ptr<sdk::admob::BannerView> bannerView;
    std::shared_ptr<sdk::admob::InterstitialAd> interstitialAd;
    std::shared_ptr<sdk::admob::RewardedAd> rewardedAd;
    bool IS_Banner_Loaded = false;
    bool IS_Video_Loaded = false;
    float currentTime = 0.0f;
    std::shared_ptr<sdk::admob::AppOpenAd> appOpenAd;
    bool isShowingAd = false;
    std::int64_t appOpenExpireTime = INT64_MIN;  // the earliest date-time
    bool kept_ = false;
};
