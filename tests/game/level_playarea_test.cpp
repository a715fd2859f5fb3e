// The level controller: set-up, the one end sequence of a level, rewards, the rate prompt,
// the special-reward count, pause, the menu buttons and the video buttons without a facade.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "support/fresh_level.h"

using engine::GameObject;
using engine::World;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A clip of constant quiet samples that lasts the given number of seconds. Only its length matters
// here: a one-second end sound is still playing when a test looks just after it has started.
engine::AudioClipPtr clip(double seconds) {
    auto c = std::make_shared<engine::AudioClip>();
    c->samples.assign(static_cast<std::size_t>(seconds * c->sample_rate), 0.1f);
    return c;
}

// The first reward draw of a world seeded with this is 30 a rival: the fixture's controller
// draws nothing else before it (no music list, no win-music list).
constexpr std::uint64_t kSeedR30 = 43;

// Gives each test a world with the stored settings in place, but leaves the controller to build().
// A test can change the store or the static flags first and see what the controller's first frame
// makes of them.
class LevelTest : public ::testing::Test {
protected:
    LevelTest() {
        // The level flags are static members of PlayArea and outlive the world of the previous
        // test, so they are cleared before anything else.
        fresh_level::reset_level_flags();
        // The scenes have empty builders. Loading one changes the scene name and drops the old
        // objects, which is all the button tests need to see.
        for (const char* s : {"Home", "Loading", "Kite_Fly"}) w.register_scene(s, 0, [](World&) {});
        w.load_scene_now("Kite_Fly");
        prefs().set_int(keys::M_LEVEL_NO, 1);
        prefs().set_int(keys::SelectedWeather, 1);
        prefs().set_float(keys::Set_Volume_Value, 0.6f);
        prefs().set_int(keys::GAME_VIBRATION, 1);
        prefs().set_int(keys::M_TOTAL_COINS, 100);
    }
    engine::Prefs& prefs() { return w.prefs(); }
    // Screens start hidden, so shown() turning true means that the controller opened them.
    GameObject* screen(const char* name) {
        GameObject* o = w.create(name);
        o->set_active(false);
        return o;
    }
    engine::Text* text(const char* name) { return w.create(name)->add_component<engine::Text>(); }

    // The controller as the scene wires it, with targets (2, 5, 8).
    void build(std::uint64_t seed = 1) {
        // Seeding comes before the controller exists, so its first reward draw is the first number
        // of the seed's sequence.
        w.random().seed(seed);
        w.begin_build();
        pa = w.create("PlayArea")->add_component<PlayArea>();
        pa->Pause_Can = screen("Pause_Can");
        pa->GameOver_Can = screen("GameOver_Can");
        pa->LevelUP_Can = screen("LevelUP_Can");
        pa->Rate_Dialog = screen("Rate_Dialog");
        pa->NoVideo_Notice = screen("NoVideo_Notice");
        pa->Vibrate_ON = w.create("Vibrate_ON");
        pa->Vibrate_Off = w.create("Vibrate_Off");
        bar = w.create("Target_FillBar")->add_component<engine::UiImage>();
        pa->Target_FillBar = bar;
        pa->Current_Level_TXT = text("Current_Level_TXT");
        pa->LVL_EarnCoin_TXT = text("LVL_EarnCoin_TXT");
        pa->Reward_3x_TXT = text("Reward_3x_TXT");
        pa->TotalCoin_TXT = text("TotalCoin_TXT");
        pa->Money_GET_Animation_TXT = text("Money_GET_Animation_TXT");
        pa->Money_GET_Animation_TXT.get()->game_object().set_active(false);
        music = w.create("Gameplay_Audio")->add_component<engine::AudioSource>();
        // A volume well away from the lowered 0.05, so the sound tests can tell whether the music
        // was turned down.
        music->volume = 0.3f;
        pa->Gameplay_Audio = music;
        pa->Volume_Slider = w.create("Volume_Slider")->add_component<engine::Slider>();
        pa->LVL_Kite_Target = {2, 5, 8};
        pa->Gameover_audio = clip(1.0);
        pa->LevelUp_audio = clip(1.0);
        w.end_build();
        w.step(kFrame);  // the first frame sets the level up
    }
    void run(double seconds) {
        // Half a frame is taken off the end so that rounding in the summed time cannot add or drop
        // a frame. run(3.1) is 186 frames: after 185 the clock is still short of the shifted end,
        // after 186 it is past it.
        const double end = w.time() + seconds - 0.5 * kFrame;
        while (w.time() < end) w.step(kFrame);
    }
    // False for an empty reference as well as for a hidden object. It reads the object's own
    // switch and not that of its parents.
    bool shown(const engine::Ref<GameObject>& o) const { return o.get() && o.get()->active_self(); }
    // A won level: the bar fills, the sequence runs to its end.
    void win_level(float cuts) {
        PlayArea::Cut_Kites = cuts;
        run(3.1);
    }

