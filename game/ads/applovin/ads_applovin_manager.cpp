/*
 * Runs the AppLovin MAX link of the ad chain. Once the SDK reports that it has started, listeners
 * are attached and the first ads requested; from then on the callbacks keep the full-screen
 * formats stocked, loading again after a close or a failed display, and after a growing wait when
 * a load fails. Show requests test readiness at that moment: a ready ad is used, otherwise a load
 * is started for later and the request moves on to ironSource or Zelvo. The load callbacks share
 * one failure counter per format, and rewardedGrant links a rewarded show to the single reward it
 * may earn.
 */
#include "game/ads/applovin/ads_applovin_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "game/ads/ironsource/ad_ironsourceads_manager.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"
#include "game/state/registration.h"

engine::Ref<ADS_AppLovin_Manager> ADS_AppLovin_Manager::instance;

namespace {

// Must stay below the 1.2 s for which the facade keeps its notice up, so that the ad appears
// before the notice goes away.
constexpr double kAdsComingWait = 1.1;  // seconds of game time: the notice is up first
constexpr int kMaxBackoffPower = 6;     // 2^6 = 64 s, reached at the sixth failure in a row
// These names tie register_invokable() in awake() to invoke() in retry(). Both sides use the same
// constants, because a delayed load is found by its text alone.
constexpr const char* kLoadInterstitial = "LoadInterstitial";
constexpr const char* kLoadRewardedAd = "LoadRewardedAd";
constexpr const char* kLoadRewardedInterstitialAd = "LoadRewardedInterstitialAd";

using network_calls::weak;
using sdk::max::AdInfo;
using sdk::max::ErrorInfo;

}  // namespace

void ADS_AppLovin_Manager::awake() {
    // The result is kept for start(), which must know whether this object is the surviving one
    // before it touches the SDK.
    kept_ = registration::persistent_singleton(this);
    // The back-off calls these by name, so they stay reachable under them.
    register_invokable(kLoadInterstitial, [this] { LoadInterstitial(); });
    register_invokable(kLoadRewardedAd, [this] { LoadRewardedAd(); });
    register_invokable(kLoadRewardedInterstitialAd, [this] { LoadRewardedInterstitialAd(); });
}

sdk::max::MaxSdk& ADS_AppLovin_Manager::max() { return sdk::max::max_sdk(world()); }

void ADS_AppLovin_Manager::log(const std::string& line) { world().log().write(line); }

// First frame:
//  1. Listen for the SDK's start.
//  2. Hand it the SDK key.
//  3. Start it, with no list of ad units.
void ADS_AppLovin_Manager::start() {
    // Without this return a duplicate would add its own listener and start the SDK a second time.
    if (!kept_) return;  // a later copy, removing itself
    // The listener goes on before initialize_sdk(), so the start event cannot come before anyone
    // is listening. The lambda captures nothing; the manager reaches it as the argument m, as in
    // the other handlers below.
    max().on_sdk_initialized +=
        weak(this, [](ADS_AppLovin_Manager& m, const sdk::max::SdkConfiguration&) { m.OnSdkInitialized(); });
    // initialize_sdk() takes no arguments, so the key has to be in place before it is called.
    max().set_sdk_key(MaxSdkKey);
    max().initialize_sdk();
}

// Meant to run once per SDK start. The calls below add handlers with += and never remove them, so
// a second run would make one failed load count twice and schedule two retries.
void ADS_AppLovin_Manager::OnSdkInitialized() {
    log("MAX SDK Initialized");
    InitializeInterstitialAds();
    InitializeRewardedAds();
    InitializeRewardedInterstitialAds();
    InitializeBannerAds();
    InitializeMRecAds();
}

