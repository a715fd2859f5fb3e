/*
 * Loads AdMob banner, interstitial, rewarded, app-open and rewarded interstitial ads and holds
 * them in members until they are shown. start configures the SDK and begins the first loads, and
 * closing a full-screen ad begins the next ones. When no interstitial or rewarded ad is ready, the
 * show call requests one for later and passes the turn to another network through next_links.
 * interClose and rewardClose connect the close callbacks with on_application_focus, so that coming
 * back from an ad does not open another. Callbacks hold a Ref to the manager and test it, as an
 * answer may arrive after the manager is gone.
 */
#include "game/ads/admob/ad_googleads_manager.h"

#include <chrono>
#include <cstdio>
#include <sstream>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/ads/aio_ads_manager.h"
#include "game/ads/next_links.h"
#include "game/analytics/gameanalytics_init_script.h"
#include "game/state/registration.h"

engine::Ref<AD_GoogleAds_Manager> AD_GoogleAds_Manager::instance;

namespace admob = sdk::admob;

namespace {

constexpr double kPreloadDelay = 0.5;  // seconds of game time after start-up
constexpr const char* kKeyword = "bdayn-gkrkl-gfshzk";

// "{0} (currency: {1}, value: {2}": the network's paid line, its closing bracket missing.
std::string paid_line(std::string_view what, const admob::AdValue& v) {
    return std::string(what) + " (currency: " + v.currency_code + ", value: " + std::to_string(v.value);
}

// May be null, so each caller tests the result.
AIO_Ads_Manager* facade() { return AIO_Ads_Manager::instance.get(); }

}  // namespace

// Wires the events that interstitial, rewarded and app-open ads have in common. The text in what
// starts each log line, opened completes the opening line, and after_close names the member that
// runs once the ad has closed, which is where the next load begins.
void AD_GoogleAds_Manager::LogFullScreenEvents(admob::FullScreenAd& ad, const std::string& what, const char* opened,
                                               void (AD_GoogleAds_Manager::*after_close)()) {
    engine::Ref<AD_GoogleAds_Manager> self(this);
    ad.on_ad_full_screen_content_opened = [self, line = what + " " + opened + "."] {
        if (auto* x = self.get()) x->PrintStatus(line);
    };
    ad.on_ad_full_screen_content_closed = [self, what, after_close] {
        if (auto* x = self.get()) {
            x->PrintStatus(what + " closed.");
            (x->*after_close)();
        }
    };
    ad.on_ad_impression_recorded = [self, what] {
        if (auto* x = self.get()) x->PrintStatus(what + " recorded an impression.");
    };
    ad.on_ad_clicked = [self, what] {
        if (auto* x = self.get()) x->PrintStatus(what + " recorded a click.");
    };
    // A show that fails is only logged; after_close belongs to the closed event.
    ad.on_ad_full_screen_content_failed = [self, what](const admob::AdError& e) {
        if (auto* x = self.get()) x->PrintStatus(what + " failed to show with error: " + e.get_message());
    };
    ad.on_ad_paid = [self, what](const admob::AdValue& v) {
        if (auto* x = self.get()) x->PrintStatus(paid_line(what + " received a paid event.", v));
    };
}

// kept_ remembers whether this object is the one that stays. start and on_application_focus return
// at once when it is false, so a duplicate neither sets up the SDK nor answers to focus changes.
void AD_GoogleAds_Manager::awake() { kept_ = registration::persistent_singleton(this); }

admob::MobileAds& AD_GoogleAds_Manager::sdk_ads() { return admob::mobile_ads(world()); }

void AD_GoogleAds_Manager::PrintStatus(std::string_view message) { world().log().write(message); }

// Shared by all loads here except the rewarded interstitial, which sends an empty request.
admob::AdRequest AD_GoogleAds_Manager::CreateAdRequest() const { return admob::AdRequest{{kKeyword}}; }

