// The AdMob manager on the simulated network: the first links of the chains, the banner, the
// app-open ad with its return flags and 4-hour expiry, the rewarded interstitial at the end of
// the interstitial chain, and the faults a real network shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/ads_fixture.h"
#include "game/state/prefs_keys.h"

using ads_test::AdsWorld;
using ads_test::Pair;
using sdk::sim::FaultKind;
using sdk::sim::FillPolicy;
using sdk::sim::Format;

namespace {

const Pair kAppOpen{"SHOW_OPEN_ADS_ADMOB", "SHOW_OPEN_ADS_ADMOB"};

engine::LocalDateTime at(int hour, int minute) {
    engine::LocalDateTime t;
    t.hour = hour;
    t.minute = minute;
    return t;
}

// Start-up has loaded every format; the clock read 10:00 when they loaded.
struct Loaded : AdsWorld {
    Loaded() {
        device().clock = at(10, 0);
        run(2.0);
    }
    void leave_and_return() {
        w.send_application_focus(false);
        w.step();
        w.send_application_focus(true);
        w.step();
    }
    // A full-screen ad runs to its end and gives the focus back.
    void watch() { run(admob_net().ad_seconds + 2.0); }
};

TEST(AppOpen, PlainReturnShowsTheHeldAd) {
    Loaded a;
    ASSERT_TRUE(a.admob->IsAppOpenAdAvailable());
    a.device().clock = at(13, 59);
    a.leave_and_return();
    EXPECT_EQ(a.count(kAppOpen), 1);
    EXPECT_TRUE(a.w.log().contains("FOCUS: Can show open ads"));
    EXPECT_TRUE(a.net().showing());
}

// Loaded at 10:00: shown at 13:59, never at 14:00 or later, and not reloaded for its age.
TEST(AppOpen, FourHourExpiry) {
    for (auto [h, m, shown] : {std::tuple{13, 59, 1}, std::tuple{14, 0, 0}, std::tuple{18, 30, 0}}) {
        Loaded a;
        const int loads = a.net().loads_requested("AdMob", Format::AppOpen);
        a.device().clock = at(h, m);
        a.leave_and_return();
        EXPECT_EQ(a.count(kAppOpen), shown) << h << ":" << m;
        EXPECT_EQ(a.net().loads_requested("AdMob", Format::AppOpen), loads);
    }
}

TEST(AppOpen, ReturnAfterAnInterstitialRequestClearsBothFlags) {
    Loaded a;
    a.admob_net().fill = FillPolicy::never();  // the chain finds nothing: the flag stays all the same
    a.facade->AIO_Show_INS();
    a.admob->rewardClose = true;
    a.leave_and_return();
    EXPECT_EQ(a.count(kAppOpen), 0);
    EXPECT_FALSE(a.admob->interClose);
    EXPECT_FALSE(a.admob->rewardClose);
    a.leave_and_return();  // the next plain return shows it
    EXPECT_EQ(a.count(kAppOpen), 1);
}

TEST(AppOpen, ReturnAfterARewardedRequestClearsOnlyItsFlag) {
    Loaded a;
    a.admob->rewardClose = true;
    a.leave_and_return();
    EXPECT_EQ(a.count(kAppOpen), 0);
    EXPECT_FALSE(a.admob->rewardClose);
}

TEST(AppOpen, WithNoAdAvailableFlagsWait) {
    AdsWorld a;
    a.admob_net().fill = FillPolicy::never();
    a.run(2.0);
    a.admob->interClose = true;
    a.w.send_application_focus(false);
    a.w.send_application_focus(true);
    EXPECT_TRUE(a.admob->interClose);
    EXPECT_EQ(a.count(kAppOpen), 0);
}

// The network takes the focus for the interstitial and gives it back: no app-open ad follows.
TEST(Interstitial, HeldAdShowsAtOnceAndTheReturnShowsNoAppOpen) {
    Loaded a;
    a.facade->AIO_Show_INS();
    a.watch();
    EXPECT_EQ(a.net().shows_started("AdMob", Format::Interstitial), 1);
    EXPECT_EQ(a.count({"INS_SHOW_1_Admob", "INS_SHOW_1_Admob"}), 1);
    EXPECT_EQ(a.count(kAppOpen), 0);
    EXPECT_TRUE(a.w.log().contains("Interstitial ad closed."));
}

// Each full-screen format reports its whole life in the log under its own name, and a close
// starts its own next load.
TEST(FullScreenAds, EachFormatLogsItsEventsUnderItsName) {
    struct Case {
        const char* what;
        const char* opened;
        Format format;
        std::function<void(Loaded&)> show;
    };
    const std::vector<Case> cases = {
        {"Interstitial ad", "opening", Format::Interstitial, [](Loaded& a) { a.facade->AIO_Show_INS(); }},
        {"Rewarded ad", "opening", Format::Rewarded, [](Loaded& a) { a.facade->AIO_Show_RWD(); }},
        {"App open ad", "opened", Format::AppOpen,
         [](Loaded& a) {
             a.device().clock = at(11, 0);
             a.leave_and_return();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Loaded a;
        const int loads = a.net().loads_requested("AdMob", c.format);
        c.show(a);
        a.run(0.5);
        a.net().click_ad();
        a.watch();
        const std::string what = c.what;
        const engine::Log& log = a.w.log();
        EXPECT_TRUE(log.contains(what + " " + c.opened + "."));
        EXPECT_TRUE(log.contains(what + " recorded an impression."));
        EXPECT_TRUE(log.contains(what + " recorded a click."));
        EXPECT_TRUE(log.contains(what + " closed."));
        const std::string paid = what + " received a paid event. (currency: USD, value: ";
        EXPECT_TRUE(std::any_of(log.lines().begin(), log.lines().end(),
                                [&](const std::string& l) { return l.rfind(paid, 0) == 0; }));
        EXPECT_GT(a.net().loads_requested("AdMob", c.format), loads);
    }
}

// Not ready and no AppLovin manager in the run: reload, and the chain ends at this link.
TEST(Interstitial, NotReadyLoadsAndEndsWithoutTheNextManager) {
    AdsWorld a;
    a.admob_net().fill = FillPolicy::never();
    a.run(2.0);
    const int loads = a.net().loads_requested("AdMob", Format::Interstitial);
    a.facade->AIO_Show_INS();
    a.run(2.0);
    EXPECT_EQ(a.net().loads_requested("AdMob", Format::Interstitial), loads + 1);
    EXPECT_EQ(a.net().shows_started(Format::Interstitial), 0);
    EXPECT_EQ(a.count({"INS_ADS_DONE", "INS_ADS_DONE"}), 0);
}

TEST(Rewarded, WatchedToTheEndGrantsOnceThenRefills) {
    Loaded a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 4);
    const int loads = a.net().loads_requested("AdMob", Format::Rewarded);
    a.facade->AIO_Show_RWD();
    a.watch();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    EXPECT_EQ(a.count({"3X_RWD_DONE", "3X_VIDEO_DONE"}), 1);
    EXPECT_EQ(a.net().loads_requested("AdMob", Format::Rewarded), loads + 1);
    EXPECT_EQ(a.count(kAppOpen), 0);
}

TEST(Rewarded, ClosedEarlyGrantsNothingAndStillRefills) {
    for (auto viewer : {sdk::sim::Viewer::Skip, sdk::sim::Viewer::Close}) {
        Loaded a;
        a.admob_net().viewer = viewer;
        a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
        a.facade->AIO_Show_RWD();
        a.watch();
        EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 0);
        EXPECT_TRUE(a.w.log().contains("Rewarded ad closed."));
        EXPECT_TRUE(a.admob->video_loaded_mark());
    }
}

TEST(Rewarded, NotReadyLoadsAgainAndShowsNothing) {
    AdsWorld a;
    a.admob_net().fill = FillPolicy::never();
    a.run(2.0);
    EXPECT_FALSE(a.admob->video_loaded_mark());
    a.facade->AIO_Show_RWD();
    a.run(8.0);
    EXPECT_EQ(a.net().shows_started(Format::Rewarded), 0);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 0);
}

