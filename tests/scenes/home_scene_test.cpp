// The home scene as built in code, driven frame by frame through its real buttons and the
// back key: first run and second start, the back key, the weather highlight, settings, the
// rate prompt, coin credits and the way into the game.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/decor.h"
#include "scenes/home/names.h"
#include "scenes/home/tuning.h"
#include "scenes/home_fixture.h"
#include "scenes/registry.h"

namespace {

using namespace home_test;

// ---------------------------------------------------------------- first run and second start

TEST_F(HomeSceneTest, FirstRunWritesTheStartingGameAndTeachesTheControls) {
    w.set_time_scale(0.0f);  // as a paused level leaves it
    open_home();
    // The fixture sets none of these values, so they show what opening the scene writes on a first
    // run.
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 1);
    EXPECT_EQ(prefs().get_int(keys::SELECTED_KITE), 1);
    EXPECT_EQ(prefs().get_int(keys::SelectedWeather), 1);
    EXPECT_FLOAT_EQ(prefs().get_float(keys::Set_Volume_Value), 0.7f);
    EXPECT_EQ(prefs().get_int(keys::GAME_VIBRATION), 1);
    EXPECT_EQ(prefs().get_int(keys::kite_buy_key(1)), 1);
    EXPECT_EQ(prefs().get_int(keys::FirstTime_Set_LVL_INDIA), 100);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 100);

    EXPECT_FLOAT_EQ(w.time_scale(), 1.0f);
    // The listener gets half the stored volume: 0.7 gives 0.35.
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.35f);
    EXPECT_EQ(w.test_device().sleep_timeout, engine::kSleepNever);
    EXPECT_TRUE(shown(w, n::kInfoDialog));
    EXPECT_FALSE(shown(w, n::kRateDialog));
    // on() is used instead of shown() because the settings dialog around these two is closed,
    // which makes both inactive in the hierarchy.
    EXPECT_TRUE(on(w, n::kVibrateOn));
    EXPECT_FALSE(on(w, n::kVibrateOff));
    EXPECT_EQ(screen()->Current_Level_TXT->text, "LEVEL - 1");
    EXPECT_EQ(screen()->TotalCoin_TXT->text, "100");
    EXPECT_EQ(screen()->Total_Cut_Kite_TXT->text, "0");
    EXPECT_FLOAT_EQ(screen()->Volume_Slider->value(), 0.7f);
    // The game's long-lived sound owner is made by whichever scene opens first.
    EXPECT_EQ(count_named(w, "SOUND"), 1);
}

TEST_F(HomeSceneTest, SecondStartKeepsTheSavedGameEvenWithNoCoinsLeft) {
    // The first opening writes the starting game, and closing the info dialog marks the visit. The
    // second opening, in the same world, then has to leave the values set in between alone.
    open_home();
    tap(n::kInfoOk);
    EXPECT_EQ(prefs().get_int(keys::FirstTime_Open), 100);
    EXPECT_FALSE(shown(w, n::kInfoDialog));

    // Zero is the delicate value: it must not be taken for a missing save and topped up to the
    // starting 100.
    prefs().set_int(keys::M_TOTAL_COINS, 0);
    prefs().set_int(keys::M_LEVEL_NO, 7);
    prefs().set_int(keys::SelectedWeather, 2);
    prefs().set_float(keys::Set_Volume_Value, 0.2f);
    prefs().set_int(keys::GAME_VIBRATION, 0);
    prefs().set_float(keys::TOTAL_KITE_CUT_COUNT, 12.0f);
    open_home();
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 0);
    EXPECT_EQ(prefs().get_int(keys::M_LEVEL_NO), 7);
    EXPECT_EQ(prefs().get_int(keys::SelectedWeather), 2);
    EXPECT_FALSE(shown(w, n::kInfoDialog));
    // screen() is looked up afresh after the reload, so these are the labels of the newly opened
    // scene.
    EXPECT_EQ(screen()->Current_Level_TXT->text, "LEVEL - 7");
    EXPECT_EQ(screen()->TotalCoin_TXT->text, "0");
    EXPECT_EQ(screen()->TotalCoin_TXT2->text, "0");
    EXPECT_EQ(screen()->Total_Cut_Kite_TXT->text, "12");
    // Half of the stored 0.2.
    EXPECT_FLOAT_EQ(w.audio().listener_volume, 0.1f);
    EXPECT_FALSE(on(w, n::kVibrateOn));
    EXPECT_TRUE(on(w, n::kVibrateOff));
}

