// The fortune wheel on a small scene of its own objects, stepped with a quarter-second frame
// so that ten seconds of spin land exactly on a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/ads/aio_ads_manager.h"
#include "game/ads_fixture.h"
#include "game/home/fortune_wheel_manager.h"
#include "game/home/home_screen.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"

namespace {

// A quarter has an exact binary form, so 40 frames add up to 10.0 with no rounding. That lets the
// tests tell "at ten seconds" from "past ten seconds".
constexpr double kDt = 0.25;

// Owns a world with the ads facade and wires one wheel to the objects it drives. The member order
// matters: w is a reference into ads, so ads has to be constructed first.
struct WheelScene {
    ads_test::AdsWorld ads;
    engine::World& w = ads.w;
    FortuneWheelManager* wheel = nullptr;
    engine::Button* turn = nullptr;
    engine::UiImage* turn_image = nullptr;
    engine::Button* video = nullptr;
    engine::GameObject* circle = nullptr;
    engine::Text* delta = nullptr;
    engine::Text* current = nullptr;
    engine::Text* spins = nullptr;
    engine::Text* coins = nullptr;
    engine::GameObject* back = nullptr;

    explicit WheelScene(bool with_facade = true) {
        // The facade goes before the wheel is built, so the wheel never shares a frame with it.
        if (!with_facade) w.destroy(&ads.facade->game_object());
        w.begin_build();
        engine::GameObject* sound = w.create("SOUND");
        sound->add_component<Sound_Manager>();
        engine::GameObject* tb = w.create("TurnButton");
        turn_image = tb->add_component<engine::UiImage>();
        turn = tb->add_component<engine::Button>();
        video = w.create("WatchVideo_BT")->add_component<engine::Button>();
        circle = w.create("Circle");
        delta = w.create("CoinsDeltaText")->add_component<engine::Text>();
        // The win label and Back_Enable start hidden, so finding them active later proves that the
        // wheel showed them.
        delta->game_object().set_active(false);
        current = w.create("CurrentCoinsText")->add_component<engine::Text>();
        spins = w.create("Total_SPIN_Text")->add_component<engine::Text>();
        coins = w.create("TotalCoin_TXT")->add_component<engine::Text>();
        back = w.create("Back_Enable");
        back->set_active(false);
        wheel = w.create("FortuneWheel")->add_component<FortuneWheelManager>();
        wheel->TurnButton = turn;
        wheel->WatchVideo_BT = video;
        wheel->Circle = circle;
        wheel->CoinsDeltaText = delta;
        wheel->CurrentCoinsText = current;
        wheel->Total_SPIN_Text = spins;
        wheel->TotalCoin_TXT = coins;
        wheel->Back_Enable = back;
        w.end_build();
        // One frame lets the wheel do its first-frame work, so each test begins with the labels
        // already filled in.
        step();
    }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) w.step(kDt);
    }
    engine::Prefs& prefs() { return w.prefs(); }
    // The angle read back may differ from the one the wheel set by whole turns, so callers compare
    // it through std::remainder.
    float circle_z() { return circle->transform().local_euler_angles().z; }
};

TEST(FortuneWheel, EverySectorAngleRestsOnItsPrize) {
    struct Row {
        float picked;
        int resting;
        int coins;
    };
    for (const Row& r : {Row{45, -45, 100}, Row{90, -90, 200}, Row{135, -135, 30}, Row{180, -180, 150},
                         Row{225, -225, 40}, Row{270, -270, 20}, Row{315, -315, 10}, Row{360, 0, 50}}) {
        // The picked angle follows twenty full turns, and fmod keeps the sign of its first
        // argument: 45 gives -7245, which rests at -45. 360 gives -7560, which is a whole number
        // of turns and rests at 0.
        const int resting = static_cast<int>(std::fmod(-(7200.0f + r.picked), 360.0f));
        EXPECT_EQ(resting, r.resting) << r.picked;
        EXPECT_EQ(FortuneWheelManager::coins_for_angle(resting), r.coins) << r.picked;
    }
    // An angle with no sector of its own pays 10, the same as the sector at -315. The match is
    // exact and signed: -45 pays 100, while -44, -46 and 45 all fall through to 10.
    for (int other : {-1, -44, -46, 1, 45, 90, -360, 360})
        EXPECT_EQ(FortuneWheelManager::coins_for_angle(other), 10) << other;
}

TEST(FortuneWheel, SpinCurveStartsAndEndsAtRestAndStaysInside) {
    EXPECT_EQ(FortuneWheelManager::spin_curve(0), 0.0f);
    EXPECT_EQ(FortuneWheelManager::spin_curve(1), 1.0f);
    EXPECT_NEAR(FortuneWheelManager::spin_curve(0.5f), 0.5f, 1e-6f);
    // Progress can run past 1 because the last frame rarely ends exactly on the spin's length.
    // Holding the curve at 1 keeps the wheel from turning beyond its final angle.
    EXPECT_EQ(FortuneWheelManager::spin_curve(1.1f), 1.0f);
    EXPECT_EQ(FortuneWheelManager::spin_curve(-0.1f), 0.0f);
    const float h = 1e-2f;  // flat at both ends: the slope there is about 10 h^2
    // With h = 0.01 the expected ratio is about 10 * 0.0001 = 0.001, below the limit of 0.002. A
    // straight line would give 1 here, so a jerky start or stop fails the check.
    EXPECT_LT(FortuneWheelManager::spin_curve(h) / h, 2e-3f);
    EXPECT_LT((1 - FortuneWheelManager::spin_curve(1 - h)) / h, 2e-3f);
}