    World w;
    PlayArea* pa = nullptr;
    engine::UiImage* bar = nullptr;
    engine::AudioSource* music = nullptr;
};

TEST_F(LevelTest, FirstFrameSetsTheLevelUpFromTheStore) {
    prefs().set_int(keys::M_LEVEL_NO, 7);
    prefs().set_int(keys::GAME_VIBRATION, 0);
    // Leftovers of an earlier level, including a stopped clock. The first frame has to clear them
    // all, or the new level would begin as already lost and frozen.
    PlayArea::Cut_Kites = 4;
    PlayArea::IS_Gameover = 1;
    PlayArea::IS_Comp_Fail = true;
    w.set_time_scale(0.0f);
    build();
    EXPECT_EQ(w.time_scale(), 1.0f);
    EXPECT_EQ(PlayArea::Cut_Kites, 0.0f);
    EXPECT_EQ(PlayArea::IS_Gameover, 0);
    EXPECT_FALSE(PlayArea::IS_Comp_Fail);
    EXPECT_EQ(pa->Current_Level_TXT.get()->text, "LEVEL - 7");
    EXPECT_EQ(pa->TotalCoin_TXT.get()->text, "100");
    // The listener gets half of the stored setting, 0.6 * 0.5 = 0.3, while the slider shows the
    // setting itself.
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.3f);
    EXPECT_FLOAT_EQ(pa->Volume_Slider.get()->value(), 0.6f);
    EXPECT_FALSE(shown(pa->Vibrate_ON));
    EXPECT_TRUE(shown(pa->Vibrate_Off));
}

// The label reads the store only after a write, so it must still follow every write, from
// whoever makes it, and a label wired in later.
TEST_F(LevelTest, TheCoinLabelFollowsEveryWriteOfTheBalance) {
    build();
    ASSERT_EQ(pa->TotalCoin_TXT.get()->text, "100");
    prefs().set_int(keys::M_TOTAL_COINS, 250);
    w.step(kFrame);
    EXPECT_EQ(pa->TotalCoin_TXT.get()->text, "250");
    prefs().set_int(keys::GAME_VIBRATION, 1);  // another key: the balance reads the same
    w.step(kFrame);
    EXPECT_EQ(pa->TotalCoin_TXT.get()->text, "250");
    engine::Text* other = text("Other_Coin_TXT");
    // The balance has not changed since the last frame, so the new label is filled only if the
    // controller also notices that the label itself is another one.
    pa->TotalCoin_TXT = other;
    w.step(kFrame);
    EXPECT_EQ(other->text, "250");
    pa->Give_MONEY_Increase(20);
    run(3.0);
    EXPECT_EQ(other->text, "270");
}

TEST_F(LevelTest, TheBarMeasuresCutsAgainstTheLevelsTarget) {
    build();
    // One cut against the targets (2, 5, 8) gives 1/2 on level 1 and 1/8 on level 3. Level 12 is
    // beyond the list and keeps the 8.
    PlayArea::Cut_Kites = 1;
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->fill_amount, 0.5f) << "level 1 asks for 2";
    prefs().set_int(keys::M_LEVEL_NO, 3);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->fill_amount, 1.0f / 8.0f) << "read again every frame";
    prefs().set_int(keys::M_LEVEL_NO, 12);
    w.step(kFrame);
    EXPECT_FLOAT_EQ(bar->fill_amount, 1.0f / 8.0f) << "later levels keep the last target";
}

