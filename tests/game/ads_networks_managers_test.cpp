// The four network managers on their own: AppLovin's back-off and its banner and MRec, Zelvo's
// loaded flags and show-complete rules, ironSource offline and its 10-second reload, and the
// Audience Network's loads and shows.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "ads_networks_fixture.h"

namespace {

using namespace ads_networks_test;
using sdk::sim::FillPolicy;

// Drives one network manager at a time inside a simulated ad world and reads back what it did.
// Most tests build a NetWorld with a callback that sets each network's fill, latency and faults.
// They run the clock until the first loads have answered, call one manager method, and run on past
// the 1.1 s wait and the ad itself. The results are load counts, started shows, log lines, tracked
// events and rewards. Counts are usually compared with a baseline taken just before the call,
// because start-up loads add to the same totals.
constexpr double kDt = 1.0 / 60.0;

// ---------------------------------------------------------------- AppLovin MAX

TEST(AppLovinBackoff, DelayDoublesFromTwoSecondsToASixtyFourSecondCap) {
    // The argument is the number of the failure, counted from 1: retry_delay(1) is 2,
    // retry_delay(6) is 64, and failures 7 and 8 stay at 64. Powers of two are exact in a float,
    // so plain equality holds.
    const std::vector<float> want = {2, 4, 8, 16, 32, 64, 64, 64};
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(ADS_AppLovin_Manager::retry_delay(static_cast<int>(i) + 1), want[i]) << "failure " << i + 1;
}

// Game time of each load request of one format, while every load fails.
std::vector<double> failing_load_times(NetWorld& n, Format f, int count) {
    std::vector<double> at;
    // Starting from the present count leaves out requests made before the call, so the first time
    // recorded belongs to the next new request.
    int seen = n.loads(kAppLovin, f);
    // The 600 s limit ends the loop if the manager stops asking. The list then comes back short,
    // which is why callers assert its size before they index it. Eight requests need about 192 s:
    // 190 s of waits and seven answers of 0.25 s.
    while (static_cast<int>(at.size()) < count && n.w.time() < 600) {
        n.w.step();
        const int now = n.loads(kAppLovin, f);
        // At most one time is stored per step, and it is the time after the step, so a reading can
        // be a frame or so off. The callers' tolerance of three frames absorbs this.
        if (now != seen) at.push_back(n.w.time());
        seen = now;
    }
    return at;
}

TEST(AppLovinBackoff, ConsecutiveFailuresReloadAfter2_4_8_16_32_64_64) {
    for (Format f : {Format::Interstitial, Format::Rewarded, Format::RewardedInterstitial}) {
        SCOPED_TRACE(std::string(sdk::sim::format_label(f)));
        NetWorld n({}, [](auto& net) {
            all_fill_but_admob(net);
            net.config(kAppLovin).failing_loads = true;
            net.config(kAppLovin).load_latency = 0.25;
        });
        // Eight request times give the seven gaps checked below, enough to see the 64 s cap hold
        // twice.
        const std::vector<double> at = failing_load_times(n, f, 8);
        ASSERT_EQ(at.size(), 8u);
        const std::vector<double> wait = {2, 4, 8, 16, 32, 64, 64};
        // For the third failure, i is 2 and the gap expected is 0.25 + 8 = 8.25 s, give or take
        // 0.05 s.
        for (std::size_t i = 0; i < wait.size(); ++i) {
            // Each failure answers 0.25 s after its request, and the next request follows the wait.
            EXPECT_NEAR(at[i + 1] - at[i], 0.25 + wait[i], 3 * kDt) << "after failure " << i + 1;
        }
    }
    // The counters are the formats' own.
    NetWorld n({}, [](auto& net) { net.config(kAppLovin).failing_loads = true; });
    // Long enough for each format's first failure to arrive, too short for a second one, since the
    // 2 s wait lies between them.
    n.run(3.0);
    // All three formats have failed once by now. A counter shared between them would read 3, and
    // each format's wait would grow with the others' failures.
    EXPECT_EQ(n.max->interstitial_retry_attempt(), 1);
    EXPECT_EQ(n.max->rewarded_retry_attempt(), 1);
    EXPECT_EQ(n.max->rewarded_interstitial_retry_attempt(), 1);
}

TEST(AppLovinBackoff, ALoadedAdResetsTheCountSoTheNextFailureWaitsTwoSeconds) {
    NetWorld n({}, [](auto& net) {
        all_fill_but_admob(net);
        net.config(kAppLovin).failing_loads = true;
        net.config(kAppLovin).load_latency = 0.25;
    });
    failing_load_times(n, Format::Interstitial, 3);  // a load is answered as it is asked
    n.config(kAppLovin).failing_loads = false;
    // The third request is still open when the setting changes, yet it fails, because its outcome
    // was fixed when it was asked. The failure arrives 0.25 s later and brings the count to 3.
    n.run(1.0);
    EXPECT_EQ(n.max->interstitial_retry_attempt(), 3);
    // Measured from the third request, the fourth goes out at 0.25 + 8 = 8.25 s and fills at 8.5
    // s, inside the 9 s run since then.
    n.run(8.0);  // the fourth load, 8 s after the third failure, fills
    EXPECT_EQ(n.max->interstitial_retry_attempt(), 0);
    n.config(kAppLovin).failing_loads = true;
    // Shown and closed, the interstitial reloads at once; that load fails and waits 2 s.
    n.max->Applovin_ShowInterstitial_Extra_Last();
    // The helper also steps the world through the show itself. The first time it records is the
    // reload made at the close, the second is the retry after that reload failed. Without the
    // reset this would be failure 4 and the gap would be 16.25 s.
    const std::vector<double> at = failing_load_times(n, Format::Interstitial, 2);
    ASSERT_EQ(at.size(), 2u);
    // The loop stops as soon as the second request is out, before its own failure is answered, so
    // one failure is counted.
    EXPECT_EQ(n.max->interstitial_retry_attempt(), 1);
    EXPECT_NEAR(at[1] - at[0], 0.25 + 2.0, 3 * kDt);
}

TEST(AppLovinViews, BannerTopLeftOnBlackAndMRecTopRightShowAndHideTogether) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(1.0);
    auto& sdk = sdk::max::max_sdk(n.w);
    // The two view pointers are taken once and read again after every call below, so they follow
    // the live state of the views.
    const auto* banner = sdk.banner_view("max-banner");
    const auto* mrec = sdk.mrec_view("max-mrec");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(mrec, nullptr);
    EXPECT_EQ(banner->position, sdk::max::AdViewPosition::TopLeft);
    // Colour channels do not go below zero, so a zero sum means all three are zero; with the alpha
    // of 1 this is opaque black.
    EXPECT_EQ(banner->background.r + banner->background.g + banner->background.b, 0.0f);
    EXPECT_EQ(banner->background.a, 1.0f);
    EXPECT_EQ(mrec->position, sdk::max::AdViewPosition::TopRight);
    EXPECT_FALSE(banner->shown);