std::int64_t AD_GoogleAds_Manager::local_now() const {
    using namespace std::chrono;
    const engine::LocalDateTime t = const_cast<AD_GoogleAds_Manager*>(this)->world().device().now();
    const sys_days day = year_month_day{year{t.year}, month{static_cast<unsigned>(t.month)},
                                        std::chrono::day{static_cast<unsigned>(t.day)}};
    // Counts seconds from 1 January 1970 on the device's local clock: 2 January 1970 at 01:00:00
    // gives 86400 + 3600 = 90000. This is not UTC, so a result may be compared only with other
    // results of this method.
    return day.time_since_epoch().count() * 86400LL + t.hour * 3600LL + t.minute * 60LL + t.second;
}

//  1. Pause in the background on iOS.
//  2. The test devices and an unspecified child-directed tag.
//  3. Initialise; nothing waits for it.
//  4. Half a second later: interstitial, rewarded, app-open, rewarded interstitial.
//  5. The app-open ad at once as well, so it is asked for twice.
void AD_GoogleAds_Manager::start() {
    if (!kept_) return;
    admob::MobileAds& ads = sdk_ads();
    ads.set_ios_app_pause_on_background(true);
    admob::RequestConfiguration config;
    config.test_device_ids = test_device_ids;
    config.tag_for_child_directed_treatment = admob::TagForChildDirectedTreatment::Unspecified;
    // Goes in before initialize and before the first load, so the first requests already follow
    // it.
    ads.set_request_configuration(config);
    ads.initialize([] {});
    start_routine(Delay_Preload());
    RequestAndLoadAppOpenAd();
}

engine::Routine AD_GoogleAds_Manager::Delay_Preload() {
    // Suspends only this routine, not the rest of the game.
    co_await engine::wait_seconds(kPreloadDelay);
    RequestAndLoadInterstitialAd();
    RequestAndLoadRewardedAd();
    RequestAndLoadAppOpenAd();
    RWD_INS_LoadAd();
}

// ---- banner

void AD_GoogleAds_Manager::Show_Banner_ADS() {
    // Showing spends the flag, so the next call requests a new banner instead of showing this one
    // again, unless another load has set the flag in between. With nothing loaded, the request's
    // own callback brings up the canvas object later.
    if (bannerView && IS_Banner_Loaded) {
        bannerView->show();
        IS_Banner_Loaded = false;
        if (auto* f = facade()) f->Show_Baanner_Canvas_Object();
        return;
    }
    RequestBannerAd();
}

void AD_GoogleAds_Manager::RequestBannerAd() {
    // The old view has to go before its pointer is replaced, or it would stay on screen with
    // nothing left here to remove it.
    if (bannerView) bannerView->destroy();
    bannerView = sdk_ads().create_banner_view(adUnitId_Banner, admob::AdSize::Banner, admob::AdPosition::Bottom);
    engine::Ref<AD_GoogleAds_Manager> self(this);
    // As the flag is set here and not spent, the next Show_Banner_ADS call can use this view
    // without a new request.
    bannerView->on_banner_ad_loaded = [self] {
        if (auto* m = self.get()) {
            m->PrintStatus("Banner ad loaded.");
            m->IS_Banner_Loaded = true;
            if (auto* f = facade()) f->Show_Baanner_Canvas_Object();
        }
    };
    bannerView->on_banner_ad_load_failed = [self](const admob::AdError& e) {
        if (auto* m = self.get()) {
            m->PrintStatus("Banner ad failed to load with error: " + e.get_message());
            m->FAil_TO_NextBanner_Show();
        }
    };
    bannerView->on_ad_impression_recorded = [self] {
        if (auto* m = self.get()) m->PrintStatus("Banner ad recorded an impression.");
    };
    bannerView->on_ad_clicked = [self] {
        if (auto* m = self.get()) m->PrintStatus("Banner ad recorded a click.");
    };
    bannerView->on_ad_full_screen_content_opened = [self] {
        if (auto* m = self.get()) m->PrintStatus("Banner ad opening.");
    };
    bannerView->on_ad_full_screen_content_closed = [self] {
        if (auto* m = self.get()) m->PrintStatus("Banner ad closed.");
    };
    bannerView->on_ad_paid = [self](const admob::AdValue& v) {
        if (auto* m = self.get()) m->PrintStatus(paid_line("Banner ad received a paid event.", v));
    };
    // Comes last, so that the handlers are in place however soon the answer arrives.
    bannerView->load_ad(CreateAdRequest());
}