// ---------------------------------------------------------------- one end sequence a level

TEST_F(LevelTest, AFullBarStartsTheLevelCompleteAndNothingElse) {
    build();
    PlayArea::Cut_Kites = 2;
    w.step(kFrame);
    // IS_Comp_Fail is the latch that allows one end sequence a level. It is set in the frame the
    // sequence starts, so whatever happens in the two seconds before the screen appears cannot
    // start another.
    EXPECT_TRUE(PlayArea::IS_Comp_Fail);
    EXPECT_EQ(pa->running_routines(), 1);
    // Both flags are raised while the sequence is already waiting. Without the latch the game-over
    // screen would open too and the level end would be counted twice.
    PlayArea::IS_Gameover = 1;  // the player's kite is cut a moment later
    PlayArea::IS_LVLComplete = 1;
    run(1.9);
    EXPECT_FALSE(shown(pa->LevelUP_Can)) << "two seconds first";
    run(1.2);
    EXPECT_TRUE(shown(pa->LevelUP_Can));
    EXPECT_FALSE(shown(pa->GameOver_Can));
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 2);
    EXPECT_EQ(prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), 1) << "one level end counted";
}

TEST_F(LevelTest, ALossInTheFrameOfAFullBarIsAGameOver) {
    build();
    PlayArea::Cut_Kites = 2;
    // Both endings are due in the same frame, so this fixes their order: the loss is looked at
    // before the bar. Nothing is paid and the level number stays, but the end still counts towards
    // the special reward.
    PlayArea::IS_Gameover = 1;
    w.step(kFrame);
    run(3.1);
    EXPECT_TRUE(shown(pa->GameOver_Can));
    EXPECT_FALSE(shown(pa->LevelUP_Can));
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 1) << "a lost level is played again";
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 100);
    EXPECT_EQ(prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), 1);
}

TEST_F(LevelTest, EndSoundsLowerTheMusicUnlessAnotherOneShotPlays) {
    build();
    PlayArea::IS_Gameover = 1;
    // Just past the two-second wait, while the one-second end sound is still playing and its
    // object can still be found.
    run(2.05);
    ASSERT_TRUE(shown(pa->GameOver_Can));
    EXPECT_NE(w.find("Sound"), nullptr);
    EXPECT_FLOAT_EQ(music->volume, 0.05f);
}

TEST_F(LevelTest, ACryStillPlayingDropsTheLevelUpSound) {
    build();
    music->volume = 0.3f;
    // A playing one-shot is recognised by an object named "Sound". While one exists the end sound
    // is dropped, and the music keeps its volume because there is nothing to make room for.
    GameObject* cry = w.create("Sound");
    cry->add_component<engine::AudioSource>();
    win_level(2);
    ASSERT_TRUE(shown(pa->LevelUP_Can));
    EXPECT_FLOAT_EQ(music->volume, 0.3f);
}

// ---------------------------------------------------------------- rewards

TEST_F(LevelTest, FiveRivalsAtThirtyPayOneHundredFiftyAndOfferFourHundredFifty) {
    // A second generator with the same seed checks the assumption behind the numbers below. If the
    // generator changes, the test stops here instead of failing on the coins.
    engine::Random probe(kSeedR30);
    ASSERT_EQ(probe.range_int(30, 44), 30) << "the seed must draw 30 first";
    prefs().set_int(keys::M_LEVEL_NO, 2);  // target 5
    build(kSeedR30);
    PlayArea::Cut_Kites = 5.0f;
    run(2.05);
    ASSERT_TRUE(shown(pa->LevelUP_Can));
    // The draw is multiplied by the cuts: 5 * 30 = 150. The offer is three times that, and the
    // balance goes from 100 to 250 as the screen opens.
    EXPECT_EQ(pa->level_reward(), 150);
    EXPECT_EQ(pa->LVL_EarnCoin_TXT.get()->text, "Earned Diamond : 150");
    EXPECT_EQ(pa->Reward_3x_TXT.get()->text, "+450");
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 250);

    // The triple reward on top: 600 for the level in all, and on to the next level.
    pa->Video_Success_to_3X_Reward();
    w.step(kFrame);
    // The tripled amount is added to the reward already paid, not put in its place: 250 + 450 =
    // 700.
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 700);
    EXPECT_EQ(w.scene_name(), "Loading");
}