    n.max->AppLovin_Banner_Show();
    EXPECT_TRUE(banner->shown);
    EXPECT_TRUE(mrec->shown);
    n.max->AppLovin_Banner_Hide();
    EXPECT_FALSE(banner->shown);
    EXPECT_FALSE(mrec->shown);

    // Show and hide leave the toggles' flags alone: a toggle acts on its flag.
    n.max->AppLovin_Banner_Show();
    // The flag is false although the banner is on screen. The first toggle therefore takes its
    // show branch and changes nothing visible, and it takes a second one to hide the banner.
    EXPECT_FALSE(n.max->banner_showing_flag());
    n.max->ToggleBannerVisibility();  // flag false: shows (already up), flag true
    EXPECT_TRUE(banner->shown);
    EXPECT_TRUE(n.max->banner_showing_flag());
    n.max->ToggleBannerVisibility();
    EXPECT_FALSE(banner->shown);
    EXPECT_TRUE(mrec->shown);  // the MRec has its own toggle
    // The MRec's flag was left false by AppLovin_Banner_Show too, so this first toggle keeps the
    // MRec up and the next one hides it.
    n.max->ToggleMRecVisibility();
    EXPECT_TRUE(mrec->shown);
    n.max->ToggleMRecVisibility();
    EXPECT_FALSE(mrec->shown);
}