// Handlers are attached before the first load, so its result cannot be missed. They ignore the ad
// unit id that comes with the event, since this class loads a single interstitial unit; a second
// unit would share the same counter and reload the wrong id.
void ADS_AppLovin_Manager::InitializeInterstitialAds() {
    auto& e = max().interstitial;
    e.on_ad_loaded += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnInterstitialLoadedEvent(); });
    e.on_ad_load_failed +=
        weak(this, [](auto& m, const std::string&, const ErrorInfo& err) { m.OnInterstitialFailedEvent(err); });
    e.on_ad_display_failed += weak(this, [](auto& m, const std::string&, const ErrorInfo& err, const AdInfo&) {
        m.InterstitialFailedToDisplayEvent(err);
    });
    e.on_ad_hidden += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnInterstitialDismissedEvent(); });
    e.on_ad_revenue_paid +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnInterstitialRevenuePaidEvent(); });
    // This first request sets the cycle going; later ones come from the close, display-failure and
    // back-off paths, or from a show request that found nothing ready.
    LoadInterstitial();
}

void ADS_AppLovin_Manager::InitializeRewardedAds() {
    auto& e = max().rewarded;
    e.on_ad_loaded += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedAdLoadedEvent(); });
    e.on_ad_load_failed +=
        weak(this, [](auto& m, const std::string&, const ErrorInfo& err) { m.OnRewardedAdFailedEvent(err); });
    e.on_ad_display_failed += weak(this, [](auto& m, const std::string&, const ErrorInfo& err, const AdInfo&) {
        m.OnRewardedAdFailedToDisplayEvent(err);
    });
    e.on_ad_displayed += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedAdDisplayedEvent(); });
    e.on_ad_clicked += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedAdClickedEvent(); });
    e.on_ad_hidden += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedAdDismissedEvent(); });
    // The SDK's own reward value is dropped. What the player gets is chosen by the game's stored
    // reward code, not by the network's settings.
    e.on_ad_received_reward += weak(this, [](auto& m, const std::string&, const sdk::max::Reward&, const AdInfo&) {
        m.OnRewardedAdReceivedRewardEvent();
    });
    e.on_ad_revenue_paid +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedAdRevenuePaidEvent(); });
    LoadRewardedAd();
}

// Same wiring as the rewarded ad, but no handler here touches rewardedGrant. This format fills an
// interstitial slot in the chain, so watching it earns no game reward.
void ADS_AppLovin_Manager::InitializeRewardedInterstitialAds() {
    auto& e = max().rewarded_interstitial;
    e.on_ad_loaded +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedInterstitialAdLoadedEvent(); });
    e.on_ad_load_failed += weak(
        this, [](auto& m, const std::string&, const ErrorInfo& err) { m.OnRewardedInterstitialAdFailedEvent(err); });
    e.on_ad_display_failed += weak(this, [](auto& m, const std::string&, const ErrorInfo& err, const AdInfo&) {
        m.OnRewardedInterstitialAdFailedToDisplayEvent(err);
    });
    e.on_ad_displayed +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedInterstitialAdDisplayedEvent(); });
    e.on_ad_clicked +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedInterstitialAdClickedEvent(); });
    e.on_ad_hidden +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedInterstitialAdDismissedEvent(); });
    e.on_ad_received_reward += weak(this, [](auto& m, const std::string&, const sdk::max::Reward&, const AdInfo&) {
        m.OnRewardedInterstitialAdReceivedRewardEvent();
    });
    e.on_ad_revenue_paid +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.OnRewardedInterstitialAdRevenuePaidEvent(); });
    LoadRewardedInterstitialAd();
}

// Banner and MRec handlers only log; a failed view is not asked again.
void ADS_AppLovin_Manager::InitializeBannerAds() {
    auto& e = max().banner;
    e.on_ad_loaded += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("Banner ad loaded"); });
    e.on_ad_load_failed += weak(this, [](auto& m, const std::string&, const ErrorInfo& err) {
        m.log("Banner ad failed to load with error code: " + std::string(sdk::max::error_code_name(err.code)));
    });
    e.on_ad_clicked += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("Banner ad clicked"); });
    e.on_ad_revenue_paid +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("Banner ad revenue paid"); });
    // Creating the view loads it but leaves it hidden; AppLovin_Banner_Show() or the toggle puts
    // it on screen. The handlers above are attached first so that the first load is logged.
    max().create_banner(BannerAdUnitId, sdk::max::AdViewPosition::TopLeft);
    // Black with alpha 1, so the banner's background is opaque.
    max().set_banner_background_color(BannerAdUnitId, sdk::max::Color{0, 0, 0, 1});
}