TEST_F(LevelTest, TheRewardDropsTheFractionOfTheCutsAndStaysInItsRange) {
    build(5);
    PlayArea::Cut_Kites = 2.7f;
    run(2.05);
    // The 2.7 cuts count as 2, so the reward is twice one draw and halving it gives the draw back.
    // If the fraction counted, a draw of 30 would pay 81, which is not even.
    const int r = pa->level_reward() / 2;
    EXPECT_EQ(pa->level_reward() % 2, 0);
    EXPECT_GE(r, 30);
    EXPECT_LE(r, 44);
}

TEST_F(LevelTest, TheLevelNumberMovesOnBeforeTheScreenCanBePressed) {
    prefs().set_int(keys::M_LEVEL_NO, 2);
    build();
    PlayArea::Cut_Kites = 5;
    while (!shown(pa->LevelUP_Can)) w.step(kFrame);
    // A button can be pressed from the moment the screen shows. If the number moved on any later,
    // a quick press on Next could load the same level again.
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 3) << "in the very frame the screen appears";
    run(0.5);
    EXPECT_FLOAT_EQ(bar->fill_amount, 5.0f / 8.0f) << "measured against the next level's target now";
    // The one routine is the first sequence, still finishing. The bar has dropped because level 3
    // asks for 8, and that change of target must not restart anything.
    EXPECT_EQ(pa->running_routines(), 1) << "no second sequence";
}

// ---------------------------------------------------------------- rate prompt

TEST_F(LevelTest, EveryThirdCompletionArmsTheRatePromptTheNextRestartShows) {
    build();
    // CHK_RATEUS counts completions and goes back to 0 on the third, which is also when
    // RateDialog_Open becomes 1.
    const std::vector<std::pair<int, int>> after{{1, 0}, {2, 0}, {0, 1}};  // "CHK_RATEUS", "RateDialog_Open"
    for (const auto& [chk, armed] : after) {
        // Opens the latch again so that one controller can complete several levels without
        // reloading the scene.
        PlayArea::IS_Comp_Fail = false;
        // Each win raises the level number and with it the target. Eight more cuts every round, so
        // 8, 16 and 24, fill the bar whatever the level, since 8 is the highest target.
        win_level(PlayArea::Cut_Kites + 8);
        EXPECT_EQ(prefs().get_int(keys::CHK_RATEUS), chk);
        EXPECT_EQ(prefs().get_int(keys::RateDialog_Open), armed);
    }
    // An armed prompt uses up this press: the dialog opens and no scene is loaded. Once disarmed,
    // the same button goes on to the loading scene.
    pa->BT_Next();
    w.step(kFrame);
    EXPECT_TRUE(shown(pa->Rate_Dialog));
    EXPECT_EQ(prefs().get_int(keys::RateDialog_Open), 0) << "shown once, then disarmed";
    EXPECT_EQ(w.scene_name(), "Kite_Fly") << "the first press only asks";
    pa->BT_Next();
    w.step(kFrame);
    EXPECT_EQ(w.scene_name(), "Loading");
}

TEST_F(LevelTest, APlayerWhoRatedIsNeverAskedAgain) {
    prefs().set_int(keys::RateUS_Click, 1);
    // The prompt is armed although the player has rated. RateUS_Click is the stronger of the two,
    // and the armed flag is left as it was because no dialog used it up.
    prefs().set_int(keys::RateDialog_Open, 1);
    build();
    pa->Check_Rate_Dialog();
    EXPECT_FALSE(shown(pa->Rate_Dialog));
    pa->BT_Restart();
    EXPECT_FALSE(shown(pa->Rate_Dialog));
    w.step(kFrame);  // the level is gone with the scene after this
    EXPECT_EQ(w.scene_name(), "Loading");
    EXPECT_EQ(prefs().get_int(keys::RateDialog_Open), 1);
}

