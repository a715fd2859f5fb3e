// The faults a real network shows, survived: the callback that earns a rewarded video repeated,
// late (after the scene changed) or missing, and loads that fail without end. Each network's
// video earns the reward exactly as its manager grants it, and never twice for one show.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "ads_networks_fixture.h"

namespace {

using namespace ads_networks_test;
using sdk::sim::Callback;
using sdk::sim::FaultKind;

struct Video {
    const char* name;
    const char* network;
    Callback earns;  // the callback its manager grants on
    // The Audience Network manager disposes a video when it closes, so a completion that
    // arrives after the close is the disposed object's and is dropped.
    int late_reward;
    // Zelvo keeps its loaded flag through a show, and only a completion reloads the video: with
    // the completion lost, the next request fails to show (and reloads), the one after pays.
    int requests_to_recover;
    std::function<void(NetWorld&)> show;
};

const std::vector<Video>& videos() {
    static const std::vector<Video> v = {
        {"AppLovin", kAppLovin, Callback::RevenuePaid, 1, 1, [](NetWorld& n) { n.max->Applovin_ShowRewardedAd(); }},
        {"ironSource", kIronSource, Callback::RewardEarned, 1, 1, [](NetWorld& n) { n.is->ShowRewardedVideo(); }},
        {"Zelvo", kZelvo, Callback::Completed, 1, 2, [](NetWorld& n) { n.zelvo->ZelvoADS_Show_RWD_VIDEO(); }},
        {"Audience Network", kFacebook, Callback::RewardEarned, 0, 1, [](NetWorld& n) { n.fb->ShowRewardedVideo(); }},
    };
    return v;
}

NetWorld with_fault(const Video& v, FaultKind kind) {
    return NetWorld({}, [&](auto& net) {
        all_fill_but_admob(net);
        net.config(v.network).faults = {{kind, v.earns}};
    });
}

TEST(AdsNetworkFaults, RepeatedCallbackEarnsOneReward) {
    for (const Video& v : videos()) {
        SCOPED_TRACE(v.name);
        NetWorld n = with_fault(v, FaultKind::Twice);
        n.run(2.0);
        v.show(n);
        n.run(8.0);
        EXPECT_EQ(n.rewards(), 1);
        EXPECT_EQ(n.count(Pair{"TOTAL_RWD_VIDEO__DONE", "TOTAL_RWD_VIDEO_DONE"}), 1);
        // A second video is a second reward.
        n.run(2.0);
        v.show(n);
        n.run(8.0);
        EXPECT_EQ(n.rewards(), 2);
    }
}

TEST(AdsNetworkFaults, LateCallbackEarnsTheRewardOnceTheSceneHasChanged) {
    for (const Video& v : videos()) {
        SCOPED_TRACE(v.name);
        NetWorld n = with_fault(v, FaultKind::Late);
        n.run(2.0);
        v.show(n);
        n.run(8.0);
        EXPECT_EQ(n.rewards(), 0);
        n.w.load_scene("B");
        n.run(1.0);
        EXPECT_EQ(n.rewards(), v.late_reward);
        n.run(5.0);
        EXPECT_EQ(n.rewards(), v.late_reward);
    }
}

TEST(AdsNetworkFaults, MissingCallbackEarnsNothingAndALaterVideoStillPays) {
    for (const Video& v : videos()) {
        SCOPED_TRACE(v.name);
        NetWorld n = with_fault(v, FaultKind::Never);
        n.run(2.0);
        v.show(n);
        n.run(8.0);
        EXPECT_EQ(n.rewards(), 0);
        n.config(v.network).faults.clear();
        for (int i = 0; i < v.requests_to_recover; ++i) {
            EXPECT_EQ(n.rewards(), 0);
            n.run(2.0);
            v.show(n);
            n.run(8.0);
        }
        EXPECT_EQ(n.rewards(), 1);
    }
}

// Ten minutes of loads that all fail: nothing is shown or granted, AppLovin keeps retrying at
// most once a minute per format, ironSource once per poll, and both chains still end cleanly.
TEST(AdsNetworkFaults, EndlessLoadFailuresShowAndGrantNothing) {
    NetWorld n({}, [](auto& net) {
        sdk::sim::NetworkConfig c;
        c.failing_loads = true;
        net.set_defaults(c);
    });
    n.run(600.0);
    const int max_loads = n.loads(kAppLovin, Format::Interstitial);
    // Six requests in the first 65 s (waits of 2 to 32 s), then one each 64 s and a half.
    EXPECT_GE(max_loads, 13);
    EXPECT_LE(max_loads, 15);
    EXPECT_EQ(n.max->interstitial_retry_attempt(), max_loads);
    const int is_loads = n.loads(kIronSource, Format::Interstitial);
    EXPECT_GE(is_loads, 59);
    EXPECT_LE(is_loads, 62);
    n.max->Applovin_ShowRewardedInterstitialAd();
    n.max->Applovin_ShowRewardedAd();
    n.run(5.0);
    EXPECT_FALSE(n.first_show().has_value());
    EXPECT_EQ(n.rewards(), 0);
    EXPECT_EQ(n.count("ADS_FAILCount_INS_ADS"), 1);
    EXPECT_EQ(n.count("ADS_FAILCount_RWD_INS_ADS"), 1);
    EXPECT_EQ(n.count("ADS_FAILCount_RWD_ADS"), 1);
}

}  // namespace