void ADS_AppLovin_Manager::InitializeMRecAds() {
    auto& e = max().mrec;
    e.on_ad_loaded += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("MRec ad loaded"); });
    e.on_ad_load_failed += weak(this, [](auto& m, const std::string&, const ErrorInfo& err) {
        m.log("MRec ad failed to load with error code: " + std::string(sdk::max::error_code_name(err.code)));
    });
    e.on_ad_clicked += weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("MRec ad clicked"); });
    e.on_ad_revenue_paid +=
        weak(this, [](auto& m, const std::string&, const AdInfo&) { m.log("MRec ad revenue paid"); });
    // Placed in the corner opposite the banner, because AppLovin_Banner_Show() puts both up
    // together.
    max().create_mrec(MRecAdUnitId, sdk::max::AdViewPosition::TopRight);
}

// ---------------------------------------------------------------- loads and the back-off

void ADS_AppLovin_Manager::LoadInterstitial() { max().load_interstitial(InterstitialAdUnitId_Last_Extra); }
void ADS_AppLovin_Manager::LoadRewardedAd() { max().load_rewarded_ad(RewardedAdUnitId); }
void ADS_AppLovin_Manager::LoadRewardedInterstitialAd() {
    max().load_rewarded_interstitial_ad(RewardedInterstitialAdUnitId);
}

// The cap is on the exponent, not on the result: 3 failures give 2^3 = 8 s, and 9 failures give
// min(6, 9) = 6, so 64 s. Zero would give 1 s, but retry() counts the failure first, so its
// shortest wait is 2 s.
float ADS_AppLovin_Manager::retry_delay(int failures) {
    return static_cast<float>(std::pow(2.0, std::min(kMaxBackoffPower, failures)));
}

//  1. One more failure in a row.
//  2. Wait 2^min(6, n) seconds: 2, 4, 8, 16, 32, 64, 64, ...
//  3. Log the failure with the error code's name.
//  4. Load again by name after that wait, in game time.
void ADS_AppLovin_Manager::retry(int& counter, const char* failure_text, const ErrorInfo& error,
                                 const char* load_name) {
    // The counter is a reference to the caller's own field, so a run of interstitial failures does
    // not lengthen the waits of the rewarded formats.
    counter += 1;
    const float delay = retry_delay(counter);
    log(std::string(failure_text) + std::string(sdk::max::error_code_name(error.code)));
    // The name must be one registered in awake().
    invoke(load_name, delay);
}

// ---------------------------------------------------------------- interstitial

void ADS_AppLovin_Manager::OnInterstitialLoadedEvent() {
    log("Interstitial loaded");
    // Ends the run of failures. After five in a row the next would wait 64 s; with the counter
    // back at 0 it waits 2 s.
    interstitialRetryAttempt = 0;
}
void ADS_AppLovin_Manager::OnInterstitialFailedEvent(const ErrorInfo& error) {
    retry(interstitialRetryAttempt, "Interstitial failed to load with error code: ", error, kLoadInterstitial);
}
// A display failure is not a load failure: the next ad is requested at once and the back-off
// counter stays as it was. The show request itself is not passed on to another network from here.
void ADS_AppLovin_Manager::InterstitialFailedToDisplayEvent(const ErrorInfo& error) {
    log("Interstitial failed to display with error code: " + std::string(sdk::max::error_code_name(error.code)));
    LoadInterstitial();
}
// A shown ad is used up, so its replacement is requested as soon as it closes, to be ready for the
// next request.
void ADS_AppLovin_Manager::OnInterstitialDismissedEvent() {
    log("Interstitial dismissed");
    LoadInterstitial();
}
void ADS_AppLovin_Manager::OnInterstitialRevenuePaidEvent() { log("Interstitial revenue paid"); }

// ---------------------------------------------------------------- rewarded ad

