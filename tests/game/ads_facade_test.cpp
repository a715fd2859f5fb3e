// The ad facade as the screens and the networks see it: reward routing by code, the
// interstitial show report, the two notices, the promotion click and the banner strip.
#include <gtest/gtest.h>

#include <limits>

#include "game/ads_fixture.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"

using ads_test::AdsWorld;
using ads_test::Pair;

namespace {

// These tests drive the ad facade in a headless world and read back what it left behind: saved
// preferences, analytics ad events, opened links, and which dialogs are up. A reward test writes a
// code to REWARD_ADS_TYPE and then reports success, so the code reaches the facade only through
// the preferences and must be written first. Each test builds its own world, so counts and events
// start fresh. The two halves of kDone differ by one underscore and must match the reported pair
// exactly.
const Pair kDone{"TOTAL_RWD_VIDEO__DONE", "TOTAL_RWD_VIDEO_DONE"};

struct RouteCase {
    int code;
    // The event expected second, right after kDone.
    Pair event;  // empty: none
};

class RewardRouting : public ::testing::TestWithParam<RouteCase> {};

// Starts at 2147483647, where a plain increment would overflow a signed int, so the count has to
// stop at the limit.
TEST(RewardCount, AFullCountStaysFull) {
    AdsWorld a;
    a.prefs().set_int(keys::REWARD_VALUE, std::numeric_limits<int>::max());
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), std::numeric_limits<int>::max());
}

// Every code counts the video, reports it done and stops the next app-open ad; only 1..5 send
// their own event, whether or not the screen that owns the reward is up.
TEST_P(RewardRouting, CountsReportsAndSendsTheCodesEvent) {
    AdsWorld a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, GetParam().code);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    auto ev = a.ad_events();
    // Stops the test here if nothing was reported, since ev[0] on an empty vector is undefined.
    ASSERT_FALSE(ev.empty());
    EXPECT_EQ(ev[0], kDone);
    // RouteCase{6, {}} leaves both strings empty, so an empty first half marks a code that sends
    // kDone alone.
    if (GetParam().event.first.empty()) {
        EXPECT_EQ(ev.size(), 1u);
    } else {
        ASSERT_EQ(ev.size(), 2u);
        EXPECT_EQ(ev[1], GetParam().event);
    }
    EXPECT_TRUE(a.admob->rewardClose);
}

// Codes 0, 6, 7 and -1 fall outside 1..5 on both sides and expect one event; the five between
// expect two.
INSTANTIATE_TEST_SUITE_P(EveryCode, RewardRouting,
                         ::testing::Values(RouteCase{0, {}},  // key never written
                                           RouteCase{1, {"MONEY_RWD_DONE", "MONEY_VIDEO_DONE"}},
                                           RouteCase{2, {"SKIP_RWD_DONE", "SKIP_VIDEO_DONE"}},
                                           RouteCase{3, {"KITE_RWD_DONE", "KITE_VIDEO_DONE"}},
                                           RouteCase{4, {"3X_RWD_DONE", "3X_VIDEO_DONE"}},
                                           RouteCase{5, {"25X_RWD_DONE", "25X_VIDEO_DONE"}}, RouteCase{6, {}},
                                           RouteCase{7, {}}, RouteCase{-1, {}}));

// A plain TEST takes no parameter though it shares the fixture's name. The parameterized runs are
// listed as EveryCode/RewardRouting, so the two groups don't clash.
TEST(RewardRouting, MoneyCodePaysTheHomeScreen1250Once) {
    AdsWorld a;
    a.w.begin_build();
    a.w.create("HOME")->add_component<HomeScreen>();
    a.w.end_build();
    a.w.step();
    // Read after the first step, so coins set while the home screen starts up are not taken for
    // reward.
    const int before = a.prefs().get_int(keys::M_TOTAL_COINS);
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    // Leaves time for a payment made on a later frame. A second payment in that second would give
    // before + 2500 and fail.
    a.run(1.0);
    EXPECT_EQ(a.prefs().get_int(keys::M_TOTAL_COINS), before + 1250);
}

TEST(RewardRouting, MoneyCodeWithNoHomeScreenPaysNothingButCounts) {
    AdsWorld a;
    // A start other than zero tells the outcomes apart: a payment would leave 1290, a wiped
    // balance 0.
    a.prefs().set_int(keys::M_TOTAL_COINS, 40);
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    a.run(1.0);
    EXPECT_EQ(a.prefs().get_int(keys::M_TOTAL_COINS), 40);
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    EXPECT_EQ(a.count({"MONEY_RWD_DONE", "MONEY_VIDEO_DONE"}), 1);
}

// A network that reports one video twice: granted twice, as the facade keeps no request state.
TEST(RewardRouting, SuccessReportedTwiceGrantsTwice) {
    AdsWorld a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 5);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 2);
    EXPECT_EQ(a.count({"25X_RWD_DONE", "25X_VIDEO_DONE"}), 2);
}

