// The level's screens in the gameplay scene, used through their buttons as a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/effects/star_fx_controller.h"
#include "game/flight/detect_patch.h"
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/tuning.h"
#include "scenes/registry.h"
#include "support/fresh_level.h"

using engine::GameObject;
using engine::Vec2;
using engine::World;

namespace {

namespace n = kite_fly_names;
// One frame at 60 per second. Every step in this fixture uses it, so run(1.0) is 60 frames.
constexpr double kDt = 1.0 / 60.0;

// Each test gets its own World, with the scene already loaded and stepped once. The flags the
// tests write on PlayArea and Kite_Fly are static and outlive that World, so they are reset on
// both sides of a test.
class LevelScreens : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_level::reset_level_flags();
        // A fixed seed makes the random draws repeat from run to run.
        w.random().seed(7);
        // The preferences go in before the scene loads, so its first frame already sees them.
        // Later checks count from these values: level 1, volume 0.7 and 100 coins.
        w.prefs().set_int(keys::M_LEVEL_NO, 1);
        w.prefs().set_int(keys::SelectedWeather, 1);
        w.prefs().set_float(keys::Set_Volume_Value, 0.7f);
        w.prefs().set_int(keys::GAME_VIBRATION, 1);
        w.prefs().set_int(keys::M_TOTAL_COINS, 100);
        kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        t.spawn_point_count = 0;  // the screens alone
        register_scenes(w, t);
        // An empty scene is enough here, since the tests only look at its name.
        w.register_scene("Home", 0, [](World&) {});
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        w.step(kDt);
    }
    void TearDown() override { fresh_level::reset_level_flags(); }

    // A tap on the named widget, down one frame and up the next.
    void tap(const char* name) {
        GameObject* o = w.find(name);
        // A fatal assertion leaves only this helper; the calling test carries on after it.
        ASSERT_NE(o, nullptr) << name << " is not on screen";
        const Vec2 at = o->get_component<engine::RectTransform>()->rect().center();
        w.input().pointer_event({engine::PointerPhase::Down, 5, at});
        w.step(kDt);
        w.input().pointer_event({engine::PointerPhase::Up, 5, at});
        w.step(kDt);
    }
    void run(double seconds) {
        // Unscaled time keeps moving while the game is paused; with the scaled clock this loop
        // would never end there. Taking off half a frame absorbs rounding in the summed steps:
        // run(1.0) aims at 59.5 frames and so stops after the 60th.
        const double end = w.unscaled_time() + seconds - 0.5 * kDt;
        while (w.unscaled_time() < end) w.step(kDt);
    }
    // Steps until the gameplay scene is back from the loading screen; the frames it took.
    int frames_until_level() {
        int frames = 0;
        // The cap keeps a load that never finishes from hanging the test; the count then comes
        // back as 400.
        while (w.scene_name() != "Kite_Fly" && frames < 400) {
            w.step(kDt);
            ++frames;
        }
        // Gives the new level its first frame. It is not part of the returned count.
        w.step(kDt);
        return frames;
    }

    World w;
};

TEST_F(LevelScreens, TheHudShowsLevelCoinsAndProgress) {
    w.prefs().set_int(keys::M_TOTAL_COINS, 345);
    // The count is set directly instead of cutting a kite: 1 of 2 fills half the bar. The HUD
    // shows it only after the next step.
    PlayArea::Cut_Kites = 1;
    w.step(kDt);
    EXPECT_EQ(w.find(n::kLevelText)->get_component<engine::Text>()->text, "LEVEL - 1");
    EXPECT_EQ(w.find(n::kCoinText)->get_component<engine::Text>()->text, "345");
    EXPECT_FLOAT_EQ(w.find(n::kTargetBar)->get_component<engine::UiImage>()->fill_amount, 0.5f) << "level 1 asks for 2";
    EXPECT_EQ(w.find(n::kPauseCanvas), nullptr);
    EXPECT_EQ(w.find(n::kGameOverCanvas), nullptr);
    EXPECT_EQ(w.find(n::kLevelUpCanvas), nullptr);
}