TEST_F(HomeSceneTest, LifetimeCutsPrintInTheirShortestForm) {
    struct Case {
        float stored;
        const char* text;
    };
    // A whole number loses its ".0" and 2.5 keeps its fraction. 1234567 rules out default stream
    // formatting, whose six digits would print 1.23457e+06; a float holds that number exactly.
    for (const Case& c : {Case{0.0f, "0"}, Case{3.0f, "3"}, Case{2.5f, "2.5"}, Case{1234567.0f, "1234567"}}) {
        returning_player();
        prefs().set_float(keys::TOTAL_KITE_CUT_COUNT, c.stored);
        open_home();
        EXPECT_EQ(screen()->Total_Cut_Kite_TXT->text, c.text) << c.stored;
    }
}

// ---------------------------------------------------------------- the back key

TEST_F(HomeSceneTest, BackKeyOverTheBareHomeOpensTheQuitDialogWithAClick) {
    returning_player();
    open_home();
    // No click object may exist yet, or finding one after the key would prove nothing. "Sound" is
    // the short-lived click; the long-lived owner is "SOUND", and names are compared with case.
    ASSERT_EQ(w.find("Sound"), nullptr);
    back_key();
    EXPECT_TRUE(shown(w, n::kQuitDialog));
    EXPECT_NE(w.find("Sound"), nullptr) << "the click plays";

    // A second press with the dialog up changes nothing; "No" closes it, "Yes" quits.
    back_key();
    EXPECT_TRUE(shown(w, n::kQuitDialog));
    tap(n::kQuitNo);
    EXPECT_FALSE(shown(w, n::kQuitDialog));
    // Checked before "Yes" is tapped, so the later true can come from that button alone.
    EXPECT_FALSE(w.test_device().quit_called);
    // The exit button leads to the same dialog as the back key.
    tap(n::kExitButton);
    ASSERT_TRUE(shown(w, n::kQuitDialog));
    tap(n::kQuitYes);
    EXPECT_TRUE(w.test_device().quit_called);
}

