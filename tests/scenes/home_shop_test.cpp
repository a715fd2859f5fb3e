// The kite shop as the home scene builds it, used through its buttons: stepping and selection,
// buying with coins, the dialogs, video kites counted toward the kite shown, and the pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/ui/ui.h"
#include "game/ads/aio_ads_manager.h"
#include "scenes/common/ads_objects.h"
#include "scenes/home/shop_panel.h"
#include "scenes/home/tuning.h"
#include "scenes/home_fixture.h"
#include "sdk/analytics/analytics.h"

namespace {

using namespace home_test;

// Drives the kite shop inside a home scene: each ShopTest starts from a first run with the shop
// panel open, taps its buttons and reads back the screen and the prefs. Prefs are the state that
// tests and shop share: coins, the kite in use, ownership and video counts are written there to
// set up a case and read there to judge it. Rewards come in through the ad facade, either along
// its whole timed path or by video_earned, which needs the reward type stored first. Two plain
// tests at the end check prices and text filling without a scene.
class ShopTest : public HomeSceneTest {
protected:
    // The base fixture goes first, since opening the scene and tapping work on what it prepares.
    // If the last check fails, gtest skips the test body, so no test runs against a closed shop.
    void SetUp() override {
        HomeSceneTest::SetUp();
        open_home();  // a first run: kite 1 owned and in use, 100 coins
        tap(n::kInfoOk);
        tap(n::kShopOpenButton);
        ASSERT_TRUE(shown(w, n::kShopPanel));
    }
    // Kites count from 1 and the list from 0, so kite 2 is entry 1. For a video kite the entry is
    // a number of videos, not coins.
    int price(int kite) const { return home::default_tuning().prices.list(96)[static_cast<std::size_t>(kite - 1)]; }
    int selected() { return prefs().get_int(keys::SELECTED_KITE); }
    bool usable(const char* name) { return named(w, name)->get_component<engine::Button>()->interactable; }
    std::string price_text() { return screen()->Kite_Buy_Price_TXT->text; }
    // The target must lie within 1 to 96: the shop stops at both ends, so a loop toward kite 97
    // would not finish. Each kite on the way is really visited, and an owned one is put in use as
    // it is passed.
    void step_to(int kite) {
        while (screen()->shown_kite() < kite) tap(n::kShopNext);
        while (screen()->shown_kite() > kite) tap(n::kShopPrev);
    }
    // What the ad facade does when a network reports a video watched to the end.
    void video_earned() {
        // The reward is handled according to REWARD_ADS_TYPE, so a test that calls this without a
        // request through the shop stores the type itself.
        AIO_Ads_Manager* ads = AIO_Ads_Manager::instance.get();
        ASSERT_NE(ads, nullptr);
        ads->AIO_RWD_VIDEO_SUCCESS();
        w.step(kDt);
    }
};

// ---------------------------------------------------------------- stepping and selection

TEST_F(ShopTest, KiteOneOnAFreshInstallIsOwnedAndFlyable) {
    EXPECT_EQ(screen()->shown_kite(), 1);
    EXPECT_EQ(screen()->Kite_Cur_Number->text, "1/96");
    EXPECT_EQ(screen()->Kite->texture, home::default_tuning().all_kites[0]);
    EXPECT_FALSE(shown(w, n::kShopBuyPanel));
    EXPECT_FALSE(shown(w, n::kShopBackToMine));
    EXPECT_TRUE(usable(n::kShopFly));
    EXPECT_FALSE(usable(n::kShopPrev));
    EXPECT_TRUE(usable(n::kShopNext));
    EXPECT_TRUE(shown(w, "In_Use"));
}

TEST_F(ShopTest, SteppingSelectsOwnedKitesAndOnlyThose) {
    tap(n::kShopNext);  // onto coin kite 2, not owned
    EXPECT_EQ(screen()->shown_kite(), 2);
    EXPECT_EQ(selected(), 1);
    EXPECT_TRUE(shown(w, n::kShopBuyPanel));
    EXPECT_TRUE(shown(w, n::kShopBackToMine));
    EXPECT_FALSE(shown(w, n::kShopVideoSign));
    EXPECT_EQ(price_text(), std::to_string(price(2)));
    EXPECT_FALSE(usable(n::kShopFly));
    EXPECT_EQ(screen()->Kite->texture, home::default_tuning().all_kites[1]);
    EXPECT_EQ(screen()->Kite_Cur_Number->text, "2/96");

    // Ownership is written behind the shop's back while kite 2 is shown, so the next step has to
    // read it from the prefs on arrival.
    prefs().set_int(keys::kite_buy_key(3), 1);
    tap(n::kShopNext);  // onto owned kite 3: in use at once, no question asked
    EXPECT_EQ(selected(), 3);
    EXPECT_FALSE(shown(w, n::kShopBuyPanel));
    EXPECT_FALSE(shown(w, n::kBuyConfDialog));
    EXPECT_TRUE(usable(n::kShopFly));

    tap(n::kShopNext);  // onto video kite 4: the last owned kite stays in use
    EXPECT_EQ(selected(), 3);
    EXPECT_TRUE(shown(w, n::kShopVideoSign));
    // A video kite shows videos watched over videos needed where a coin kite shows its price.
    EXPECT_EQ(price_text(), "0/3");

    // The way back leads to the kite in use, which is 3 by now and not the 1 the test began with.
    // It lies between the ends, so both step buttons work.
    tap(n::kShopBackToMine);
    EXPECT_EQ(screen()->shown_kite(), 3);
    EXPECT_TRUE(usable(n::kShopPrev));
    EXPECT_TRUE(usable(n::kShopNext));
}

TEST_F(ShopTest, TheEndsOfTheCarouselStopThere) {
    // Stops one short of the end, so that the next tap is the step that reaches kite 96 and must
    // grey the button.
    step_to(95);
    tap(n::kShopNext);
    EXPECT_EQ(screen()->shown_kite(), 96);
    EXPECT_FALSE(usable(n::kShopNext));
    EXPECT_TRUE(usable(n::kShopPrev));
    tap(n::kShopNext);      // greyed: the tap does nothing
    screen()->Kite_Next();  // and the step itself only clicks and sets the buttons
    EXPECT_EQ(screen()->shown_kite(), 96);
    EXPECT_EQ(screen()->Kite_Cur_Number->text, "96/96");
    EXPECT_EQ(count_named(w, "Sound"), 1);

    step_to(1);
    EXPECT_FALSE(usable(n::kShopPrev));
    screen()->Kite_Prev();
    EXPECT_EQ(screen()->shown_kite(), 1);
    EXPECT_TRUE(usable(n::kShopNext));
    // The whole trip up and down passed only kites that are not owned, so kite 1 is still in use.
    EXPECT_EQ(selected(), 1);
}

TEST_F(ShopTest, StoredSelectionOutsideTheKitesOpensOnTheNearest) {
    struct Case {
        int stored, shown;
    };
    // Values below the range go to 1 and values above it to 96; 96 itself and 40 are kept, which
    // shows that only outsiders are moved.
    for (const Case c : {Case{0, 1}, Case{-7, 1}, Case{96, 96}, Case{97, 96}, Case{40, 40}}) {
        // The forced change reads the stored number again, so the pref has to be written before
        // the call.
        prefs().set_int(keys::SELECTED_KITE, c.stored);
        screen()->BT_Force_Selected_Kite_Change();
        EXPECT_EQ(screen()->shown_kite(), c.shown) << c.stored;
        EXPECT_EQ(HomeScreen::carousel_position(c.stored, 96), c.shown);
    }
    // With a count of 0 the upper limit lies below the lower one, and the lower one has to win.
    EXPECT_EQ(HomeScreen::carousel_position(5, 0), 1) << "no kites at all still gives a position";
}

// ---------------------------------------------------------------- buying with coins

TEST_F(ShopTest, CoinsEqualToThePriceBuyTheKiteAndLeaveNothing) {
    tap(n::kShopNext);
    // The exact price is the edge of the rule: a strict comparison in the shop would send this tap
    // to the video dialog instead.
    prefs().set_int(keys::M_TOTAL_COINS, price(2));
    tap(n::kShopBuyButton);
    EXPECT_TRUE(shown(w, n::kBuyConfDialog));
    EXPECT_FALSE(shown(w, n::kWatchVideoDialog));
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), price(2)) << "nothing is paid before the yes";
    w.run_seconds(0.5);  // the click has ended

    tap(n::kBuyYes);
    EXPECT_FALSE(shown(w, n::kBuyConfDialog));
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 0);
    EXPECT_EQ(prefs().get_int(keys::kite_buy_key(2)), 1);
    EXPECT_EQ(selected(), 2);
    EXPECT_FALSE(shown(w, n::kShopBuyPanel));
    EXPECT_TRUE(usable(n::kShopFly));
    EXPECT_FALSE(named(w, n::kShopParticle)->get_component<engine::ParticleBurst>()->particles().empty());
    // The lookup goes by name alone, which is why the wait before the yes matters: a click still
    // sounding could be found in place of the purchase sound.
    GameObject* sound = named(w, "Sound");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->get_component<engine::AudioSource>()->clip, home::default_tuning().buy_sound);
}