// Passes the banner slot to ironSource when AdMob has nothing to give. With the flag cleared, the
// next Show_Banner_ADS call begins with a new AdMob request.
void AD_GoogleAds_Manager::FAil_TO_NextBanner_Show() {
    IS_Banner_Loaded = false;
    next_links::ironsource_banner();
}

void AD_GoogleAds_Manager::Hide_Banner_ADS() {
    // The view and IS_Banner_Loaded stay as they are, so a banner whose flag is still set can be
    // shown again without a request.
    if (bannerView) bannerView->hide();
}

void AD_GoogleAds_Manager::DestroyBannerAd() {
    if (bannerView) bannerView->destroy();
}

// ---- interstitial

void AD_GoogleAds_Manager::RequestAndLoadInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
    engine::Ref<AD_GoogleAds_Manager> self(this);
    sdk_ads().load_interstitial(
        adUnitId_INST, CreateAdRequest(),
        [self](std::shared_ptr<admob::InterstitialAd> ad, std::optional<admob::AdError> error) {
            AD_GoogleAds_Manager* m = self.get();
            if (!m) return;
            // An answer is an error, an ad, or neither. A failed load is not repeated from here:
            // the next try comes with ShowInterstitialAd or Call_For_Ads_Preload.
            if (error) {
                m->PrintStatus("Interstitial ad failed to load with error: " + error->get_message());
                return;
            }
            if (!ad) {
                m->PrintStatus("Interstitial ad failed to load.");
                return;
            }
            m->PrintStatus("Interstitial ad loaded.");
            m->interstitialAd = ad;
            // Handlers belong to the ad object, and each load brings a new one, so they are
            // attached every time.
            m->LogFullScreenEvents(*ad, "Interstitial ad", "opening", &AD_GoogleAds_Manager::Call_For_Ads_Preload);
        });
}

void AD_GoogleAds_Manager::ShowInterstitialAd() {
    if (interstitialAd && interstitialAd->can_show_ad()) {
        interstitialAd->show();
        // Reported as soon as show() has been called, without waiting for the ad to open or close.
        if (auto* f = facade()) f->INS_ADS_DONE_TRACK(1);
        return;
    }
    // Nothing is ready: this load serves a later call, while the AppLovin rewarded interstitial is
    // asked to fill the present one.
    RequestAndLoadInterstitialAd();
    next_links::applovin_rewarded_interstitial();
}

void AD_GoogleAds_Manager::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->destroy();
}

// ---- rewarded

void AD_GoogleAds_Manager::RequestAndLoadRewardedAd() {
    // Unlike the interstitial loader, this one leaves the held ad alone while the request runs; it
    // is replaced only when a new ad arrives.
    engine::Ref<AD_GoogleAds_Manager> self(this);
    sdk_ads().load_rewarded(adUnitId_RWD_Video, CreateAdRequest(),
                            [self](std::shared_ptr<admob::RewardedAd> ad, std::optional<admob::AdError> error) {
                                AD_GoogleAds_Manager* m = self.get();
                                if (!m) return;
                                if (error) {
                                    m->PrintStatus("Rewarded ad failed to load with error: " + error->get_message());
                                    // Sends the next ShowRewardedAd call to the fallback and lets
                                    // Call_For_Ads_Preload see that a load is due.
                                    m->IS_Video_Loaded = false;
                                    return;
                                }
                                if (!ad) {
                                    m->PrintStatus("Rewarded ad failed to load.");
                                    return;
                                }
                                m->PrintStatus("Rewarded ad loaded.");
                                m->rewardedAd = ad;
                                m->IS_Video_Loaded = true;
                                m->LogFullScreenEvents(*ad, "Rewarded ad", "opening",
                                                       &AD_GoogleAds_Manager::Call_For_Ads_Preload);
                            });
}