TEST_F(HomeSceneTest, BackKeyWithADialogUp) {
    struct Case {
        const char* name;
        const char* dialog;  // opened before the key
        // Only the settings dialog answers to the key; the other two must be closed with their own
        // buttons.
        bool stays_open;     // the dialog after the key
    };
    const std::vector<Case> cases = {
        {"settings close, nothing else", n::kSettingDialog, false},
        {"info dialog: nothing", n::kInfoDialog, true},
        {"rate prompt: nothing", n::kRateDialog, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        returning_player();
        // Loads the scene anew for each case, so no dialog is left over from the one before.
        open_home();
        // Opened directly and not through a button, as what matters is how the key treats a dialog
        // that is up.
        named(w, c.dialog)->set_active(true);
        w.step(kDt);
        back_key();
        EXPECT_EQ(shown(w, c.dialog), c.stays_open);
        // Holds for the settings case too: one press closes the dialog and must not open the quit
        // dialog behind it.
        EXPECT_FALSE(shown(w, n::kQuitDialog));
    }
}

TEST_F(HomeSceneTest, BackKeyDoesNothingWhileTheBonusOrWheelScreenIsUp) {
    returning_player();
    open_home();
    // The loop goes over pointers to members, so both canvas fields of HomeScreen get the same
    // treatment.
    for (auto HomeScreen::*field : {&HomeScreen::DailyReward_Canvas, &HomeScreen::Spin_Canvas}) {
        // A plain active object takes the place of the real screen, which is enough because the
        // test needs nothing but its active state.
        GameObject* canvas = w.create("Other_Screen");
        screen()->*field = canvas;
        back_key();
        EXPECT_FALSE(shown(w, n::kQuitDialog));
        // Switching the canvas off is enough to give the key back; the field still points to it.
        canvas->set_active(false);
        back_key();
        EXPECT_TRUE(shown(w, n::kQuitDialog)) << "once it has gone the key quits again";
        // Closes the dialog for the next pass, whose first check expects it to be shut.
        named(w, n::kQuitDialog)->set_active(false);
    }
}

// ---------------------------------------------------------------- weather

struct GlowState {
    // Three parallel lists, where index 0 stands for weather 1.
    std::vector<bool> lit;
    std::vector<float> scale;
    std::vector<float> pivot_x;
};

// Reads the highlight of buttons 1 to count. The objects are used without a null check, so count
// must not exceed the number of weather buttons in the scene.
GlowState glow_state(World& w, int count) {
    GlowState s;
    for (int i = 1; i <= count; ++i) {
        // World::find would miss the glows that are off, so named() is used.
        GameObject* glow = named(w, std::string(n::kWeatherGlowPrefix) + std::to_string(i));
        GameObject* button = named(w, std::string(n::kWeatherButtonPrefix) + std::to_string(i));
        s.lit.push_back(glow->active_self());
        s.scale.push_back(button->transform().local_scale().x);
        s.pivot_x.push_back(button->get_component<engine::RectTransform>()->pivot.x);
    }
    return s;
}

TEST_F(HomeSceneTest, ChosenWeatherIsLitAndDrawnLarger) {
    returning_player();
    prefs().set_int(keys::SelectedWeather, 1);
    open_home();
    GlowState s = glow_state(w, 3);
    // The lists are compared without tolerance, so scale and pivot have to be exactly these
    // floats.
    EXPECT_EQ(s.lit, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(s.scale, (std::vector<float>{1.1f, 1.0f, 1.0f}));
    EXPECT_EQ(s.pivot_x, (std::vector<float>{0.4f, 0.5f, 0.5f}));

    // Choosing the third must also put the first back to its plain size and pivot, not just light
    // the new one.
    tap(std::string(n::kWeatherButtonPrefix) + "3");
    EXPECT_EQ(prefs().get_int(keys::SelectedWeather), 3);
    s = glow_state(w, 3);
    EXPECT_EQ(s.lit, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(s.scale, (std::vector<float>{1.0f, 1.0f, 1.1f}));
    EXPECT_EQ(s.pivot_x, (std::vector<float>{0.5f, 0.5f, 0.4f}));
    // The sky behind the whole screen follows the choice.
    auto* backdrop = named(w, n::kBackdrop)->get_component<home::HomeBackdrop>();
    EXPECT_EQ(backdrop->shown_weather(), 3);
}

TEST_F(HomeSceneTest, StoredWeatherOutsideTheChoicesLightsTheNearest) {
    struct Case {
        int stored;
        int lit;  // 1-based
    };
    // The choices run from 1 to 3: 0 and -5 light the first, 4 and 1000 the third.
    for (const Case& c : {Case{0, 1}, Case{-5, 1}, Case{4, 3}, Case{1000, 3}}) {
        SCOPED_TRACE(c.stored);
        returning_player();
        prefs().set_int(keys::SelectedWeather, c.stored);
        open_home();
        const GlowState s = glow_state(w, 3);
        // i counts from 0 and lit from 1, hence the + 1. One glow is lit and the other two are
        // dark.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(s.lit[static_cast<std::size_t>(i)], i + 1 == c.lit);
        EXPECT_EQ(named(w, n::kBackdrop)->get_component<home::HomeBackdrop>()->shown_weather(), c.lit);
        EXPECT_EQ(prefs().get_int(keys::SelectedWeather), c.stored) << "only shown, not rewritten";
    }
}

// ---------------------------------------------------------------- settings

TEST_F(HomeSceneTest, VolumeSliderStoresItsValueAndHalvesItForTheListener) {
    returning_player();
    open_home();
    tap(n::kSettingsButton);
    ASSERT_TRUE(shown(w, n::kSettingDialog));
    const engine::Rect r = named(w, n::kVolumeSlider)->get_component<engine::RectTransform>()->rect();
    // A quarter of the way along the slider should store 0.25 and give the listener 0.125. tap()
    // would hit the middle, so the point is worked out here.
    tap_at({r.x + r.w * 0.25f, r.center().y});
    // A small tolerance, since the value comes from a screen position and not from a constant.
    EXPECT_NEAR(prefs().get_float(keys::Set_Volume_Value), 0.25f, 1e-4f);
    EXPECT_NEAR(w.audio().listener_volume, 0.125f, 1e-4f);
    tap(n::kSettingDone);
    EXPECT_FALSE(shown(w, n::kSettingDialog));
}

TEST_F(HomeSceneTest, VibrationSwitchVibratesOnlyWhenTurnedOn) {
    returning_player();
    // Starts switched on, so the first tap turns it off and the second turns it on again.
    prefs().set_int(keys::GAME_VIBRATION, 1);
    open_home();
    tap(n::kSettingsButton);
    tap(n::kVibrationSwitch);
    EXPECT_EQ(prefs().get_int(keys::GAME_VIBRATION), 0);
    EXPECT_FALSE(on(w, n::kVibrateOn));
    EXPECT_TRUE(on(w, n::kVibrateOff));
    // Turning it off must be silent. The count reaches 1 after the second tap, so the buzz belongs
    // to switching on.
    EXPECT_EQ(w.test_device().vibrations, 0);
    tap(n::kVibrationSwitch);
    EXPECT_EQ(prefs().get_int(keys::GAME_VIBRATION), 1);
    EXPECT_TRUE(on(w, n::kVibrateOn));
    EXPECT_FALSE(on(w, n::kVibrateOff));
    EXPECT_EQ(w.test_device().vibrations, 1);
}

// ---------------------------------------------------------------- rate prompt

TEST_F(HomeSceneTest, ArmedRatePromptOpensOnceAndNeverAfterRating) {
    returning_player();
    // Arms the prompt. Opening the scene shows it and sets the value back to 0, which is why the
    // next opening stays quiet.
    prefs().set_int(keys::RateDialog_Open, 1);
    open_home();
    EXPECT_TRUE(shown(w, n::kRateDialog));
    EXPECT_EQ(prefs().get_int(keys::RateDialog_Open), 0);
    tap(n::kRateLater);
    EXPECT_FALSE(shown(w, n::kRateDialog));
    open_home();
    EXPECT_FALSE(shown(w, n::kRateDialog)) << "shown once per arming";

    // Three different non-zero values, as a stored click of any of these must hold the prompt
    // back.
    for (int clicked : {1, 100, -1}) {
        prefs().set_int(keys::RateUS_Click, clicked);
        prefs().set_int(keys::RateDialog_Open, 1);
        // The prompt was armed again just above, so the click value is what keeps it shut.
        open_home();
        EXPECT_FALSE(shown(w, n::kRateDialog)) << clicked;
        EXPECT_EQ(prefs().get_int(keys::RateDialog_Open), 1) << "left armed, never consumed";
    }
}

// ---------------------------------------------------------------- coins

TEST_F(HomeSceneTest, CreditShowsAtOnceAndPaysAfterItsDelay) {
    returning_player();
    prefs().set_int(keys::M_TOTAL_COINS, 40);
    open_home();
    // The label changes at once, but the balance stays at 40 through the first 0.85 seconds and is
    // 1290 by 0.95, so the delay lies between the two.
    screen()->Give_MONEY_Increase(1250);
    EXPECT_TRUE(shown(w, n::kCreditText));
    EXPECT_EQ(screen()->Money_GET_Animation_TXT->text, "+1250");
    w.run_seconds(0.85, kDt);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 40);
    // Asked for while the first is still pending. At 0.95 seconds just the 1250 is in, and by 1.95
    // the 5 has followed: 1290 + 5 = 1295. The two waits must not share one amount.
    screen()->Give_MONEY_Increase(5);  // a second one close behind adds its own amount
    w.run_seconds(0.1, kDt);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 1290);
    EXPECT_EQ(screen()->TotalCoin_TXT->text, "1290");
    w.run_seconds(1.0, kDt);
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 1295);
    w.run_seconds(2.0, kDt);
    EXPECT_FALSE(shown(w, n::kCreditText)) << "the label goes by itself";
}