TEST_F(ShopTest, TooFewCoinsOfferAVideoAndTakeNothing) {
    tap(n::kShopNext);
    // One coin short is the nearest case on the other side of the edge.
    prefs().set_int(keys::M_TOTAL_COINS, price(2) - 1);
    tap(n::kShopBuyButton);
    EXPECT_TRUE(shown(w, n::kWatchVideoDialog));
    EXPECT_FALSE(shown(w, n::kBuyConfDialog));
    EXPECT_NE(named(w, n::kWatchVideoDialog)->get_component_in_children<engine::Text>(), nullptr);
    // The coins could also have gone between the question and the answer.
    screen()->Kite_Buy_YES();
    // The yes was called directly, past the dialog that did not open, so these checks hold only if
    // the handler compares coins and price again before it pays.
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), price(2) - 1);
    EXPECT_NE(prefs().get_int(keys::kite_buy_key(2)), 1);
    EXPECT_EQ(selected(), 1);
    tap(n::kWatchLater);
    EXPECT_FALSE(shown(w, n::kWatchVideoDialog));
}

TEST_F(ShopTest, TheMoneyVideoPaysTwelveFiftyThroughTheAdService) {
    w.run_seconds(2.0);  // the ad service has a video ready a moment after the game opens
    tap(n::kShopNext);
    prefs().set_int(keys::M_TOTAL_COINS, 0);
    tap(n::kShopBuyButton);
    tap(n::kWatchMoneyVideo);
    // The stored type tells the reward handler what was being watched: 1 pays coins, while the
    // video kite tests use 3.
    EXPECT_EQ(prefs().get_int(keys::REWARD_ADS_TYPE), 1);
    w.run_seconds(12.0);  // a load, a watched test ad, the credit's 0.9 s
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 1250);
    // Reported as the ad methods' money video is: the request, then the reward.
    std::vector<std::string> money;
    // rfind with position 0 matches only at the start of the name, so this keeps the money events
    // in the order they were sent and ignores whatever else was reported.
    for (const auto& e : sdk::analytics::analytics(w).outbox().events())
        if (e.sdk_name.rfind("MONEY_", 0) == 0) money.push_back(e.sdk_name + "/" + e.placement);
    EXPECT_EQ(money, (std::vector<std::string>{"MONEY_RWD_CALL/MONEY_VIDEO_CALL", "MONEY_RWD_DONE/MONEY_VIDEO_DONE"}));
}