// Each rewarded-ad case suppresses one of the two callbacks, which shows which of them pays out.
// The reward hangs on revenue paid alone: with it missing, a received reward grants 0, and with
// only it present, 1 is granted. The rewarded interstitial gets both callbacks and still grants
// nothing.
TEST(AppLovinRewards, OnlyTheRewardedAdsRevenuePaidGrants) {
    using sdk::sim::Callback;
    struct Case {
        const char* name;
        bool interstitial;  // the rewarded interstitial rather than the rewarded ad
        std::vector<sdk::sim::Fault> faults;
        const char* logged;
        int reward;
    };
    const std::vector<Case> cases = {
        {"received reward, no revenue paid",
         false,
         {{sdk::sim::FaultKind::Never, Callback::RevenuePaid}},
         "Rewarded ad received reward",
         0},
        {"revenue paid, no received reward",
         false,
         {{sdk::sim::FaultKind::Never, Callback::RewardEarned}},
         "Rewarded ad revenue paid",
         1},
        {"rewarded interstitial, both", true, {}, "Rewarded interstitial ad revenue paid", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetWorld n({}, [&](auto& net) {
            all_fill_but_admob(net);
            net.config(kAppLovin).faults = c.faults;
        });
        // The ad has to be loaded before the request; otherwise the manager would pass on to the
        // next network and none of these callbacks would come.
        n.run(1.5);
        if (c.interstitial) {
            n.max->Applovin_ShowRewardedInterstitialAd();
        } else {
            n.max->Applovin_ShowRewardedAd();
        }
        n.run(8.0);
        // The log line proves that the ad ran and that the other callback arrived, so a reward of
        // 0 cannot come from an ad that was never shown.
        EXPECT_TRUE(n.log().contains(c.logged));
        EXPECT_EQ(n.rewards(), c.reward);
    }
}

// Used up during the 1.1 s wait: nothing shown, nothing passed on to ironSource.
TEST(AppLovinWait, AdThatStopsBeingReadyDuringTheWaitShowsNothing) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(1.5);
    n.max->Applovin_ShowRewardedInterstitialAd();
    // This show goes straight to the SDK and uses up the loaded ad while the manager is still
    // waiting, so the manager finds nothing ready when its wait ends.
    sdk::max::max_sdk(n.w).show_rewarded_interstitial_ad("max-rwd-inter");  // someone else's show
    // Half a second is short of the 1.1 s wait, so the baseline taken next holds the direct show
    // and nothing from the manager.
    n.run(0.5);
    const int shows = n.net().shows_started(Format::RewardedInterstitial);
    n.run(8.0);
    EXPECT_EQ(n.net().shows_started(Format::RewardedInterstitial), shows);
    // Readiness lost during the wait is handled differently from an ad missing at the request: the
    // second goes on to ironSource, the first just ends.
    EXPECT_EQ(n.net().shows_started(kIronSource, Format::Interstitial), 0);
    EXPECT_EQ(n.count("INS_SHOW_2_Applovon"), 0);
}

// ---------------------------------------------------------------- Zelvo Ads

TEST(ZelvoFlags, LoadedFlagsComeFromLoadsAndStaySetThroughShows) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    // No frame has run yet, so no load has been answered. The flags are set by load callbacks, not
    // by construction.
    EXPECT_FALSE(n.zelvo->interstitial_loaded_flag());
    n.run(1.5);
    EXPECT_TRUE(n.zelvo->interstitial_loaded_flag());
    EXPECT_TRUE(n.zelvo->extra_loaded_flag());
    EXPECT_TRUE(n.zelvo->rewarded_loaded_flag());
    EXPECT_TRUE(sdk::zelvo::zelvo_ads(n.w).test_mode());  // the class default
    n.zelvo->ZelvoADS_Show_RWD_VIDEO();
    n.run(8.0);
    EXPECT_TRUE(n.zelvo->rewarded_loaded_flag());  // showing and completing leave it set
    EXPECT_EQ(n.rewards(), 1);
}

