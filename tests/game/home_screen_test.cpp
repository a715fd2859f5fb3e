// The home screen's script on its own, with none of the scene's objects set: every missing
// label, dialog and highlight is skipped, and the weather index never leaves its list.
#include <gtest/gtest.h>

#include <climits>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/home/home_screen.h"
#include "game/state/prefs_keys.h"

namespace {

// Weather numbers count from 1 and list positions from 0, so weather 2 of 3 gives index 1. Numbers
// outside the list go to the nearest end: 0 gives 0 and 4 of 3 gives 2. An empty list has no valid
// position and gives -1. The INT_MIN row also catches a subtraction made before the clamp, which
// would overflow.
TEST(HomeScreenScript, WeatherGlowIndexStaysInsideTheList) {
    struct Case {
        int weather, count, index;
    };
    for (const Case& c : {Case{1, 3, 0}, Case{2, 3, 1}, Case{3, 3, 2}, Case{0, 3, 0}, Case{4, 3, 2},
                          Case{INT_MIN, 3, 0}, Case{INT_MAX, 3, 2}, Case{1, 1, 0}, Case{5, 1, 0}, Case{1, 0, -1}})
        EXPECT_EQ(HomeScreen::weather_glow_index(c.weather, c.count), c.index) << c.weather << " of " << c.count;
}

TEST(HomeScreenScript, BareScriptStillSetsUpTheGameAndSkipsWhatIsMissing) {
    engine::World w;
    w.begin_build();
    auto* screen = w.create("HomeScreen")->add_component<HomeScreen>();
    w.end_build();
    EXPECT_EQ(HomeScreen::instance.get(), screen);
    w.step();
    // Nobody wrote a balance, so the 100 coins come from the script's own first frame.
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 100);
    EXPECT_EQ(screen->level_number(), 1);

    w.prefs().set_int(keys::RateDialog_Open, 1);
    w.input().back_pressed();
    w.step();
    screen->Check_Rate_Dialog();
    screen->Sound_Volume();
    screen->Vibration_On_OFF();
    screen->Give_MONEY_Increase(10);
    // The credit is paid with a delay, so time has to pass before the balance reads 100 + 10.
    w.run_seconds(1.0);
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), 110);
    EXPECT_EQ(w.prefs().get_int(keys::GAME_VIBRATION), 0);
    EXPECT_EQ(w.prefs().get_int(keys::RateDialog_Open), 0) << "the prompt is consumed even with no dialog to show";
    EXPECT_EQ(w.find("Sound"), nullptr) << "no clip, no sound";
}

TEST(HomeScreenScript, ACoinCreditOnAFullPurseKeepsItFull) {
    engine::World w;
    w.begin_build();
    auto* screen = w.create("HomeScreen")->add_component<HomeScreen>();
    w.end_build();
    w.step();
    // Only 3 coins of room are left for a credit of 10. A plain addition would overflow int, so
    // the balance has to stop at INT_MAX.
    w.prefs().set_int(keys::M_TOTAL_COINS, INT_MAX - 3);
    screen->Give_MONEY_Increase(10);
    w.run_seconds(1.0);
    EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), INT_MAX);
}

TEST(HomeScreenScript, NewestHomeScreenIsTheInstance) {
    engine::World w;
    w.begin_build();
    w.create("A")->add_component<HomeScreen>();
    auto* second = w.create("B")->add_component<HomeScreen>();
    w.end_build();
    // Both components are alive in the same world here; the one added later replaces the first.
    EXPECT_EQ(HomeScreen::instance.get(), second);
}

}  // namespace