TEST(FortuneWheel, NoSpinsNoTurnAndTheButtonIsDimmed) {
    WheelScene s;
    s.prefs().set_int(keys::TOTAL_SPIN, 0);
    // With no spin left the call has no effect. The label and the dimming are refreshed by the
    // frame that follows, not by the call.
    s.wheel->TurnWheel();
    s.step();
    EXPECT_FALSE(s.wheel->spinning());
    EXPECT_FALSE(s.turn->interactable);
    EXPECT_FLOAT_EQ(s.turn_image->color.a, 0.5f);
    EXPECT_EQ(s.spins->text, "FREE SPIN - 0");
}

// The timeline in quarter-second frames: frame 40 reaches 10 s and still turns, frame 41 stops the
// wheel and shows the win, and the sixth frame after that pays it. The spin is taken from the
// store at the start, the coins arrive only at the end.
TEST(FortuneWheel, ASpinStopsInTheFirstFramePastTenSecondsAndPays1Point5sLater) {
    WheelScene s;
    s.prefs().set_int(keys::TOTAL_SPIN, 1);
    s.prefs().set_int(keys::M_TOTAL_COINS, 500);
    s.step();
    EXPECT_TRUE(s.turn->interactable);
    EXPECT_FLOAT_EQ(s.turn_image->color.a, 1.0f);
    s.wheel->TurnWheel();
    EXPECT_EQ(s.prefs().get_int(keys::TOTAL_SPIN), 0) << "spent at the start";
    EXPECT_EQ(s.ads.count({"DAILY_SPINWHEEL_COUNT", "DAILY_SPINWHEEL_COUNT"}), 1);
    s.step();
    EXPECT_EQ(s.spins->text, "FREE SPIN - 0");
    EXPECT_FALSE(s.turn->interactable) << "dimmed while it turns";
    EXPECT_FLOAT_EQ(s.turn_image->color.a, 0.5f);

    // One frame has already run since TurnWheel, so 39 more make 40.
    s.step(39);  // 40 frames: exactly 10 s, not yet past
    EXPECT_TRUE(s.wheel->spinning());
    EXPECT_FALSE(s.delta->game_object().active_self());
    s.step();
    ASSERT_FALSE(s.wheel->spinning()) << "stopped in the first frame past 10 s";
    const float final_angle = s.wheel->final_angle();
    // The resting angle is the final angle without its full turns, so -7245 is kept as -45. The
    // prize is looked up from this value and the next spin begins at it.
    EXPECT_EQ(s.wheel->start_angle(), std::fmod(final_angle, 360.0f));
    EXPECT_NEAR(std::remainder(s.circle_z() - final_angle, 360.0f), 0.0f, 0.01f) << "sits at the final angle";
    const int win = FortuneWheelManager::coins_for_angle(static_cast<int>(s.wheel->start_angle()));
    EXPECT_EQ(s.wheel->CurrentCoinsAmount, win);
    EXPECT_TRUE(s.delta->game_object().active_self());
    EXPECT_EQ(s.delta->text, "+" + std::to_string(win));

    s.step(5);  // 1.25 s after the stop
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), 500) << "not at the stop";
    EXPECT_FALSE(s.back->active_self());
    // Six frames of 0.25 s make exactly 1.5 s. Here the delay counts as over when it is reached,
    // unlike the spin, which has to go past its ten seconds.
    s.step();  // 1.5 s
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), 500 + win);
    EXPECT_FALSE(s.delta->game_object().active_self());
    EXPECT_TRUE(s.back->active_self());
}

TEST(FortuneWheel, CountUpRunsFromThePreviousWinToTheNewOne) {
    WheelScene s;
    EXPECT_EQ(s.current->text, "1000") << "the default before any spin";
    s.prefs().set_int(keys::TOTAL_SPIN, 2);
    std::vector<int> previous_wins;
    for (int spin = 0; spin < 2; ++spin) {
        const int from = s.wheel->CurrentCoinsAmount;
        s.wheel->TurnWheel();
        // The frames so far end exactly on the ten seconds, so the stop falls in the first 1/60 s
        // frame below. The count-up can then be sampled finely from its beginning.
        s.step(40);  // exactly 10 s; the stop comes in the next, small, frame
        std::vector<int> shown;
        for (int i = 0; i < 40; ++i) {
            s.w.step(1.0 / 60);
            shown.push_back(std::stoi(s.current->text));
        }
        const int to = s.wheel->CurrentCoinsAmount;
        // The first label may have moved by at most a twenty-fifth of the way, plus one for
        // rounding. Going from 1000 to 100 allows 900 / 25 + 1 = 37, so it must still read 963 or
        // more.
        EXPECT_LE(std::abs(shown.front() - from), std::abs(to - from) / 25 + 1) << "starts at the previous win";
        EXPECT_EQ(shown.back(), to);
        for (std::size_t i = 1; i < shown.size(); ++i)
            EXPECT_TRUE(from > to ? shown[i] <= shown[i - 1] : shown[i] >= shown[i - 1]) << "one way only";
        EXPECT_EQ(s.wheel->PreviousCoinsAmount, to);
        // Lets the delayed credit of this win finish before the next spin begins.
        s.w.run_seconds(2.0);
    }
}

