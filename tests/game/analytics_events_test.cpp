// The analytics reporter's events as the outbox records them: types, statuses and texts.
#include <gtest/gtest.h>

#include "game/ads/call_ads_method.h"
#include "game/ads_fixture.h"
#include "game/state/prefs_keys.h"

using ads_test::AdsWorld;
using ads_test::Pair;
using sdk::analytics::AdType;
using sdk::analytics::EventKind;
using sdk::analytics::ProgressionStatus;

namespace {

// Calls the reporter's methods directly and compares the events they leave in the outbox, field by
// field. Events are matched by position, so the order of the calls in a test has to agree with its
// expected table. Statuses and ad types are stored as integers, hence the casts from the enums.
// Level numbers go into the text unchanged, even 0 and -2, and a completion without a score leaves
// the score empty instead of zero. The last test covers when the client starts.
TEST(AnalyticsEvents, LevelEventsCarryLevelTextStatusAndScore) {
    AdsWorld a;
    a.reporter->LEVEL_START_Count(0);
    a.reporter->LEVEL_Comp_Count(7, 3);
    a.reporter->LEVEL_Comp_Count(8);
    a.reporter->LEVEL_FAIL_Count(-2);
    auto ev = a.events();
    ASSERT_EQ(ev.size(), 4u);
    const std::pair<ProgressionStatus, const char*> want[] = {
        {ProgressionStatus::Start, "LEVEL_0"},
        {ProgressionStatus::Complete, "LEVEL_7"},
        {ProgressionStatus::Complete, "LEVEL_8"},
        {ProgressionStatus::Fail, "LEVEL_-2"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(ev[i].kind, EventKind::Progression);
        EXPECT_EQ(ev[i].status, static_cast<int>(want[i].first));
        EXPECT_EQ(ev[i].progression, want[i].second);
    }
    EXPECT_EQ(ev[1].score, 3);
    EXPECT_FALSE(ev[2].score.has_value());
}

TEST(AnalyticsEvents, AdTypesClickedAlwaysBannerSaveTwo) {
    AdsWorld a;
    a.reporter->Show_Tracking("A", "B");
    a.reporter->Click_Tracking("C", "D");
    a.reporter->Click_Tracking_RWD_ADS("E", "F");
    // Called without a value, this reports one general failure pair as an interstitial; with a
    // value, it picks a pair by chain, as the next test shows.
    a.reporter->ADS_FAil_Count();
    auto ev = a.events();
    ASSERT_EQ(ev.size(), 4u);
    const AdType types[] = {AdType::Banner, AdType::Banner, AdType::RewardedVideo, AdType::Interstitial};
    for (std::size_t i = 0; i < 4; ++i) {
        // Even Show_Tracking is recorded with the Clicked action, so a show and a click differ in
        // their texts alone.
        EXPECT_EQ(ev[i].status, static_cast<int>(sdk::analytics::AdAction::Clicked));
        EXPECT_EQ(ev[i].ad_type, static_cast<int>(types[i]));
    }
    EXPECT_EQ(Pair(ev[3].sdk_name, ev[3].placement), Pair("ADS_FAIL", "ADS_FAILCount"));
}

TEST(AnalyticsEvents, FailCountByValue) {
    AdsWorld a;
    // Five values go in and exactly three events come out, in this order: two of the values report
    // nothing, not even a general failure.
    for (int v : {0, 1, 2, 3, 4}) a.reporter->ADS_FAil_Count(v);
    EXPECT_EQ(a.ad_events(), (std::vector<Pair>{{"ADS_FAILCount_INS_ADS", "ADS_FAILCount_INS_ADS"},
                                                {"ADS_FAILCount_RWD_ADS", "ADS_FAILCount_RWD_ADS"},
                                                {"ADS_FAILCount_RWD_INS_ADS", "ADS_FAILCount_RWD_INS_ADS"}}));
}

TEST(AnalyticsEvents, MoneyButtonStoresCodeOneAndReportsTheCall) {
    AdsWorld a;
    auto* b = a.w.create("Buttons")->add_component<Call_ADS_Method>();
    b->ADS_Admob_Reward_Show();
    // The code is stored during the button call itself, with no frame run, and the total is
    // reported ahead of the money event.
    EXPECT_EQ(a.prefs().get_int(keys::REWARD_ADS_TYPE), 1);
    EXPECT_EQ(a.ad_events(), (std::vector<Pair>{{"TOTAL_RWD_VIDEO_CALL", "TOTAL_RWD_VIDEO_CALL"},
                                                {"MONEY_RWD_CALL", "MONEY_VIDEO_CALL"}}));
}

// Only the iPhone asks for consent first; any answer starts the client.
TEST(AnalyticsEvents, StartsAtOnceOrAfterTheTrackingAnswer) {
    {
        AdsWorld a;
        a.w.step();
        EXPECT_TRUE(sdk::analytics::analytics(a.w).is_initialized());
    }
    {
        AdsWorld a;
        // The platform is changed before the first step, because the reporter chooses between
        // starting and asking for consent in that frame.
        a.device().platform_value = engine::Platform::IPhone;
        a.w.step();
        EXPECT_FALSE(sdk::analytics::analytics(a.w).is_initialized());
        // One second is enough for the tracking answer to arrive, and the client starts on it.
        a.run(1.0);
        EXPECT_TRUE(sdk::analytics::analytics(a.w).is_initialized());
    }
}

}  // namespace