void ADS_AppLovin_Manager::OnRewardedAdLoadedEvent() {
    log("Rewarded ad loaded");
    rewardedRetryAttempt = 0;
}
void ADS_AppLovin_Manager::OnRewardedAdFailedEvent(const ErrorInfo& error) {
    retry(rewardedRetryAttempt, "Rewarded ad failed to load with error code: ", error, kLoadRewardedAd);
}
void ADS_AppLovin_Manager::OnRewardedAdFailedToDisplayEvent(const ErrorInfo& error) {
    log("Rewarded ad failed to display with error code: " + std::string(sdk::max::error_code_name(error.code)));
    LoadRewardedAd();
}
void ADS_AppLovin_Manager::OnRewardedAdDisplayedEvent() { log("Rewarded ad displayed"); }
void ADS_AppLovin_Manager::OnRewardedAdClickedEvent() { log("Rewarded ad clicked"); }
void ADS_AppLovin_Manager::OnRewardedAdDismissedEvent() {
    log("Rewarded ad dismissed");
    LoadRewardedAd();
}
// Only logs. The grant is taken in the revenue handler below, so granting here as well would need
// the same take() guard to avoid paying twice.
void ADS_AppLovin_Manager::OnRewardedAdReceivedRewardEvent() { log("Rewarded ad received reward"); }
// The one place an AppLovin ad earns the game's reward; a repeated callback earns nothing more.
void ADS_AppLovin_Manager::OnRewardedAdRevenuePaidEvent() {
    log("Rewarded ad revenue paid");
    // take() answers the shown() made in Applovin_ShowRewardedAd(), so one show leads to at most
    // one reward.
    if (rewardedGrant.take()) network_calls::rewarded_earned();
}

// ---------------------------------------------------------------- rewarded interstitial

void ADS_AppLovin_Manager::OnRewardedInterstitialAdLoadedEvent() {
    log("Rewarded interstitial ad loaded");
    rewardedInterstitialRetryAttempt = 0;
}
void ADS_AppLovin_Manager::OnRewardedInterstitialAdFailedEvent(const ErrorInfo& error) {
    retry(rewardedInterstitialRetryAttempt, "Rewarded interstitial ad failed to load with error code: ", error,
          kLoadRewardedInterstitialAd);
}
void ADS_AppLovin_Manager::OnRewardedInterstitialAdFailedToDisplayEvent(const ErrorInfo& error) {
    log("Rewarded interstitial ad failed to display with error code: " +
        std::string(sdk::max::error_code_name(error.code)));
    LoadRewardedInterstitialAd();
}
void ADS_AppLovin_Manager::OnRewardedInterstitialAdDisplayedEvent() { log("Rewarded interstitial ad displayed"); }
void ADS_AppLovin_Manager::OnRewardedInterstitialAdClickedEvent() { log("Rewarded interstitial ad clicked"); }
void ADS_AppLovin_Manager::OnRewardedInterstitialAdDismissedEvent() {
    log("Rewarded interstitial ad dismissed");
    LoadRewardedInterstitialAd();
}
void ADS_AppLovin_Manager::OnRewardedInterstitialAdReceivedRewardEvent() {
    log("Rewarded interstitial ad received reward");
}
void ADS_AppLovin_Manager::OnRewardedInterstitialAdRevenuePaidEvent() { log("Rewarded interstitial ad revenue paid"); }

// ---------------------------------------------------------------- the chains

//  1. A rewarded ad ready: on screen at once, no notice, no show report.
//  2. Otherwise load one and pass the request to ironSource.
void ADS_AppLovin_Manager::Applovin_ShowRewardedAd() {
    if (max().is_rewarded_ad_ready(RewardedAdUnitId)) {
        // Marked before the show call, so that a callback arriving during the show already finds
        // the grant waiting.
        rewardedGrant.shown();
        max().show_rewarded_ad(RewardedAdUnitId);
        return;
    }
    // This load serves a later request; the current one goes on to ironSource without waiting for
    // it. Its result reaches the usual rewarded handlers, so a failure here also raises the
    // counter and schedules a retry.
    max().load_rewarded_ad(RewardedAdUnitId);
    if (auto* is = AD_IronSourceAds_Manager::instance.get()) is->ShowRewardedVideo();
}