TEST_F(HomeSceneTest, CreditStillWaitingWhenTheSceneIsLeftIsLost) {
    returning_player();
    open_home();
    screen()->Give_MONEY_Increase(300);
    // The tap takes two frames, far less than the credit's delay, so the scene is left with the
    // 300 unpaid.
    tap(n::kPlayButton);
    w.run_seconds(2.0, kDt);
    // returning_player skips the starting 100 coins, so the balance is 0 if the credit is lost.
    EXPECT_EQ(prefs().get_int(keys::M_TOTAL_COINS), 0);
}

// ---------------------------------------------------------------- into the game

TEST_F(HomeSceneTest, PlayAndModesGoThroughTheLoadingScene) {
    struct Case {
        const char* button;
        int mode;  // stored under "SelectedMode"; 0 = untouched
    };
    for (const Case& c : {Case{n::kPlayButton, 0}, Case{n::kMode1Button, 1}, Case{n::kMode2Button, 2}}) {
        SCOPED_TRACE(c.button);
        // Clears the mode from the pass before; the play button must then leave the 0 as it is.
        prefs().set_int(keys::SelectedMode, 0);
        returning_player();
        open_home();
        tap(c.button);
        // Holds right after the tap, with no further frames needed.
        EXPECT_EQ(w.scene_name(), "Loading");
        EXPECT_EQ(prefs().get_int(keys::SelectedMode), c.mode);
        w.step(kDt);  // the next scene's copy removes itself at the end of its first frame
        // From the second pass on, a sound owner is already alive when Home opens, so this also
        // checks that no second one stays.
        EXPECT_EQ(count_named(w, "SOUND"), 1) << "the sound owner lives on";
    }
}