// A second request while the flag is still set goes through the wait, asks to show and tracks 5;
// the show fails, the flag clears, a load is asked, and AppLovin is never reached.
TEST(ZelvoFlags, RequestOnAStaleFlagTracksThenFailsAndReloadsWithoutPassingOn) {
    NetWorld n({}, [](auto& net) {
        all_fill_but_admob(net);
        // The three fills go to the first loads of the interstitial, extra and rewarded
        // placements. The reload after the first show then gets a refusal, so the flag is left
        // standing with no ad behind it.
        net.config(kZelvo).fill = FillPolicy::scripted({true, true, true, false, false, false});
        // The first loads answer after start-up; the reloads a second later find nothing.
    });
    n.run(1.5);
    n.zelvo->ZelvoADS_ShowInterstitialAd();
    n.run(8.0);  // shown, watched, closed
    EXPECT_EQ(n.count("INS_SHOW_5_Zelvo"), 1);
    EXPECT_TRUE(n.zelvo->interstitial_loaded_flag());
    // From here on no load can set the flag again, so its clearing by the failed show stays
    // visible.
    n.config(kZelvo).fill = FillPolicy::never();
    const int loads = n.loads(kZelvo, Format::Interstitial);
    n.zelvo->ZelvoADS_ShowInterstitialAd();
    n.run(3.0);
    // The count reaches 2 while only one show ever starts, as checked below: the event is tracked
    // when the show is asked for, not when the ad appears.
    EXPECT_EQ(n.count("INS_SHOW_5_Zelvo"), 2);
    EXPECT_FALSE(n.zelvo->interstitial_loaded_flag());
    EXPECT_GT(n.loads(kZelvo, Format::Interstitial), loads);
    EXPECT_EQ(n.net().shows_started(kAppLovin, Format::Interstitial), 0);
    EXPECT_EQ(n.net().shows_started(kZelvo, Format::Interstitial), 1);
}

TEST(ZelvoFlags, ALoadReportedForAnIdOfTwoSettingsSetsBoth) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    // With both settings holding one id, the callback has to test each placement separately. A
    // chain that stopped at the first match would leave the extra flag false.
    n.zelvo->_adUnitId_Extra = n.zelvo->_adUnitId;
    // The callback is called by hand before any frame has run, so no real load can have set a
    // flag.
    n.zelvo->OnZelvoAdsAdLoaded(n.zelvo->_adUnitId);
    EXPECT_TRUE(n.zelvo->interstitial_loaded_flag());
    EXPECT_TRUE(n.zelvo->extra_loaded_flag());
    EXPECT_FALSE(n.zelvo->rewarded_loaded_flag());
}

// A grant needs both the rewarded placement's id and the Completed state. Just that pair reloads
// the rewarded video; the other cases reload the interstitial, even when the ad that ended was a
// rewarded one.
TEST(ZelvoShowComplete, OnlyARewardedVideoWatchedToTheEndGrants) {
    using State = sdk::zelvo::ShowCompletionState;
    struct Case {
        const char* name;
        bool rewarded;
        State state;
        int reward;
        Format reloaded;  // the placement asked for again
    };
    const std::vector<Case> cases = {
        {"rewarded, completed", true, State::Completed, 1, Format::Rewarded},
        {"rewarded, skipped", true, State::Skipped, 0, Format::Interstitial},
        {"rewarded, unknown", true, State::Unknown, 0, Format::Interstitial},
        {"interstitial, completed", false, State::Completed, 0, Format::Interstitial},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
        n.run(1.5);
        if (c.rewarded) n.zelvo->ZelvoADS_Show_RWD_VIDEO();  // a show this completion belongs to
        // Cleared first, so that finding it true afterwards proves the completion handler set it,
        // in every case and not just when a reward is granted.
        n.admob->rewardClose = false;
        // Both baselines are taken after the start-up loads, and no time passes before the checks,
        // so the differences come from the handler alone. A skipped rewarded video gives 0
        // rewarded loads and 1 interstitial load.
        const int rwd = n.loads(kZelvo, Format::Rewarded), ins = n.loads(kZelvo, Format::Interstitial);
        const std::string& id = c.rewarded ? n.zelvo->_adUnitId_Reward : n.zelvo->_adUnitId;
        n.zelvo->OnZelvoAdsShowComplete(id, c.state);
        EXPECT_EQ(n.rewards(), c.reward);
        EXPECT_EQ(n.loads(kZelvo, Format::Rewarded) - rwd, c.reloaded == Format::Rewarded ? 1 : 0);
        EXPECT_EQ(n.loads(kZelvo, Format::Interstitial) - ins, c.reloaded == Format::Interstitial ? 1 : 0);
        EXPECT_TRUE(n.admob->rewardClose);
        EXPECT_EQ(n.log().contains("Zelvo Ads Rewarded Ad Completed"), c.reward == 1);
    }
}

