// Each network manager's links of the interstitial and rewarded chains, one link at a time:
// its own ad ready, not ready (it asks its network to load and the next link serves), and not
// ready with the next manager missing (the chain ends there, nothing is shown).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads_networks_fixture.h"

namespace {

using namespace ads_networks_test;

enum class Who { AppLovin, IronSource, Zelvo, AdMob, Facebook };

void leave_out(Managers& m, Who who) {
    switch (who) {
        case Who::AppLovin: m.applovin = false; break;
        case Who::IronSource: m.ironsource = false; break;
        case Who::Zelvo: m.zelvo = false; break;
        case Who::AdMob: m.admob = false; break;
        case Who::Facebook: m.fb = false; break;
    }
}

struct Link {
    const char* name;
    std::function<void(NetWorld&)> call;
    const char* network;  // whose ad this link shows
    Format format;
    const char* shown_text;  // the show report (text of both fields) when it is shown
    Who next;                // the manager the link passes on to
    Shown next_shows;        // what the next link puts up when it has an ad
    const char* next_text;
};

const std::vector<Link>& links() {
    static const std::vector<Link> table = {
        {"interstitial 2: AppLovin rewarded interstitial",
         [](NetWorld& n) { n.max->Applovin_ShowRewardedInterstitialAd(); },
         kAppLovin,
         Format::RewardedInterstitial,
         "INS_SHOW_2_Applovon",
         Who::IronSource,
         {kIronSource, Format::Interstitial},
         "INS_SHOW_3_Ironsource"},
        {"interstitial 3: ironSource",
         [](NetWorld& n) { n.is->ShowInterstitial(); },
         kIronSource,
         Format::Interstitial,
         "INS_SHOW_3_Ironsource",
         Who::Zelvo,
         {kZelvo, Format::Interstitial},
         "INS_SHOW_5_Zelvo"},
        {"interstitial 4: Zelvo",
         [](NetWorld& n) { n.zelvo->ZelvoADS_ShowInterstitialAd(); },
         kZelvo,
         Format::Interstitial,
         "INS_SHOW_5_Zelvo",
         Who::AppLovin,
         {kAppLovin, Format::Interstitial},
         "INS_SHOW_6_Applovon_extra"},
        {"interstitial 5: AppLovin extra",
         [](NetWorld& n) { n.max->Applovin_ShowInterstitial_Extra_Last(); },
         kAppLovin,
         Format::Interstitial,
         "INS_SHOW_6_Applovon_extra",
         Who::Zelvo,
         {kZelvo, Format::Interstitial},
         "INS_SHOW_7_Zelvo_Extra"},
        {"interstitial 6: Zelvo extra",
         [](NetWorld& n) { n.zelvo->ZelvoADS_ShowInterstitialAd_Extra_LAST(); },
         kZelvo,
         Format::Interstitial,
         "INS_SHOW_7_Zelvo_Extra",
         Who::AdMob,
         {kAdMob, Format::RewardedInterstitial},
         "SHOW_Rewarded_interstitial_ADMOB"},
        {"rewarded 2: AppLovin",
         [](NetWorld& n) { n.max->Applovin_ShowRewardedAd(); },
         kAppLovin,
         Format::Rewarded,
         nullptr,
         Who::IronSource,
         {kIronSource, Format::Rewarded},
         nullptr},
        {"rewarded 3: ironSource",
         [](NetWorld& n) { n.is->ShowRewardedVideo(); },
         kIronSource,
         Format::Rewarded,
         nullptr,
         Who::Zelvo,
         {kZelvo, Format::Rewarded},
         nullptr},
        {"Audience Network interstitial",
         [](NetWorld& n) { n.fb->ShowInterstitial(); },
         kFacebook,
         Format::Interstitial,
         "INS_SHOW_4_Facebook",
         Who::Zelvo,
         {kZelvo, Format::Interstitial},
         "INS_SHOW_5_Zelvo"},
        {"Audience Network rewarded",
         [](NetWorld& n) { n.fb->ShowRewardedVideo(); },
         kFacebook,
         Format::Rewarded,
         nullptr,
         Who::Zelvo,
         {kZelvo, Format::Rewarded},
         nullptr},
    };
    return table;
}

// Everything fills except AdMob's own formats, which only the last interstitial link wants.
void fill_for(sdk::sim::SimNetwork& n, const Link& l, bool own_ready) {
    all_fill_but_admob(n);
    if (l.next == Who::AdMob) n.config(kAdMob).fill = sdk::sim::FillPolicy::always();
    if (!own_ready) n.config(l.network).fill = sdk::sim::FillPolicy::never();
}

constexpr double kSettle = 2.0;  // every network has answered its first loads
constexpr double kServe = 3.0;   // past the 1.1 s ads-coming wait and the screen coming up

TEST(AdsNetworkLinks, ReadyLinkShowsItsOwnAdAndReportsIt) {
    for (const Link& l : links()) {
        SCOPED_TRACE(l.name);
        NetWorld n({}, [&](auto& net) { fill_for(net, l, true); });
        n.run(kSettle);
        l.call(n);
        n.run(kServe);
        ASSERT_TRUE(n.first_show().has_value());
        EXPECT_EQ(*n.first_show(), (Shown{l.network, l.format}));
        if (l.shown_text) {
            EXPECT_EQ(n.count(l.shown_text), 1);
        }
        if (l.next_text) {
            EXPECT_EQ(n.count(l.next_text), 0);
        }
    }
}

TEST(AdsNetworkLinks, LinkWithNothingReadyLoadsAndTheNextLinkServes) {
    for (const Link& l : links()) {
        SCOPED_TRACE(l.name);
        NetWorld n({}, [&](auto& net) { fill_for(net, l, false); });
        n.run(kSettle);
        // Every link but ironSource's rewarded video asks its own network for a new ad at once; the
        // Zelvo extra link asks for the ordinary interstitial placement, of the same format.
        const bool loads = std::string(l.network) != kIronSource || l.format != Format::Rewarded;
        const int loads_before = n.loads(l.network, l.format);
        l.call(n);
        if (loads) {
            EXPECT_GT(n.loads(l.network, l.format), loads_before);
        }
        n.run(kServe);
        ASSERT_TRUE(n.first_show().has_value());
        EXPECT_EQ(*n.first_show(), l.next_shows);
        if (l.next_text) {
            EXPECT_EQ(n.count(l.next_text), 1);
        }
        if (l.shown_text) {
            EXPECT_EQ(n.count(l.shown_text), 0);
        }
    }
}

TEST(AdsNetworkLinks, MissingNextManagerEndsTheChainSilently) {
    for (const Link& l : links()) {
        SCOPED_TRACE(l.name);
        Managers m;
        leave_out(m, l.next);
        NetWorld n(m, [&](auto& net) { fill_for(net, l, false); });
        n.run(kSettle);
        l.call(n);
        n.run(kServe);
        EXPECT_FALSE(n.first_show().has_value());
        if (l.next_text) {
            EXPECT_EQ(n.count(l.next_text), 0);
        }
    }
}

// The rewarded chain's last link: a video ready is shown at once; none ready counts the
// failure and ends the chain.
TEST(AdsNetworkLinks, ZelvoRewardedEndsTheRewardedChain) {
    {
        NetWorld n({}, [](auto& net) { all_fill_but_admob(net); });
        n.run(kSettle);
        n.zelvo->ZelvoADS_Show_RWD_VIDEO();
        n.run(0.5);
        EXPECT_EQ(n.first_show(), (Shown{kZelvo, Format::Rewarded}));
        EXPECT_EQ(n.count("ADS_FAILCount_RWD_ADS"), 0);
    }
    {
        NetWorld n({}, [](auto& net) {
            all_fill_but_admob(net);
            net.config(kZelvo).fill = sdk::sim::FillPolicy::never();
        });
        n.run(kSettle);
        const int loads = n.loads(kZelvo, Format::Rewarded);
        n.zelvo->ZelvoADS_Show_RWD_VIDEO();
        n.run(kServe);
        EXPECT_FALSE(n.first_show().has_value());
        EXPECT_EQ(n.count("ADS_FAILCount_RWD_ADS"), 1);
        EXPECT_EQ(n.loads(kZelvo, Format::Rewarded), loads + 1);
    }
}

// The Zelvo extra interstitial, not loaded, counts the failure whether or not AdMob is there,
// and AdMob's last link counts its own when it has nothing either.
TEST(AdsNetworkLinks, ZelvoExtraCountsTheInterstitialChainFailure) {
    NetWorld n({}, [](auto& net) {
        all_fill_but_admob(net);
        net.config(kZelvo).fill = sdk::sim::FillPolicy::never();
    });
    n.run(kSettle);
    n.zelvo->ZelvoADS_ShowInterstitialAd_Extra_LAST();
    n.run(kServe);
    EXPECT_FALSE(n.first_show().has_value());
    EXPECT_EQ(n.count("ADS_FAILCount_INS_ADS"), 1);
    EXPECT_EQ(n.count("ADS_FAILCount_RWD_INS_ADS"), 1);
}

// The banner hand-over beyond AdMob: Audience Network to ironSource to Zelvo.
TEST(AdsNetworkLinks, BannerFailuresHandTheBannerOn) {
    NetWorld n({}, [](auto& net) {
        all_fill_but_admob(net);
        net.config(kFacebook).fill = sdk::sim::FillPolicy::never();
        net.config(kIronSource).fill = sdk::sim::FillPolicy::never();
    });
    n.run(kSettle);
    n.fb->Show_Banner_ADS();
    n.run(kServe);
    EXPECT_TRUE(n.log().contains("Show Banner"));
    EXPECT_FALSE(sdk::ironsource::ironsource(n.w).banner_visible());
    EXPECT_TRUE(sdk::zelvo::zelvo_ads(n.w).banner_visible());
}

}  // namespace
