// What a person sees of the networks: the full-screen test ad while a show is up, labelled and
// counting down, and a labelled strip where each visible banner or medium rectangle sits.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/ui.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/ironsource/ironsource.h"
#include "sdk/platform.h"
#include "sdk/test_ad.h"

using namespace sdk;

namespace {

// Walks the tree depth first, so a child's own text comes before the texts of its descendants. The
// text on the root itself is left out, and a null root gives an empty list.
std::vector<std::string> texts_under(engine::GameObject* root) {
    std::vector<std::string> out;
    if (!root) return out;
    for (auto* child : root->transform().children()) {
        auto& o = child->game_object();
        if (auto* t = o.get_component<engine::Text>()) out.push_back(t->text);
        for (auto& s : texts_under(&o)) out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(OnScreen, TheTestAdIsUpExactlyWhileTheShowIsAndSaysWhoShowsWhat) {
    engine::World w;
    std::shared_ptr<admob::RewardedAd> ad;
    admob::mobile_ads(w).load_rewarded("ca-app-pub-test/rewarded", {}, [&](auto a, auto) { ad = std::move(a); });
    // The load is answered in a later frame, so the frames must run before ad can be set.
    w.run_frames(60);
    ASSERT_TRUE(ad);
    ad->show([](const admob::Reward&) {});
    EXPECT_EQ(w.find(kTestAdObject), nullptr);  // comes up with the ad's screen, a frame later
    w.run_frames(3);
    auto* screen = w.find(kTestAdObject);
    ASSERT_NE(screen, nullptr);
    const auto words = texts_under(screen);
    // The ad-unit id is a setting of the game's, never shown or logged.
    EXPECT_EQ(std::find(words.begin(), words.end(), "ca-app-pub-test/rewarded"), words.end());
    // Three frames into a five-second show a little under 5 s remains, and both counters round up,
    // so they still read 5.
    for (const char* want : {"TEST AD", "AdMob", "Rewarded video", "Reward in 5 s", "Wait 5"})
        EXPECT_NE(std::find(words.begin(), words.end(), want), words.end()) << want;
    // Six seconds of frames outlast the five-second show, so the screen object must be gone.
    w.run_frames(6 * 60);
    EXPECT_EQ(w.find(kTestAdObject), nullptr);
}

TEST(OnScreen, CountdownAndCloseWords) {
    struct Case {
        double remaining;
        bool rewarded, person;
        const char* countdown;
        const char* close;
    };
    // Remaining time is rounded up to whole seconds: exactly 3.0 reads 3, but the next double
    // above it reads 4, and the smallest positive double still reads 1. Only at 0.0 do the words
    // switch to the finished ones, and then the close text is the same with or without a person.
    const std::vector<Case> cases = {
        {4.2, true, false, "Reward in 5 s", "Wait 5"},
        {std::nextafter(3.0, 4.0), false, true, "Ad ends in 4 s", "Skip"},
        {3.0, false, false, "Ad ends in 3 s", "Wait 3"},
        {std::nextafter(0.0, 1.0), true, true, "Reward in 1 s", "Skip"},
        {0.0, true, false, "Reward earned", "Close"},
        {0.0, false, true, "Ad finished", "Close"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TestAdScreen::countdown_text(c.remaining, c.rewarded), c.countdown) << c.remaining;
        EXPECT_EQ(TestAdScreen::close_text(c.remaining, c.person), c.close) << c.remaining;
    }
}

TEST(OnScreen, EachVisibleBannerHasAStripWhereThePhoneWouldShowIt) {
    engine::World w;
    auto& p = Platform::of(w);
    auto view = admob::mobile_ads(w).create_banner_view("b", admob::AdSize::Banner, admob::AdPosition::Bottom);
    view->load_ad({});
    max::max_sdk(w).create_mrec("m", max::AdViewPosition::TopRight);
    w.run_frames(60);
    ASSERT_EQ(p.banners_on_screen().size(), 1u);  // the MRec is made hidden
    const auto admob_strip = p.banners_on_screen()[0];
    EXPECT_EQ(admob_strip.network, "AdMob");
    // Canvas y grows downward, so a strip at the bottom has y plus height equal to the canvas
    // height.
    EXPECT_FLOAT_EQ(admob_strip.rect.y + admob_strip.rect.h, engine::kCanvasHeight);
    // Centred means the left margin x equals the right margin, so twice x plus the width fills the
    // canvas.
    EXPECT_FLOAT_EQ(admob_strip.rect.x * 2 + admob_strip.rect.w, engine::kCanvasWidth);

    max::max_sdk(w).show_mrec("m");
    w.run_frames(2);
    const auto strips = p.banners_on_screen();
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[1].format, "Medium rectangle");
    EXPECT_FLOAT_EQ(strips[1].rect.x + strips[1].rect.w, engine::kCanvasWidth);
    EXPECT_FLOAT_EQ(strips[1].rect.y, 0);
    const auto words = texts_under(w.find(kBannerStripsObject));
    // The texts come out in the same order as the strips, the banner first and the medium
    // rectangle second.
    EXPECT_EQ(words, (std::vector<std::string>{"Test ad · AdMob Banner", "Test ad · AppLovin Medium rectangle"}));

    view->hide();
    max::max_sdk(w).hide_mrec("m");
    w.run_frames(2);
    EXPECT_TRUE(p.banners_on_screen().empty());
    // With nothing visible the object that holds the strips is removed, not just emptied.
    EXPECT_EQ(w.find(kBannerStripsObject), nullptr);
}