// Three requests with good loads: load, show the same view, then a fresh one.
TEST(Banner, ThreeRequestsLoadShowAndReplace) {
    AdsWorld a;
    a.admob->Show_Banner_ADS();
    a.run(1.0);
    auto first = a.admob->held_banner();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->visible());
    EXPECT_TRUE(a.admob->banner_loaded_mark());
    EXPECT_TRUE(a.strip->active_self());
    a.facade->AIO_Hide_Banner();
    EXPECT_FALSE(first->visible());
    EXPECT_TRUE(a.admob->banner_loaded_mark());
    a.facade->AIO_Show_Banner();
    a.run(0.3);
    EXPECT_EQ(a.admob->held_banner(), first);
    EXPECT_TRUE(first->visible());
    EXPECT_FALSE(a.admob->banner_loaded_mark());
    a.admob->Show_Banner_ADS();
    EXPECT_TRUE(first->destroyed());
    EXPECT_NE(a.admob->held_banner(), first);
}

TEST(Banner, LoadFailureClearsTheMarkAndRaisesNoStrip) {
    AdsWorld a;
    a.admob_net().fill = FillPolicy::never();
    a.admob->Show_Banner_ADS();
    a.run(1.0);
    EXPECT_FALSE(a.admob->banner_loaded_mark());
    EXPECT_FALSE(a.strip->active_self());
}