void AD_GoogleAds_Manager::ShowRewardedAd() {
    // Readiness is judged by the flag, which the load callback sets and the show below clears, so
    // a loaded ad is shown from here at most once.
    if (rewardedAd && IS_Video_Loaded) {
        engine::Ref<AD_GoogleAds_Manager> self(this);
        // The shown ad is kept until the network has reported on it: the refill replaces the
        // held one when it closes, and a reward that arrives after that must still count.
        rewardedAd->show([self, shown = rewardedAd](const admob::Reward&) {
            if (auto* m = self.get()) m->Get_Reward_Success();
        });
        // Cleared right away, not on close, so that Call_For_Ads_Preload finds it false when the
        // ad closes and loads the next one.
        IS_Video_Loaded = false;
        return;
    }
    // The same pattern as for the interstitial: load for later, and let AppLovin take this turn.
    RequestAndLoadRewardedAd();
    next_links::applovin_rewarded();
}

// Called from the reward callback and not from the close event, so a video closed before its
// reward is earned pays nothing.
void AD_GoogleAds_Manager::Get_Reward_Success() {
    if (auto* f = facade()) f->AIO_RWD_VIDEO_SUCCESS();
}

//  1. An interstitial that cannot be shown is loaded anew.
//  2. So is a rewarded ad that is not marked loaded.
//  3. And a rewarded interstitial that cannot be shown.
//  4. The return to the app that follows the closed ad shows no app-open ad.
void AD_GoogleAds_Manager::Call_For_Ads_Preload() {
    if (!interstitialAd || !interstitialAd->can_show_ad()) RequestAndLoadInterstitialAd();
    if (!rewardedAd || !IS_Video_Loaded) RequestAndLoadRewardedAd();
    if (!_rewardedInterstitialAd || !_rewardedInterstitialAd->can_show_ad()) RWD_INS_LoadAd();
    // Both flags go up whichever ad has closed, and the interClose branch of on_application_focus
    // takes both down again, so one close holds back one app-open ad.
    interClose = true;
    rewardClose = true;
}

// ---- app-open

void AD_GoogleAds_Manager::RequestAndLoadAppOpenAd() {
    PrintStatus("Requesting App Open ad.");
    if (appOpenAd) {
        appOpenAd->destroy();
        // With the pointer empty, IsAppOpenAdAvailable answers false until the new ad has arrived.
        appOpenAd.reset();
    }
    engine::Ref<AD_GoogleAds_Manager> self(this);
    sdk_ads().load_app_open(adUnitId_AppOpen, admob::ScreenOrientation::Portrait, CreateAdRequest(),
                            [self](std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error) {
                                AD_GoogleAds_Manager* m = self.get();
                                if (!m) return;
                                if (error) {
                                    m->PrintStatus("App open ad failed to load with error: " + error->get_message());
                                    return;
                                }
                                if (!ad) {
                                    // An empty answer is asked again at once, without limit.
                                    m->PrintStatus("App open ad failed to load.");
                                    m->RequestAndLoadAppOpenAd();
                                    return;
                                }
                                m->PrintStatus("App Open ad loaded. Please background the app and return.");
                                m->appOpenAd = ad;
                                // Counted from the arrival of the ad and on the clock that
                                // IsAppOpenAdAvailable reads. Past this time ShowAppOpenAd no
                                // longer shows the ad, even though it is still held.
                                m->appOpenExpireTime = m->local_now() + kAppOpenTimeoutSeconds;
                                // Closing an app-open ad requests only the next app-open ad; it
                                // does not go through Call_For_Ads_Preload and raises neither
                                // flag.
                                m->LogFullScreenEvents(*ad, "App open ad", "opened",
                                                       &AD_GoogleAds_Manager::RequestAndLoadAppOpenAd);
                            });
}

bool AD_GoogleAds_Manager::IsAppOpenAdAvailable() const {
    return appOpenAd && appOpenAd->can_show_ad() && local_now() < appOpenExpireTime;
}

// Leaves out the expiry time, so it can be true when IsAppOpenAdAvailable is false.
bool AD_GoogleAds_Manager::IsAdAvailable() const { return appOpenAd && appOpenAd->can_show_ad(); }