TEST_F(LevelScreens, PauseFreezesTheFlightAndTheFightResumeRestoresTheVolume) {
    run(1.0);
    GameObject* kite = w.find(n::kPlayerKite);
    tap(n::kPauseButton);
    ASSERT_NE(w.find(n::kPauseCanvas), nullptr);
    EXPECT_EQ(w.time_scale(), 0.0f);
    EXPECT_EQ(w.audio().listener_volume, 0.0f);
    // A string fight under way stands still too.
    Kite_Fly::Kite_Patch = 1.0f;
    // A copy of the position, to compare with after the pause.
    const engine::Vec3 at = kite->transform().position();
    const double game_time = w.time();
    // 180 frames pass here, though the game clock does not move.
    run(3.0);
    EXPECT_EQ(kite->transform().position(), at);
    EXPECT_EQ(w.time(), game_time);
    EXPECT_EQ(Kite_Fly::Kite_Patch, 1.0f);
    Kite_Fly::Kite_Patch = 0.0f;

    // Changed during the pause to show that resuming reads the stored setting afresh: 0.5 x 0.5
    // gives 0.25, where the old 0.7 would give 0.35.
    w.prefs().set_float(keys::Set_Volume_Value, 0.5f);
    tap(n::kResumeButton);
    EXPECT_EQ(w.find(n::kPauseCanvas), nullptr);
    EXPECT_EQ(w.time_scale(), 1.0f);
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.25f);
    run(0.5);
    EXPECT_NE(kite->transform().position(), at) << "flying again";
}

TEST_F(LevelScreens, ThePauseMenusSliderAndSwitchChangeTheSettings) {
    tap(n::kPauseButton);
    auto* slider = w.find(n::kVolumeSlider)->get_component<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->value(), 0.7f);
    const engine::Rect r = slider->game_object().get_component<engine::RectTransform>()->rect();
    // One unit inside the left edge, so the press still hits the slider but sets a value close to
    // 0.
    const Vec2 left{r.x + 1, r.center().y};
    w.input().pointer_event({engine::PointerPhase::Down, 6, left});
    w.step(kDt);
    w.input().pointer_event({engine::PointerPhase::Up, 6, left});
    w.step(kDt);
    EXPECT_LT(w.prefs().get_float(keys::Set_Volume_Value), 0.05f);
    // The listener gets half the setting, so a setting under 0.05 means under 0.025 here. It
    // follows at once, even while paused.
    EXPECT_LT(w.audio().listener_volume, 0.03f);

    EXPECT_NE(w.find(n::kVibrateOn), nullptr);
    tap(n::kVibrationButton);
    EXPECT_EQ(w.prefs().get_int(keys::GAME_VIBRATION), 0);
    EXPECT_EQ(w.find(n::kVibrateOn), nullptr);
    EXPECT_NE(w.find(n::kVibrateOff), nullptr);
}

TEST_F(LevelScreens, RestartFromThePausedGameGoesThroughTheLoadingScreen) {
    tap(n::kPauseButton);
    ASSERT_EQ(w.time_scale(), 0.0f);
    tap(n::kPauseRestartButton);
    EXPECT_EQ(w.scene_name(), "Loading");
    const int frames = frames_until_level();
    EXPECT_GE(frames, 99) << "the count runs although the game was paused";
    // A count tied to the stopped game clock would run into the cap of 400 and fail here.
    EXPECT_LT(frames, 110);
    EXPECT_EQ(w.scene_name(), "Kite_Fly");
    EXPECT_EQ(w.time_scale(), 1.0f);
    EXPECT_EQ(w.find(n::kPauseCanvas), nullptr);
}