TEST_F(HomeSceneTest, OneClickSoundAtATime) {
    returning_player();
    open_home();
    screen()->BT_PlaySound();
    // Neither this call nor the buy sound after it may add an object while the first click is
    // still playing.
    screen()->BT_PlaySound();
    screen()->BT_BuySound();
    EXPECT_EQ(count_named(w, "Sound"), 1);
    // Waits for the clip's own length plus a margin, so a clip of another length does not break
    // the test.
    w.run_seconds(screen()->ClickSound->length() + 0.1, kDt);
    EXPECT_EQ(count_named(w, "Sound"), 0);
    // Once the click has gone a new one starts, which shows that the buy sound was held back
    // before and does work.
    screen()->BT_BuySound();
    EXPECT_EQ(count_named(w, "Sound"), 1);
}

}  // namespace

namespace {

// Uses a bare World with no fixture, so nothing but register_scenes has added scenes or saved
// values.
TEST(HomeSceneRegistry, HomeIsBuildNumberZero) {
    World w;
    register_scenes(w);
    ASSERT_TRUE(w.has_scene("Home"));
    w.load_scene(0);
    // The load by number is given a frame before the name is checked, unlike load_scene_now in the
    // fixture.
    w.step(kDt);
    EXPECT_EQ(w.scene_name(), "Home");
    EXPECT_EQ(w.scene_build_index(), 0);
    EXPECT_NE(HomeScreen::instance.get(), nullptr);
}

}  // namespace