// Link 7: nothing held ends the interstitial chain with its failure event and a reload.
TEST(RewardedInterstitial, NotReadyReportsFailureThreeAndLoads) {
    AdsWorld a;
    a.admob_net().fill = FillPolicy::never();
    a.run(2.0);
    const int loads = a.net().loads_requested("AdMob", Format::RewardedInterstitial);
    a.admob->ADMOB_RWD_INS_ShowAd();
    EXPECT_TRUE(a.w.log().contains("Rewarded interstitial ad is not ready yet."));
    EXPECT_EQ(a.count({"ADS_FAILCount_RWD_INS_ADS", "ADS_FAILCount_RWD_INS_ADS"}), 1);
    EXPECT_EQ(a.net().loads_requested("AdMob", Format::RewardedInterstitial), loads + 1);
}

// Its reward is only reported: no game reward, no count.
TEST(RewardedInterstitial, WatchedSendsItsEventsOnly) {
    Loaded a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
    a.admob->ADMOB_RWD_INS_ShowAd();
    a.watch();
    EXPECT_EQ(a.count({"SHOW_Rewarded_interstitial_ADMOB", "SHOW_Rewarded_interstitial_ADMOB"}), 1);
    EXPECT_EQ(a.count({"Done_Rewarded_interstitial_ADMOB", "Done_Rewarded_interstitial_ADMOB"}), 1);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 0);
}

TEST(RewardedInterstitial, EmptyAnswerLeavesNoneHeld) {
    AdsWorld a;
    sdk::admob::mobile_ads(a.w).answer_next_load_empty();
    a.admob->RWD_INS_LoadAd();
    a.run(1.0);
    EXPECT_FALSE(a.admob->held_rewarded_interstitial());
    EXPECT_TRUE(
        a.w.log().contains("Unexpected error: Rewarded interstitial load event fired with null ad and null error."));
}

// Faults: the reward follows the network's reports, a late one still lands once, a lost close
// only loses the refill, and loads that keep failing never show or grant anything.
TEST(Faults, LateRewardAfterASceneChangeGrantsOnce) {
    Loaded a;
    a.admob_net().faults = {{FaultKind::Late, sdk::sim::Callback::RewardEarned}};
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 5);
    a.facade->AIO_Show_RWD();
    a.watch();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 0);
    a.w.register_scene("Other", 1, [](engine::World&) {});
    a.w.load_scene("Other");
    a.run(1.0);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    EXPECT_EQ(a.count({"25X_RWD_DONE", "25X_VIDEO_DONE"}), 1);
}

TEST(Faults, MissingCloseGrantsTheRewardOnceAndSkipsTheRefill) {
    Loaded a;
    a.admob_net().faults = {{FaultKind::Never, sdk::sim::Callback::Closed}};
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 2);
    a.facade->AIO_Show_RWD();
    a.watch();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    EXPECT_FALSE(a.w.log().contains("Rewarded ad closed."));
}

TEST(Faults, DuplicateLoadAnswerShowsOneVideoAndGrantsOnce) {
    AdsWorld a;
    a.admob_net().faults = {{FaultKind::Twice, sdk::sim::Callback::Loaded}};
    a.run(2.0);
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 3);
    a.facade->AIO_Show_RWD();
    a.run(8.0);
    a.facade->AIO_Show_RWD();  // the second load answer is the same ad: not shown again
    a.run(8.0);
    EXPECT_LE(a.prefs().get_int(keys::REWARD_VALUE), 2);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), a.count({"KITE_RWD_DONE", "KITE_VIDEO_DONE"}));
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), a.net().shows_started("AdMob", Format::Rewarded));
}

TEST(Faults, EndlessLoadFailuresShowAndGrantNothing) {
    AdsWorld a;
    a.admob_net().failing_loads = true;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
    for (int i = 0; i < 20; ++i) {
        a.facade->AIO_Show_RWD();
        a.facade->AIO_Show_INS();
        a.facade->AIO_Show_Banner();
        a.run(1.0);
    }
    EXPECT_EQ(a.net().shows_started(Format::Rewarded) + a.net().shows_started(Format::Interstitial), 0);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 0);
    EXPECT_EQ(a.net().pending_callbacks(), 0u);
}

}  // namespace