// ---------------------------------------------------------------- video kites

TEST_F(ShopTest, VideoKiteFourNeedsThreeVideos) {
    step_to(4);
    EXPECT_EQ(price_text(), "0/3");
    // No button is tapped in this test, so the type that the shop would store with its request is
    // set by hand.
    prefs().set_int(keys::REWARD_ADS_TYPE, 3);
    video_earned();
    EXPECT_EQ(price_text(), "1/3");
    video_earned();
    EXPECT_EQ(price_text(), "2/3");
    // Two videos of three must change nothing but the count: neither ownership nor the kite in
    // use.
    EXPECT_NE(prefs().get_int(keys::kite_buy_key(4)), 1);
    EXPECT_EQ(selected(), 1);
    video_earned();
    EXPECT_EQ(price_text(), "3/3");
    EXPECT_EQ(prefs().get_int(keys::kite_buy_key(4)), 1);
    EXPECT_EQ(selected(), 4);
    EXPECT_FALSE(shown(w, n::kShopBuyPanel));
    EXPECT_FALSE(shown(w, home_names::kShopBackToMine));
    // Past the need the count still grows, and the kite stays owned.
    video_earned();
    // Three videos bought the kite and a fourth came after, so the stored count is 4 and is not
    // capped at the need.
    EXPECT_EQ(prefs().get_int(keys::kite_watchvideo_key(4)), 4);
    EXPECT_EQ(prefs().get_int(keys::kite_buy_key(4)), 1);
}

TEST_F(ShopTest, TheCountGoesToTheKiteShownWhenTheRewardArrives) {
    step_to(4);
    prefs().set_int(keys::REWARD_ADS_TYPE, 3);
    // The stored type says only that a kite video was asked for, not for which kite, so the count
    // follows the kite on the screen at the time of the reward.
    step_to(12);  // the player moved on while the video played
    video_earned();
    EXPECT_EQ(prefs().get_int(keys::kite_watchvideo_key(12)), 1);
    EXPECT_EQ(prefs().get_int(keys::kite_watchvideo_key(4)), 0);
    EXPECT_EQ(price_text(), "1/" + std::to_string(price(12)));
}