// ---------------------------------------------------------------- special reward

TEST_F(LevelTest, TheThirdLevelEndArmsTheSpecialRewardAndLaterEndsArmItAgain) {
    build();
    const std::vector<std::pair<int, int>> after{{1, 0}, {2, 0}, {3, 1}};
    for (const auto& [count, flag] : after) {
        pa->Check_Special_Reward_Dialog();
        EXPECT_EQ(prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), count);
        EXPECT_EQ(prefs().get_int(keys::OPEN_SP_REWARD_DIALOG), flag);
    }
    // Only the flag is taken back, so the next end brings the count to 4. The flag is raised at a
    // count of three or more; a test for exactly three would leave it at 0 here.
    prefs().set_int(keys::OPEN_SP_REWARD_DIALOG, 0);  // the dialog took it, but the count stands
    PlayArea::IS_Gameover = 1;
    run(2.05);
    EXPECT_EQ(prefs().get_int(keys::Check_LVL_COMP_FAIL_COUNT), 4);
    EXPECT_EQ(prefs().get_int(keys::OPEN_SP_REWARD_DIALOG), 1);
}

// ---------------------------------------------------------------- pause

TEST_F(LevelTest, PauseHoldsCoinCreditsAndEndSequencesResumeRestoresTheStoredVolume) {
    build();
    pa->Give_MONEY_Increase(20);
    // The label announces the credit at once, while the balance changes only after a delay that
    // runs in game time.
    EXPECT_EQ(pa->Money_GET_Animation_TXT.get()->text, "+20");
    EXPECT_TRUE(pa->Money_GET_Animation_TXT.get()->game_object().active_self());
    PlayArea::Cut_Kites = 2;
    // The frame starts the end sequence before the pause, so both waits are under way when the
    // clock stops.
    w.step(kFrame);
    pa->BT_Pause();
    EXPECT_EQ(w.time_scale(), 0.0f);
    EXPECT_EQ(w.audio().listener_volume, 0.0f);
    EXPECT_TRUE(shown(pa->Pause_Can));
    // Six hundred frames would be ten seconds of play, far longer than either wait, so anything
    // that ignores the pause would show up.
    for (int i = 0; i < 600; ++i) w.step(kFrame);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 100) << "the credit waits";
    EXPECT_FALSE(shown(pa->LevelUP_Can)) << "the end sequence waits";

    w.audio().listener_volume = 0.9f;  // whatever it was, resume takes the setting
    prefs().set_float(keys::Set_Volume_Value, 0.4f);
    pa->BT_Resume();
    EXPECT_EQ(w.time_scale(), 1.0f);
    EXPECT_FALSE(shown(pa->Pause_Can));
    // Resume reads the setting again and halves it, 0.4 to 0.2, instead of bringing back the
    // volume from before the pause.
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.2f);
    run(1.0);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 120);
    // 2.1 s of play since the resume, just over the two seconds the end sequence waits. The paused
    // time counted for nothing.
    run(1.1);
    EXPECT_TRUE(shown(pa->LevelUP_Can));
}

// ---------------------------------------------------------------- buttons

TEST_F(LevelTest, HomeSkipVolumeAndVibration) {
    prefs().set_int(keys::M_LEVEL_NO, 4);
    build();
    pa->Volume_Slider.get()->set_value(0.25f);
    pa->Sound_Volume();
    EXPECT_FLOAT_EQ(prefs().get_float(keys::Set_Volume_Value), 0.25f);
    // Sound_Volume stores the slider value as it is and gives the listener half of it: 0.25 is
    // kept, 0.125 is heard.
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.125f);

    pa->Vibration_On_OFF();
    EXPECT_EQ(prefs().get_int(keys::GAME_VIBRATION), 0);
    EXPECT_FALSE(shown(pa->Vibrate_ON));
    EXPECT_TRUE(shown(pa->Vibrate_Off));
    EXPECT_EQ(w.test_device().vibrations, 0) << "turning it off does not buzz";
    pa->Vibration_On_OFF();
    EXPECT_EQ(prefs().get_int(keys::GAME_VIBRATION), 1);
    EXPECT_TRUE(shown(pa->Vibrate_ON));
    EXPECT_EQ(w.test_device().vibrations, 1) << "turning it on buzzes once";

    // Skipping raises the stored level, 4 to 5, before the loading scene takes over, and pays
    // nothing for the level left behind.
    pa->BT_SKIP_LVL();
    w.step(kFrame);
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 5);
    EXPECT_EQ(w.scene_name(), "Loading");
}