TEST(ZelvoBanner, OfflineTheBannerStillShowsButTheBackdropStaysDown) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
        engine::GameObject* strip = n.w.create("Strip");
        // The strip starts inactive, so finding it active means the manager raised it. That
        // happens only when online, while the banner itself is asked for either way.
        strip->set_active(false);
        n.facade->Banner_Canvas_Obj = strip;
        n.device().network = online ? engine::Reachability::ViaLocalArea : engine::Reachability::NotReachable;
        n.zelvo->ZelvoADS_ShowBanner();
        n.run(1.0);
        EXPECT_TRUE(sdk::zelvo::zelvo_ads(n.w).banner_visible());
        EXPECT_EQ(sdk::zelvo::zelvo_ads(n.w).banner_position(), sdk::zelvo::BannerPosition::BottomCenter);
        EXPECT_EQ(strip->active_self(), online);
    }
}

// ---------------------------------------------------------------- ironSource

TEST(IronSourceOffline, RewardedRequestNeitherShowsNorPassesOn) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(2.0);
    // The video must be available here. Otherwise the missing show could be put down to an empty
    // network rather than to the lost connection.
    ASSERT_TRUE(n.is->IsRewardVideoAvailable());
    n.device().network = engine::Reachability::NotReachable;
    n.is->ShowRewardedVideo();
    n.run(8.0);
    EXPECT_FALSE(n.first_show().has_value());
    EXPECT_EQ(n.count("ADS_FAILCount_RWD_ADS"), 0);  // Zelvo never asked
    EXPECT_EQ(n.rewards(), 0);
}

// The clock runs on through the whole test with a tick every 10 s: the tick at 10 s loads, those
// at 20 and 30 s are offline and skipped, the one at 40 s loads again, the one at 50 s fills, and
// those at 60, 70 and 80 s find an ad ready and ask for nothing.
TEST(IronSourcePoll, ReloadsEveryTenSecondsWhileOnlineAndNotReady) {
    NetWorld n({}, [](auto& net) {
        all_fill_but_admob(net);
        net.config(kIronSource).fill = FillPolicy::never();
    });
    n.run(0.5);
    const int first = n.loads(kIronSource, Format::Interstitial);
    EXPECT_EQ(first, 1);  // the first frame's load
    // This ends at 9.5 s, just before the first tick, so the failed first load has not been
    // retried by anything but the poll.
    n.run(9.0);
    EXPECT_EQ(n.loads(kIronSource, Format::Interstitial), first);
    n.run(1.0);  // 10 s
    EXPECT_EQ(n.loads(kIronSource, Format::Interstitial), first + 1);
    n.device().network = engine::Reachability::NotReachable;
    // Two ticks pass in this time. The connection is looked at on each tick, and a skipped tick is
    // not made up for later.
    n.run(20.0);  // offline: the poll asks for nothing
    EXPECT_EQ(n.loads(kIronSource, Format::Interstitial), first + 1);
    n.device().network = engine::Reachability::ViaCarrierData;
    n.run(10.0);  // back online: the next tick loads
    EXPECT_EQ(n.loads(kIronSource, Format::Interstitial), first + 2);
    // Ready: the poll leaves it.
    n.config(kIronSource).fill = FillPolicy::always();
    n.run(11.0);  // the next tick's load fills
    ASSERT_TRUE(sdk::ironsource::ironsource(n.w).is_interstitial_ready());
    const int ready = n.loads(kIronSource, Format::Interstitial);
    n.run(30.0);
    EXPECT_EQ(n.loads(kIronSource, Format::Interstitial), ready);
}