TEST_F(LevelScreens, ACutKiteEndsInTheGameOverScreenWhoseRetryReplaysTheLevel) {
    Kite_Fly::Cut_PlayerKite = 1;
    // The checks at 1.9 and 2.1 seconds bracket the moment the screen appears.
    run(1.9);
    EXPECT_EQ(w.find(n::kGameOverCanvas), nullptr) << "the fall is shown first";
    run(0.2);
    ASSERT_NE(w.find(n::kGameOverCanvas), nullptr);
    EXPECT_NE(w.find("Sound"), nullptr) << "the game-over sound plays";

    tap(n::kSkipLevelButton);
    EXPECT_EQ(w.prefs().get_int(keys::REWARD_ADS_TYPE), 2) << "the video's reward code, stored before it is asked for";

    tap(n::kRetryButton);
    EXPECT_EQ(w.scene_name(), "Loading");
    frames_until_level();
    EXPECT_EQ(w.find(n::kLevelText)->get_component<engine::Text>()->text, "LEVEL - 1");
    // The flag is static, so it would still be 1 in the replayed level if nothing cleared it.
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0);
}

TEST_F(LevelScreens, AWonLevelLightsTheStarsAndNextStartsTheNextLevel) {
    // Two cuts meet level 1's target, which wins the level without a fight.
    PlayArea::Cut_Kites = 2;
    run(2.05);
    GameObject* screen = w.find(n::kLevelUpCanvas);
    ASSERT_NE(screen, nullptr);
    // The next level is stored as soon as the screen is up, before the next button is tapped.
    EXPECT_EQ(w.prefs().get_int(keys::M_LEVEL_NO), 2);
    const std::string earned = w.find(n::kEarnedText)->get_component<engine::Text>()->text;
    // rfind from position 0 matches only at the start, so this checks the prefix and leaves the
    // amount open.
    EXPECT_EQ(earned.rfind("Earned Diamond : ", 0), 0u) << earned;
    // The reward is read from the game, not fixed here. A reward of 40 would mean 140 coins and
    // the text "+120".
    const int reward = PlayArea::instance.get()->level_reward();
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 100 + reward);
    EXPECT_EQ(w.find(n::kTripleRewardText)->get_component<engine::Text>()->text, "+" + std::to_string(reward * 3));

    auto* stars = screen->get_component<starFxController>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->lit(), 0);
    run(0.9);
    EXPECT_EQ(stars->lit(), 2) << "one after another";
    // The interstitial a second in holds the game's clock while it shows; the row goes on after.
    for (int i = 0; i < 1200 && stars->lit() < 3; ++i) w.step(kDt);
    EXPECT_EQ(stars->lit(), 3) << "every star";
    EXPECT_EQ(w.find(n::kPauseCanvas), nullptr) << "the ad's focus loss opened no pause menu";
    EXPECT_EQ(w.find(n::kPauseButton), nullptr) << "nothing to pause on an end screen";
    run(0.5);

    // The interstitial asked for a second after the screen covers it until it is closed.
    const Vec2 at = w.find(n::kNextButton)->get_component<engine::RectTransform>()->rect().center();
    for (int i = 0; i < 60 * 60; ++i) {
        auto* hit = w.ui().hit_test(at);
        // Being found is not enough, as a covered button exists too. The loop ends once the button
        // itself is what a touch at this point would hit, or after 3600 frames.
        if (hit && hit->game_object().name() == std::string(n::kNextButton)) break;
        w.step(kDt);
    }
    tap(n::kNextButton);
    EXPECT_EQ(w.scene_name(), "Loading");
    frames_until_level();
    EXPECT_EQ(w.find(n::kLevelText)->get_component<engine::Text>()->text, "LEVEL - 2");
}

TEST_F(LevelScreens, HomeLeavesForTheHomeScene) {
    tap(n::kPauseButton);
    tap(n::kPauseHomeButton);
    // The scene has changed by the end of the tap's second frame, with no loading screen in
    // between.
    EXPECT_EQ(w.scene_name(), "Home");
}

}  // namespace