// Losing focus notes the time; regaining it shows an app-open ad unless a full-screen ad of
// ours took the focus, which the two flags tell.
void AD_GoogleAds_Manager::on_application_focus(bool focused) {
    if (!kept_) return;
    if (!focused) {
        PrintStatus("CHECK PAUSE");
        // Holds the moment of leaving for now; the return turns it into a duration.
        currentTime = static_cast<float>(time());
        return;
    }
    PrintStatus("FOCUS: ==========> OPEN ADS");
    // Tested ahead of the flags, so they are spent only on a return that could have shown an ad.
    if (!IsAppOpenAdAvailable()) return;
    if (interClose) {
        interClose = false;
        rewardClose = false;
        return;
    }
    if (rewardClose) {
        rewardClose = false;
        return;
    }
    // From here on currentTime is the number of seconds away: left at 120 and back at 150 gives
    // 30. The value is only logged and has no say in whether the ad is shown.
    currentTime = static_cast<float>(time()) - currentTime;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(currentTime));
    PrintStatus(std::string("CHECK TIME: ") + buf);
    PrintStatus("FOCUS: Can show open ads");
    ShowAppOpenAd();
}

void AD_GoogleAds_Manager::ShowAppOpenAd() {
    // Tested here too, for callers that do not come through on_application_focus.
    if (!IsAppOpenAdAvailable()) return;
    appOpenAd->show();
    // Counts calls to show(), not ads that have really opened.
    track_ad_event("SHOW_OPEN_ADS_ADMOB", "SHOW_OPEN_ADS_ADMOB");
    PrintStatus("Call Show app open ads....");
}

// Shows whatever ad is held, leaving out the readiness and expiry tests of ShowAppOpenAd. The
// status line is written even when nothing is held.
void AD_GoogleAds_Manager::ShowAdIfAvailable() {
    if (appOpenAd) appOpenAd->show();
    PrintStatus("ADS_OPEN");
}

void AD_GoogleAds_Manager::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->destroy();
    // Emptying the pointer matters as much as the destroy call, since the availability tests look
    // at it first.
    appOpenAd.reset();
}

// The second app-open loader. Kept for scene bindings; it holds nothing it loads, so nothing it
// loads is ever shown.
void AD_GoogleAds_Manager::LoadAd() {
    PrintStatus("REQUEST OPEN ADS");
    // This drops the ad that RequestAndLoadAppOpenAd has stored, so a call here leaves no app-open
    // ad to show until that other loader delivers one.
    DestroyAppOpenAd();
    engine::Ref<AD_GoogleAds_Manager> self(this);
    sdk_ads().load_app_open(adUnitId_AppOpen, admob::ScreenOrientation::Portrait, CreateAdRequest(),
                            [self](std::shared_ptr<admob::AppOpenAd> ad, std::optional<admob::AdError> error) {
                                AD_GoogleAds_Manager* m = self.get();
                                if (!m) return;
                                if (error) {
                                    m->PrintStatus("App open ad failed to load with error: " + error->get_message());
                                    return;
                                }
                                if (!ad) {
                                    m->PrintStatus("App open ad failed to load.");
                                    m->LoadAd();
                                    return;
                                }
                                m->PrintStatus("App Open ad loaded. Please background the app and return.");
                                m->isShowingAd = true;
                                ad->on_ad_full_screen_content_closed = [self] {
                                    if (auto* x = self.get()) {
                                        x->PrintStatus("App open ad closed.");
                                        x->isShowingAd = false;
                                        x->LoadAd();
                                    }
                                };
                            });
}

// ---- rewarded interstitial

void AD_GoogleAds_Manager::DestroyAd() {
    // Returning early keeps the log line to cases where there is an ad to destroy.
    if (!_rewardedInterstitialAd) return;
    world().log().write("Destroying rewarded interstitial ad.");
    _rewardedInterstitialAd->destroy();
    _rewardedInterstitialAd.reset();
}