TEST(IronSourceBanner, OfflineTheBannerIsStillAskedForButTheBackdropStaysDown) {
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
        engine::GameObject* strip = n.w.create("Strip");
        strip->set_active(false);
        n.facade->Banner_Canvas_Obj = strip;
        n.run(1.0);
        n.device().network = online ? engine::Reachability::ViaLocalArea : engine::Reachability::NotReachable;
        n.is->Show_Banner_ADS();
        n.run(1.0);
        EXPECT_TRUE(sdk::ironsource::ironsource(n.w).banner_visible());
        EXPECT_EQ(sdk::ironsource::ironsource(n.w).banner_position(), sdk::ironsource::BannerPosition::Bottom);
        EXPECT_EQ(strip->active_self(), online);
        n.is->HideBanner_ADS();
        // Read with no frame in between: hiding takes effect within the call.
        EXPECT_FALSE(sdk::ironsource::ironsource(n.w).banner_visible());
    }
}

TEST(IronSourcePause, ThePauseStateGoesToTheNetwork) {
    NetWorld n;
    n.run(0.1);
    n.w.send_application_pause(true);
    EXPECT_TRUE(sdk::ironsource::ironsource(n.w).application_paused());
    // Both directions are sent, because the manager has to hand on the state it receives and not
    // merely report that a pause event came.
    n.w.send_application_pause(false);
    EXPECT_FALSE(sdk::ironsource::ironsource(n.w).application_paused());
}

// ---------------------------------------------------------------- Audience Network

TEST(AudienceNetwork, FirstFrameLoadsOnlyTheSetPlacements) {
    for (bool set : {true, false}) {
        SCOPED_TRACE(set ? "placements set" : "placements empty");
        NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
        // The ids are cleared after construction and before the first frame. This works because
        // the manager reads them in that frame; clearing them later would come after the loads.
        if (!set) {
            n.fb->Interstitialid.clear();
            n.fb->Rewardvideoid.clear();
        }
        n.run(1.0);
        EXPECT_EQ(n.loads(kFacebook, Format::Interstitial), set ? 1 : 0);
        EXPECT_EQ(n.loads(kFacebook, Format::Rewarded), set ? 1 : 0);
        // The banner has no start-up load in either case; it is loaded when it is asked for.
        EXPECT_EQ(n.loads(kFacebook, Format::Banner), 0);
        EXPECT_EQ(n.fb->interstitial_loaded_flag(), set);
        EXPECT_EQ(n.fb->rewarded_loaded_flag(), set);
    }
}

// "Show Int" at once, the ad 1.1 s later with code 4; a new object is made as it goes up, and
// the close disposes that one and makes a third.
TEST(AudienceNetwork, InterstitialShowsAfterTheWaitAndTheCloseReplacesTheNextObject) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(1.0);
    // Kept for comparison: the manager swaps its held object during the show, and the test has to
    // tell the objects apart.
    auto a = n.fb->held_interstitial();
    n.fb->ShowInterstitial();
    EXPECT_TRUE(n.log().contains("Show Int"));
    EXPECT_FALSE(n.net().showing());
    // At 1.05 s the 1.1 s wait is still running; the next 0.2 s brings the total to 1.25 s, past
    // its end.
    n.run(1.05);
    EXPECT_FALSE(n.net().showing());
    n.run(0.2);
    EXPECT_EQ(n.first_show(), (Shown{kFacebook, Format::Interstitial}));
    EXPECT_EQ(n.count("INS_SHOW_4_Facebook"), 1);
    auto b = n.fb->held_interstitial();
    EXPECT_NE(a, b);
    n.run(7.0);  // watched and closed
    EXPECT_TRUE(n.log().contains("Interstitial ad did close."));
    // The close handler disposes whatever object the manager holds at that moment. That is b, made
    // when the ad went up, and not a, which was the ad on screen.
    EXPECT_TRUE(b->disposed());
    EXPECT_NE(n.fb->held_interstitial(), b);
    EXPECT_FALSE(n.fb->held_interstitial()->disposed());
}