TEST_F(LevelTest, HomeLoadsTheHomeScene) {
    build();
    pa->BT_HOME();
    w.step(kFrame);
    EXPECT_EQ(w.scene_name(), "Home");
}

TEST_F(LevelTest, WithoutAnAdFacadeVideoButtonsStoreTheirCodeAndSaySoGrantingNothing) {
    build();
    // The level is lost first, so the video buttons are pressed with the game-over screen open.
    PlayArea::IS_Gameover = 1;
    run(3.1);
    pa->BT_WatchVideo_TO_SKIP_LVL();
    // The code is stored before the facade is looked for, so the store tells which reward was
    // asked for last even when no video can be shown.
    EXPECT_EQ(prefs().get_int(keys::REWARD_ADS_TYPE), 2);
    EXPECT_TRUE(shown(pa->NoVideo_Notice));
    pa->BT_WatchVideo_TO_3xReward();
    EXPECT_EQ(prefs().get_int(keys::REWARD_ADS_TYPE), 4);
    // Time for a late credit or scene change to appear before the checks that nothing was granted.
    run(0.5);
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 1);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 100);
    EXPECT_EQ(w.scene_name(), "Kite_Fly");
    EXPECT_TRUE(shown(pa->GameOver_Can)) << "the screen stays as it was";
}

// ---------------------------------------------------------------- stored numbers outside the lists

struct WeatherCase {
    int stored;
    std::size_t sky;
};
// LevelTest is already a gtest fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class LevelWeather : public LevelTest, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(LevelWeather, UsesTheNearestSky) {
    const WeatherCase c = GetParam();
    std::vector<engine::MaterialPtr> skies;
    // Each sky is a separate object, so comparing pointers tells which place in the list was used.
    for (int i = 0; i < 3; ++i) skies.push_back(std::make_shared<engine::Material>("Skybox/Panorama"));
    prefs().set_int(keys::SelectedWeather, c.stored);
    w.begin_build();
    auto* p = w.create("PlayArea")->add_component<PlayArea>();
    p->All_Sky = skies;
    w.end_build();
    w.step(kFrame);
    EXPECT_EQ(w.render_settings().skybox, skies[c.sky]);
    // The light follows the stored number and not the clamped place. A stored 0 uses the same sky
    // as 1 but gets half the light.
    const float light = c.stored == 1 ? 1.0f : 0.5f;
    EXPECT_FLOAT_EQ(w.render_settings().ambient_light.r, light);
}

// Stored numbers count from 1, so 2 means place 1, and anything beyond three skies stays at place
// 2. INT_MIN and INT_MAX check that the clamp itself does not overflow.
INSTANTIATE_TEST_SUITE_P(Stored, LevelWeather,
                         ::testing::Values(WeatherCase{INT_MIN, 0}, WeatherCase{-1, 0}, WeatherCase{0, 0},
                                           WeatherCase{1, 0}, WeatherCase{2, 1}, WeatherCase{3, 2}, WeatherCase{4, 2},
                                           WeatherCase{INT_MAX, 2}));

TEST(LevelTarget, ALevelOutsideTheListUsesTheNearestEntry) {
    const std::vector<float> targets{3, 5, 8};
    const std::vector<std::pair<int, float>> cases{{INT_MIN, 3}, {-4, 3}, {0, 3},  {1, 3},
                                                   {2, 5},       {3, 8},  {12, 8}, {INT_MAX, 8}};
    for (const auto& [level, target] : cases) EXPECT_EQ(PlayArea::level_target(targets, level), target) << level;
    // With an empty list there is no nearest entry, and the target is 0.
    EXPECT_EQ(PlayArea::level_target({}, 1), 0.0f);
}

}  // namespace