TEST_F(ShopTest, AVideoKiteTapAsksTheAdServiceAndTheWatchedVideoCounts) {
    // The service needs this time to get a video ready; here the request goes through the shop's
    // own button, with no reward reported by hand.
    w.run_seconds(2.0);
    step_to(4);
    tap(n::kShopBuyButton);
    EXPECT_EQ(prefs().get_int(keys::REWARD_ADS_TYPE), 3);
    EXPECT_TRUE(shown(w, long_lived::kPleaseWaitDialog));
    // Long enough for the load and the watched video together; the count must then be exactly one.
    w.run_seconds(10.0);
    EXPECT_EQ(prefs().get_int(keys::kite_watchvideo_key(4)), 1);
    EXPECT_EQ(price_text(), "1/3");
    EXPECT_FALSE(shown(w, n::kNoVideoNotice));
}

TEST_F(ShopTest, WithoutAnAdServiceTheVideoButtonsSaySo) {
    // The destroyed manager is gone only after the step, and the check that follows makes sure the
    // taps really meet a missing service.
    w.destroy(&AIO_Ads_Manager::instance.get()->game_object());
    w.step(kDt);
    ASSERT_EQ(AIO_Ads_Manager::instance.get(), nullptr);
    step_to(4);
    tap(n::kShopBuyButton);
    EXPECT_TRUE(shown(w, n::kNoVideoNotice));
    EXPECT_EQ(prefs().get_int(keys::kite_watchvideo_key(4)), 0);
    w.run_seconds(2.0);
    EXPECT_FALSE(shown(w, n::kNoVideoNotice)) << "it goes by itself";

    step_to(2);
    prefs().set_int(keys::M_TOTAL_COINS, 0);
    tap(n::kShopBuyButton);
    tap(n::kWatchMoneyVideo);
    EXPECT_TRUE(shown(w, n::kNoVideoNotice));
    // Longer than the delay before a money video is credited, so a late payment would show up here
    // too.
    w.run_seconds(3.0);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 0);
}

// ---------------------------------------------------------------- the screen itself

TEST_F(ShopTest, BackKeyClosesTheTopmostShopScreenAndNeverQuits) {
    tap(n::kShopNext);
    // Coins for the full price make the buy tap open the yes or no dialog, which gives the back
    // key two layers to close, one per press.
    prefs().set_int(keys::M_TOTAL_COINS, price(2));
    tap(n::kShopBuyButton);
    back_key();
    w.step(kDt);
    EXPECT_FALSE(shown(w, n::kBuyConfDialog));
    EXPECT_TRUE(shown(w, n::kShopPanel));
    back_key();
    w.step(kDt);
    EXPECT_FALSE(shown(w, n::kShopPanel));
    EXPECT_TRUE(shown(w, n::kHomePanel));
    EXPECT_FALSE(shown(w, n::kQuitDialog));
}

TEST_F(ShopTest, FlyItGoesToTheGameWithTheKiteInUse) {
    // Must come before the stepping: kite 7 is put in use when the shop arrives at it, not when
    // the pref changes.
    prefs().set_int(keys::kite_buy_key(7), 1);
    step_to(7);
    tap(n::kShopFly);
    EXPECT_EQ(selected(), 7);
    EXPECT_EQ(w.scene_name(), "Loading");
}

TEST(ShopPrices, TheCurveRisesAndVideoKitesCountVideos) {
    const std::vector<int> p = home::KitePrices{}.list(96);
    ASSERT_EQ(p.size(), 96u);
    EXPECT_EQ(p[1], 200);
    EXPECT_EQ(p[3], 3) << "video kite 4";
    // Coin prices and video counts are mixed in one list, so each kind is compared only with the
    // last of its own kind. Coins must rise strictly, while video counts may repeat.
    int last_coins = 0, last_videos = 0, video_kites = 0;
    for (int n = 2; n <= 96; ++n) {
        const int v = p[static_cast<std::size_t>(n - 1)];
        if (HomeScreen::is_video_kite(n)) {
            ++video_kites;
            EXPECT_GE(v, last_videos) << n;
            last_videos = v;
        } else {
            EXPECT_GT(v, last_coins) << n;
            EXPECT_EQ(v % 50, 0) << n;
            last_coins = v;
        }
    }
    // Kites 2 to 96 are 95 in number, so 22 video kites leave 73 that cost coins.
    EXPECT_EQ(video_kites, 22);
    EXPECT_FALSE(HomeScreen::is_video_kite(1));
    // Numbers beyond the last kite must not continue the pattern.
    EXPECT_FALSE(HomeScreen::is_video_kite(97));
}

TEST(ShopText, FillsEveryField) {
    // Both places of the named field are filled, and a field with another name stays in the text.
    EXPECT_EQ(home::fill("{a} and {a} for {b}", "a", "x"), "x and x for {b}");
    // The search has to go on behind the inserted value; looking at it again would replace {a}
    // with {a} without end.
    EXPECT_EQ(home::fill("{a}", "a", "{a}"), "{a}") << "a value that looks like a field is left as it is";
}

}  // namespace