TEST(AudienceNetwork, RewardedVideoGrantsOnCompletionAndOnlyLogsAnEarlyExit) {
    struct Case {
        const char* name;
        sdk::sim::Viewer viewer;
        int reward;
        // Whether the two log lines about leaving early are expected. They go with a reward of 0,
        // while the close line is logged in both cases.
        bool destroyed_lines;
    };
    for (const Case& c :
         {Case{"watched", sdk::sim::Viewer::Watch, 1, false}, Case{"closed early", sdk::sim::Viewer::Close, 0, true}}) {
        SCOPED_TRACE(c.name);
        NetWorld n({}, [&](auto& net) {
            all_fill_but_admob(net);
            net.config(kFacebook).viewer = c.viewer;
        });
        n.run(1.0);
        EXPECT_EQ(n.fb->held_rewarded()->reward_data().user_id, "USER_ID");
        EXPECT_EQ(n.fb->held_rewarded()->reward_data().currency, "REWARD_ID");
        n.fb->ShowRewardedVideo();
        EXPECT_TRUE(n.log().contains("Show Reward Video"));
        // The flag drops as soon as the show is requested, with the ad still to come. Offline, the
        // request leaves it set.
        EXPECT_FALSE(n.fb->rewarded_loaded_flag());
        // Long enough for the wait, the viewing, the close and the load of the replacement video,
        // whose flag is checked below.
        n.run(8.0);
        EXPECT_EQ(n.rewards(), c.reward);
        EXPECT_EQ(n.log().contains("Rewarded video activity destroyed without being closed first."), c.destroyed_lines);
        EXPECT_EQ(n.log().contains("Game should resume. User should not get a reward."), c.destroyed_lines);
        EXPECT_TRUE(n.log().contains("Rewarded video ad did close."));
        // The closed video was replaced by a new one, which has loaded.
        EXPECT_TRUE(n.fb->rewarded_loaded_flag());
        EXPECT_FALSE(n.fb->did_close_flag());
    }
}

TEST(AudienceNetwork, OfflineRewardedOnlyLogs) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(1.0);
    n.device().network = engine::Reachability::NotReachable;
    const int loads = n.loads(kFacebook, Format::Rewarded);
    n.fb->ShowRewardedVideo();
    n.run(8.0);
    EXPECT_TRUE(n.log().contains("Show Reward Video"));
    // The loaded video is kept and no new one is asked for, so it is still there once the
    // connection returns. The log line comes either way, before the connection matters.
    EXPECT_TRUE(n.fb->rewarded_loaded_flag());
    EXPECT_EQ(n.loads(kFacebook, Format::Rewarded), loads);
    EXPECT_FALSE(n.first_show().has_value());
    EXPECT_EQ(n.count("ADS_FAILCount_RWD_ADS"), 0);
}

TEST(AudienceNetwork, BannerShowsAtTheBottomAndTwoHidesDisposeTheSameViewTwice) {
    NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
    n.run(0.5);
    n.fb->Show_Banner_ADS();
    n.run(1.0);
    // Held by the test so that the view can still be read after it has been hidden.
    auto view = n.fb->held_banner();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(view->position(), sdk::audience_network::AdPosition::Bottom);
    EXPECT_EQ(view->size(), sdk::audience_network::AdSize::BannerHeight50);
    EXPECT_TRUE(n.log().contains("Banner loaded."));
    n.fb->HideBanner_ADS();
    // The manager keeps its reference after the first hide, so the second one reaches the same
    // view. Disposing a view must therefore bear being repeated.
    n.fb->HideBanner_ADS();
    EXPECT_EQ(view->disposals(), 2);
    EXPECT_FALSE(view->visible());
    EXPECT_EQ(n.log().count("Hide Banner"), 2);
}

}  // namespace