TEST(FortuneWheel, TheNextSpinStartsFromTheRestingAngle) {
    WheelScene s;
    s.prefs().set_int(keys::TOTAL_SPIN, 2);
    s.wheel->TurnWheel();
    s.step(41);
    const float rest = s.wheel->start_angle();
    // The range is open at -360 and closed at 0, because a full turn comes out of fmod as 0.
    EXPECT_GT(rest, -360.0f);
    EXPECT_LE(rest, 0.0f);
    s.wheel->TurnWheel();
    // A tiny frame puts the spin at a hundred-thousandth of its length, where the curve is still
    // practically 0. The circle should therefore stand where the last spin left it; starting again
    // from zero would show as a jump.
    s.w.step(1e-4);
    EXPECT_NEAR(std::remainder(s.circle_z() - rest, 360.0f), 0.0f, 0.01f) << "no jump at the start";
}

TEST(FortuneWheel, VideoButtonWaitsOutTheCoolDown) {
    WheelScene s;
    // The button opens for every value below 1, so a stored time that has dropped under zero does
    // not lock it.
    for (int t : {150, 1, 0, -3}) {
        s.prefs().set_int(keys::ENABLE_TIME, t);
        s.step();
        EXPECT_EQ(s.video->interactable, t < 1) << t;
    }
}

TEST(FortuneWheel, WatchVideoGrantsOneSpinAndTheCoolDownNotTheLastReward) {
    WheelScene s;
    engine::World& w = s.w;
    w.begin_build();
    w.create("HomeScreen")->add_component<HomeScreen>();
    w.end_build();
    s.step();
    // The stored type decides what a finished video pays. The wheel has to overwrite this 1 with
    // its own 6 before it asks for the video, or the success call would act on the old request.
    s.prefs().set_int(keys::REWARD_ADS_TYPE, 1);  // a money video was the last one asked for
    s.prefs().set_int(keys::TOTAL_SPIN, 0);
    const int coins = s.prefs().get_int(keys::M_TOTAL_COINS);
    s.wheel->BT_WatchVideo_FreeSpin();
    EXPECT_EQ(s.prefs().get_int(keys::RWD_VIDEO_CALL), 1);
    EXPECT_EQ(s.prefs().get_int(keys::REWARD_ADS_TYPE), 6);
    EXPECT_EQ(s.ads.count({"TOTAL_RWD_VIDEO_CALL", "TOTAL_RWD_VIDEO_CALL"}), 1) << "the facade was asked";

    s.ads.facade->AIO_RWD_VIDEO_SUCCESS();
    s.step();
    EXPECT_EQ(s.prefs().get_int(keys::TOTAL_SPIN), 1);
    EXPECT_EQ(s.prefs().get_int(keys::ENABLE_TIME), 150);
    EXPECT_FALSE(s.video->interactable);
    // Coin credits arrive late, so comparing the balance right away would miss a wrong one.
    w.run_seconds(2.0);
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), coins) << "no 1250 coins for a wheel video";
}

// The request is stored before the facade is needed. With no facade the call still returns
// normally, and no spin is granted because only a finished video does that.
TEST(FortuneWheel, WithoutAFacadeTheVideoButtonOnlyMarksTheRequest) {
    WheelScene s(false);
    ASSERT_EQ(AIO_Ads_Manager::instance.get(), nullptr);
    s.wheel->BT_WatchVideo_FreeSpin();
    s.step();
    EXPECT_EQ(s.prefs().get_int(keys::RWD_VIDEO_CALL), 1);
    EXPECT_EQ(s.prefs().get_int(keys::TOTAL_SPIN), 0);
}

TEST(FortuneWheel, LeavingTheScreenBeforeTheCreditLosesThatSpinsCoins) {
    WheelScene s;
    s.prefs().set_int(keys::TOTAL_SPIN, 1);
    s.prefs().set_int(keys::M_TOTAL_COINS, 0);
    s.wheel->TurnWheel();
    // Frame 41 stops the wheel and frame 42 is a quarter second later, so the 1.5 s wait for the
    // credit is still running when the object is switched off. Deactivating it ends that wait for
    // good: the spin is spent, and neither the coins nor Back_Enable follow.
    s.step(42);
    s.wheel->game_object().set_active(false);
    s.w.run_seconds(3.0);
    EXPECT_EQ(s.prefs().get_int(keys::M_TOTAL_COINS), 0);
    EXPECT_FALSE(s.back->active_self());
}

}  // namespace