// The code written last decides, even for a video asked for earlier by another screen.
TEST(RewardRouting, StaleCodeIsTheOneWrittenLast) {
    AdsWorld a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 2);
    a.facade->AIO_Show_RWD();
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 4);
    a.facade->AIO_Show_RWD();
    // Both successes read the code at this moment, when it is 4, so 3X is reported twice and SKIP
    // not at all, although the first request was made under 2.
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.count({"3X_RWD_DONE", "3X_VIDEO_DONE"}), 2);
    EXPECT_EQ(a.count({"SKIP_RWD_DONE", "SKIP_VIDEO_DONE"}), 0);
}

// The wheel's code: the signal the sound manager grants the spin on, and nothing else.
TEST(RewardRouting, FreeSpinCodeRaisesTheVideoCompletedSignal) {
    AdsWorld a;
    a.prefs().set_int(keys::REWARD_ADS_TYPE, AIO_Ads_Manager::kFreeSpinCode);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.prefs().get_int(keys::VIDEO_COMPLETED_CHK), 1);
    // The first success left the signal at 1, so it is cleared by hand; otherwise the last check
    // would read the old value.
    a.prefs().set_int(keys::VIDEO_COMPLETED_CHK, 0);
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 1);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    EXPECT_EQ(a.prefs().get_int(keys::VIDEO_COMPLETED_CHK), 0);
}

TEST(RewardRouting, NoReporterNoEventsAndNoFailure) {
    // AdMob is present and the reporter left out. The reward count must still rise, as it does not
    // depend on reporting.
    AdsWorld a(true, false);
    a.prefs().set_int(keys::REWARD_ADS_TYPE, 3);
    a.facade->AIO_RWD_VIDEO_SUCCESS();
    a.facade->AIO_Show_INS();
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_VALUE), 1);
    EXPECT_TRUE(a.ad_events().empty());
}

struct ShowCodeCase {
    int val;
    const char* name;  // null: only "INS_ADS_DONE"
};

TEST(InterstitialReport, EachShowCodeNamesItsNetwork) {
    // 0 and 9 sit just outside the named range 1..8 and expect the general event only.
    const ShowCodeCase cases[] = {
        {0, nullptr},
        {1, "INS_SHOW_1_Admob"},
        {2, "INS_SHOW_2_Applovon"},
        {3, "INS_SHOW_3_Ironsource"},
        {4, "INS_SHOW_4_Facebook"},
        {5, "INS_SHOW_5_Zelvo"},
        {6, "INS_SHOW_6_Applovon_extra"},
        {7, "INS_SHOW_7_Zelvo_Extra"},
        {8, "INS_SHOW_8_Chartboost"},
        {9, nullptr},
    };
    for (const auto& c : cases) {
        // A new world for each code keeps the outbox to this one call, so the size checks are
        // exact.
        AdsWorld a;
        a.facade->INS_ADS_DONE_TRACK(c.val);
        auto ev = a.ad_events();
        ASSERT_GE(ev.size(), 1u) << c.val;
        EXPECT_EQ(ev[0], Pair("INS_ADS_DONE", "INS_ADS_DONE")) << c.val;
        // Tested before a Pair is built, because making a std::string from a null pointer is
        // undefined.
        if (c.name) {
            ASSERT_EQ(ev.size(), 2u) << c.val;
            EXPECT_EQ(ev[1], Pair(c.name, c.name));
        } else {
            EXPECT_EQ(ev.size(), 1u) << c.val;
        }
    }
}

TEST(Requests, WithoutAdmobNothingIsAskedButTheCallsAreReported) {
    AdsWorld a(false);
    a.facade->AIO_Show_INS();
    a.facade->AIO_Show_RWD();
    a.facade->AIO_Show_Banner();
    a.run(2.0);
    EXPECT_EQ(a.net().shows_started(sdk::sim::Format::Interstitial), 0);
    // Comparing the whole list fixes the order and also shows that the banner call adds no ad
    // event; it appears only in the log.
    EXPECT_EQ(a.ad_events(),
              (std::vector<Pair>{{"INS_ADS_CALL", "INS_ADS_CALL"}, {"TOTAL_RWD_VIDEO_CALL", "TOTAL_RWD_VIDEO_CALL"}}));
    EXPECT_TRUE(a.w.log().contains("Call_ Show Banner"));
}

TEST(Requests, EachRequestSetsItsReturnFlag) {
    AdsWorld a;
    a.facade->AIO_Show_INS();
    EXPECT_TRUE(a.admob->interClose);
    // Checked between the two requests, so an interstitial that also set the reward flag would be
    // caught.
    EXPECT_FALSE(a.admob->rewardClose);
    a.facade->AIO_Show_RWD();
    EXPECT_TRUE(a.admob->rewardClose);
}