//  1. A rewarded interstitial ready: the ads-coming wait shows it.
//  2. Otherwise load one and pass the request to ironSource.
void ADS_AppLovin_Manager::Applovin_ShowRewardedInterstitialAd() {
    if (max().is_rewarded_interstitial_ad_ready(RewardedInterstitialAdUnitId)) {
        start_routine(Wait_INS_Coroutine());
        return;
    }
    max().load_rewarded_interstitial_ad(RewardedInterstitialAdUnitId);
    // The fallback is ironSource's interstitial rather than its rewarded video, because the caller
    // asked for an interstitial. With no ironSource manager alive the request ends here.
    if (auto* is = AD_IronSourceAds_Manager::instance.get()) is->ShowInterstitial();
}

//  1. An interstitial ready: the ads-coming wait shows it.
//  2. Otherwise load one and pass the request to Zelvo's extra interstitial.
void ADS_AppLovin_Manager::Applovin_ShowInterstitial_Extra_Last() {
    if (max().is_interstitial_ready(InterstitialAdUnitId_Last_Extra)) {
        start_routine(Wait_INS_Coroutine_Extra_Last());
        return;
    }
    max().load_interstitial(InterstitialAdUnitId_Last_Extra);
    // Uses a different next link from the rewarded interstitial above: this later step of the
    // chain goes straight to Zelvo and does not return to ironSource.
    if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_ShowInterstitialAd_Extra_LAST();
}

// The ads-coming waits:
//  1. The facade's notice goes up.
//  2. 1.1 s of game time.
//  3. Still ready: show it and report the show (2 or 6). No longer ready: nothing at all.
engine::Routine ADS_AppLovin_Manager::Wait_INS_Coroutine() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    // Readiness was tested before the wait, but 1.1 s is long enough for the ad to expire or for
    // another request to use it. Two quick requests both start this routine; the first shows the
    // ad and the second normally finds none and stops.
    if (!max().is_rewarded_interstitial_ad_ready(RewardedInterstitialAdUnitId)) co_return;
    max().show_rewarded_interstitial_ad(RewardedInterstitialAdUnitId);
    // Reported only after the show call, so an abandoned wait is not counted. In the facade's list
    // of show names, 2 is "INS_SHOW_2_Applovon".
    network_calls::interstitial_shown(2);
}

engine::Routine ADS_AppLovin_Manager::Wait_INS_Coroutine_Extra_Last() {
    network_calls::ads_coming_notice();
    co_await engine::wait_seconds(kAdsComingWait);
    if (!max().is_interstitial_ready(InterstitialAdUnitId_Last_Extra)) co_return;
    max().show_interstitial(InterstitialAdUnitId_Last_Extra);
    // The number 6 keeps this later step apart from the first AppLovin one in the counts: the
    // facade lists it as "INS_SHOW_6_Applovon_extra".
    network_calls::interstitial_shown(6);
}

// ---------------------------------------------------------------- banner and MRec

// These leave the toggle flags alone: a toggle acts on its flag, not on what is on screen.
void ADS_AppLovin_Manager::AppLovin_Banner_Show() {
    max().show_banner(BannerAdUnitId);
    max().show_mrec(MRecAdUnitId);
}

// Hiding keeps both views created, so a later show needs no new create call.
void ADS_AppLovin_Manager::AppLovin_Banner_Hide() {
    max().hide_banner(BannerAdUnitId);
    max().hide_mrec(MRecAdUnitId);
}

// With isBannerShowing false and the banner already put up by AppLovin_Banner_Show(), the first
// toggle calls show again and sets the flag; the second one hides it.
void ADS_AppLovin_Manager::ToggleBannerVisibility() {
    if (isBannerShowing) max().hide_banner(BannerAdUnitId);
    else max().show_banner(BannerAdUnitId);
    isBannerShowing = !isBannerShowing;
}

// Has its own flag, so toggling the MRec leaves the banner and its flag unchanged.
void ADS_AppLovin_Manager::ToggleMRecVisibility() {
    if (isMRecShowing) max().hide_mrec(MRecAdUnitId);
    else max().show_mrec(MRecAdUnitId);
    isMRecShowing = !isMRecShowing;
}