void AD_GoogleAds_Manager::RWD_INS_LoadAd() {
    // The held ad goes first, so ADMOB_RWD_INS_ShowAd takes its not-ready path while the load is
    // running.
    if (_rewardedInterstitialAd) DestroyAd();
    world().log().write("Loading rewarded interstitial ad.");
    engine::Ref<AD_GoogleAds_Manager> self(this);
    sdk_ads().load_rewarded_interstitial(
        adUnitId_RWD_INS_EXTRA, admob::AdRequest{},
        [self](std::shared_ptr<admob::RewardedInterstitialAd> ad, std::optional<admob::AdError> error) {
            AD_GoogleAds_Manager* m = self.get();
            if (!m) return;
            engine::Log& log = m->world().log();
            if (error) {
                log.write("Rewarded interstitial ad failed to load an ad with error : " + error->get_message());
                return;
            }
            // The answer may hold neither an error nor an ad, and response_info() below needs an
            // ad.
            if (!ad) {
                log.write("Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            log.write("Rewarded interstitial ad loaded with response : " + ad->response_info());
            m->_rewardedInterstitialAd = ad;
            m->RegisterEventHandlers(ad);
        });
}

// Takes the place of LogFullScreenEvents for this kind of ad. Closing it reloads only the rewarded
// interstitial and leaves interClose and rewardClose untouched.
void AD_GoogleAds_Manager::RegisterEventHandlers(const std::shared_ptr<admob::RewardedInterstitialAd>& ad) {
    engine::Ref<AD_GoogleAds_Manager> self(this);
    // Copied into each handler below, so the Ref it carries lives as long as the handlers do.
    auto say = [self](std::string line) {
        if (auto* x = self.get()) x->world().log().write(line);
    };
    ad->on_ad_paid = [say](const admob::AdValue& v) {
        say("Rewarded interstitial ad paid " + std::to_string(v.value) + " " + v.currency_code + ".");
    };
    ad->on_ad_impression_recorded = [say] { say("Rewarded interstitial ad recorded an impression."); };
    ad->on_ad_clicked = [say] { say("Rewarded interstitial ad was clicked."); };
    ad->on_ad_full_screen_content_opened = [say] { say("Rewarded interstitial ad full screen content opened."); };
    ad->on_ad_full_screen_content_closed = [self] {
        if (auto* x = self.get()) {
            x->world().log().write("Rewarded interstitial ad full screen content closed.");
            x->RWD_INS_LoadAd();
        }
    };
    ad->on_ad_full_screen_content_failed = [say](const admob::AdError& e) {
        say("Rewarded interstitial ad failed to open full screen content with error : " + e.get_message());
    };
}

void AD_GoogleAds_Manager::ADMOB_RWD_INS_ShowAd() {
    if (_rewardedInterstitialAd && _rewardedInterstitialAd->can_show_ad()) {
        engine::Ref<AD_GoogleAds_Manager> self(this);
        // The viewer's reward is only reported: no game reward, and the facade is not told.
        _rewardedInterstitialAd->show([self, shown = _rewardedInterstitialAd](const admob::Reward& r) {
            if (auto* x = self.get()) {
                std::ostringstream amount;
                // A stream writes a floating-point 10 as 10, where std::to_string would write
                // 10.000000.
                amount << r.amount;
                x->world().log().write("Rewarded interstitial ad rewarded : " + amount.str());
            }
            // Stands outside the test of self and uses no member, so the reward is tracked even if
            // the manager is gone.
            track_ad_event("Done_Rewarded_interstitial_ADMOB", "Done_Rewarded_interstitial_ADMOB");
        });
        // Tracked when show() is called; the matching Done event follows only if the viewer earns
        // the reward.
        track_ad_event("SHOW_Rewarded_interstitial_ADMOB", "SHOW_Rewarded_interstitial_ADMOB");
        return;
    }
    world().log().write("Rewarded interstitial ad is not ready yet.");
    // Loads for a later call. Unlike the interstitial and rewarded paths, this one hands over to
    // no other network and only has the miss counted, provided the analytics object exists.
    RWD_INS_LoadAd();
    if (auto* a = GameAnalytics_INIT_Script::instance.get()) a->ADS_FAil_Count(3);
}

void AD_GoogleAds_Manager::LogResponseInfo() {
    if (_rewardedInterstitialAd) world().log().write(_rewardedInterstitialAd->response_info());
}