// The notices: up at once, down 1.2 s of game time later, on the facade's own object.
TEST(Notices, AdsComingAndPleaseWaitCloseAfterOnePointTwoSeconds) {
    AdsWorld a;
    for (auto [show, dialog] : {std::pair{&AIO_Ads_Manager::ADS_Coming_Dialog_Show, a.coming},
                                std::pair{&AIO_Ads_Manager::PleaseWait_Dialog_Show, a.wait}}) {
        (a.facade->*show)();
        EXPECT_TRUE(dialog->active_self());
        // 1.15 s and then 1.25 s bracket the 1.2 s wait with 0.05 s on each side, so the result
        // does not hang on the exact frame.
        a.run(1.15);
        EXPECT_TRUE(dialog->active_self());
        a.run(0.1);
        EXPECT_FALSE(dialog->active_self());
    }
}

TEST(Notices, PausedGameHoldsTheNotice) {
    AdsWorld a;
    a.facade->ADS_Coming_Dialog_Show();
    a.w.set_time_scale(0);
    a.run(0.5);
    // Stepped by frame count, so frames keep passing while game time stands still.
    a.w.run_frames(200);
    EXPECT_TRUE(a.coming->active_self());
}

// Two calls, two waits: the first to end hides the notice.
TEST(Notices, SecondCallDoesNotExtendTheFirst) {
    AdsWorld a;
    a.facade->PleaseWait_Dialog_Show();
    a.run(0.6);
    a.facade->PleaseWait_Dialog_Show();
    // Now 1.25 s after the first call but only 0.65 s after the second, whose own wait would end
    // at 1.8 s.
    a.run(0.65);
    EXPECT_FALSE(a.wait->active_self());
}

TEST(Notices, ManualCloseHidesAtOnceAndTheWaitStillEnds) {
    AdsWorld a;
    a.facade->PleaseWait_Close_Dialog_Menually();  // nothing showing: no effect
    EXPECT_FALSE(a.wait->active_self());
    a.facade->PleaseWait_Dialog_Show();
    a.facade->PleaseWait_Close_Dialog_Menually();
    EXPECT_FALSE(a.wait->active_self());
    a.wait->set_active(true);  // something else raised it again
    // The wait begun by the show call outlives the manual close: 1.3 s is past its 1.2 s, so it
    // takes down the dialog raised by hand.
    a.run(1.3);
    EXPECT_FALSE(a.wait->active_self());
}

TEST(Notices, SurviveASceneLoad) {
    AdsWorld a;
    a.facade->ADS_Coming_Dialog_Show();
    a.w.load_scene("Empty");
    a.w.step();
    // Stops here if the facade is gone, since a.coming below is a raw pointer to its child object.
    ASSERT_TRUE(AIO_Ads_Manager::instance.get());
    a.run(1.3);
    EXPECT_FALSE(a.coming->active_self());
}

TEST(Promotion, ClickReportsOpensAndHidesEveryPanel) {
    AdsWorld a;
    a.facade->BT_ADS_CLIK();  // no panels: still reported and opened
    engine::GameObject* p1 = a.w.create("Promo1");
    engine::GameObject* p2 = a.w.create("Promo2");
    a.facade->ADS_Canvas_Obj = {p1, p2};
    a.facade->BT_ADS_CLIK();
    EXPECT_FALSE(p1->active_self());
    EXPECT_FALSE(p2->active_self());
    // One click without panels and one with two: the event and the link count clicks, not panels.
    EXPECT_EQ(a.count({"S2_LINK_Click", "S2_LINK_Click"}), 2);
    EXPECT_EQ(a.device().opened_urls, (std::vector<std::string>{a.facade->Promotion_URL, a.facade->Promotion_URL}));
}

TEST(Banner, StripUpWithTheBannerAndDownOnHide) {
    AdsWorld a;
    a.facade->Show_Baanner_Canvas_Object();
    // The fixture starts the strip inactive, so this shows a real change.
    EXPECT_TRUE(a.strip->active_self());
    a.facade->AIO_Hide_Banner();
    EXPECT_FALSE(a.strip->active_self());
    EXPECT_TRUE(a.w.log().contains("Call_ Hide Banner"));
}

TEST(Registration, OneFacadeALaterCopyRemovesItself) {
    AdsWorld a;
    a.w.begin_build();
    auto* copy = a.w.create("AIO_ADS_MANAGER")->add_component<AIO_Ads_Manager>();
    a.w.end_build();
    // The copy is destroyed during the step, so it is watched through a Ref, which then reads
    // null, and not through the raw pointer.
    engine::Ref<AIO_Ads_Manager> copy_ref(copy);
    a.w.step();
    EXPECT_FALSE(copy_ref.get());
    EXPECT_EQ(AIO_Ads_Manager::instance.get(), a.facade);
}

}  // namespace
