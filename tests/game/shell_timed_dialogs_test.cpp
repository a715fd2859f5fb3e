// Self-closing notices and the no-internet screen.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "game/shell/check_internet_repeat.h"
#include "game/shell/dialog_auto_close.h"
#include "game/state/prefs_keys.h"

using engine::GameObject;
using engine::Reachability;
using engine::World;

namespace {

// One step of game time at the normal time scale. The tests stop one frame short of a deadline and
// then step once, which pins an event to its exact frame.
constexpr double kFrame = 1.0 / 60.0;

// Steps until `seconds` of game time have passed since `from` (to the nearest frame).
void run_until(World& w, double from, double seconds) {
    while (w.time() < from + seconds - 0.5 * kFrame) w.step();
}

// The notice is inactive when its component is added, so no wait starts until a test shows it. The
// world has already run a frame by then, which is why the tests measure from w.time() and not from
// zero.
class AutoCloseTest : public ::testing::Test {
protected:
    AutoCloseTest() {
        w.step();
        w.begin_build();
        notice = w.create("Ads_Coming_Dialog");
        notice->set_active(false);
        notice->add_component<Dialog_Auto_Close>();
        w.end_build();
    }
    World w;
    GameObject* notice = nullptr;
};

}  // namespace

TEST_F(AutoCloseTest, HidesOnePointFiveSecondsAfterBeingShown) {
    const double shown = w.time();
    notice->set_active(true);
    // The wait of 1.5 s is 90 frames. This stops after 89 with the notice still up, and the single
    // step below is the one that hides it.
    run_until(w, shown, 1.5 - kFrame);
    EXPECT_TRUE(notice->active_self());
    w.step();
    EXPECT_FALSE(notice->active_self());
}

TEST_F(AutoCloseTest, ShowingAgainWhileShownDoesNotRestartTheWait) {
    const double shown = w.time();
    notice->set_active(true);
    run_until(w, shown, 1.0);
    // The object is already active, so this call changes nothing and the wait still ends 1.5 s
    // after the first showing, not at 2.5 s.
    notice->set_active(true);
    run_until(w, shown, 1.5);
    EXPECT_FALSE(notice->active_self());
}

TEST_F(AutoCloseTest, HiddenAndShownAgainGetsAFreshWait) {
    notice->set_active(true);
    w.run_seconds(0.5);
    notice->set_active(false);
    w.run_seconds(0.5);
    // Had the first wait lived on, it would have ended half a second into this second showing,
    // because one of its 1.5 seconds had passed. The check just before the full 1.5 s would then
    // find the notice gone.
    const double again = w.time();
    notice->set_active(true);
    run_until(w, again, 1.5 - kFrame);
    EXPECT_TRUE(notice->active_self()) << "the first wait ended when it was hidden";
    w.step();
    EXPECT_FALSE(notice->active_self());
}

TEST_F(AutoCloseTest, ShownThroughItsParentToo) {
    GameObject* panel = w.create("Panel");
    panel->set_active(false);
    notice->transform().set_parent(&panel->transform());
    // The notice is active itself but its parent is not, so it is not enabled. Its wait begins
    // when the panel is shown, and at the end only the notice is hidden, not the panel.
    notice->set_active(true);
    w.run_seconds(3.0);
    EXPECT_TRUE(notice->active_self()) << "not visible yet, so no wait ran";
    const double shown = w.time();
    panel->set_active(true);
    run_until(w, shown, 1.5);
    EXPECT_FALSE(notice->active_self());
    EXPECT_TRUE(panel->active_self());
}

TEST_F(AutoCloseTest, WaitStandsStillWhilePaused) {
    notice->set_active(true);
    w.set_time_scale(0.0f);
    // These are five seconds of frames, far more than the wait, yet the notice still needs its
    // whole 1.5 s of game time after the pause.
    w.run_frames(300);
    EXPECT_TRUE(notice->active_self());
    w.set_time_scale(1.0f);
    w.run_seconds(1.5);
    EXPECT_FALSE(notice->active_self());
}

namespace {

class NetCheckTest : public ::testing::Test {
protected:
    // The level is stored and the screen wired before end_build, where the two-second poll cycle
    // begins, so polls fall on 2, 4, 6 s and so on. With with_screen false the checker's reference
    // stays unset.
    void build(int level, bool with_screen = true) {
        w.prefs().set_int(keys::M_LEVEL_NO, level);
        w.begin_build();
        checker_obj = w.create("Internet_Check");
        checker = checker_obj->add_component<Check_Internet_Repeat>();
        if (with_screen) {
            screen = w.create("NoNet_Canvas");
            screen->set_active(false);
            checker->NoNet_Canvas_Obj = screen;
        }
        w.end_build();  // enabled at time 0
    }
    World w;
    GameObject* checker_obj = nullptr;
    Check_Internet_Repeat* checker = nullptr;
    GameObject* screen = nullptr;
};

}  // namespace

TEST_F(NetCheckTest, OfflineScreenShowsFromLevelThreeOnly) {
    struct Case {
        int level;
        bool shows;
    };
    for (const Case c : {Case{0, false}, Case{1, false}, Case{2, false}, Case{3, true}, Case{12, true}}) {
        // Each level gets its own world, so its clock starts at zero, its first poll falls at 2 s,
        // and no screen state carries over from the level before.
        World world;
        world.prefs().set_int(keys::M_LEVEL_NO, c.level);
        world.test_device().network = Reachability::NotReachable;
        world.begin_build();
        auto* check = world.create("Internet_Check")->add_component<Check_Internet_Repeat>();
        GameObject* s = world.create("NoNet_Canvas");
        s->set_active(false);
        check->NoNet_Canvas_Obj = s;
        world.end_build();
        run_until(world, 0, 2.0 - kFrame);
        EXPECT_FALSE(s->active_self()) << "level " << c.level << ": not before the first poll";
        world.step();
        EXPECT_EQ(s->active_self(), c.shows) << "level " << c.level;
        // Five more polls pass in this time, and the answer of the first one must hold through
        // them.
        world.run_seconds(10.0);
        EXPECT_EQ(s->active_self(), c.shows) << "level " << c.level;
    }
}

TEST_F(NetCheckTest, ScreenHidesAtTheFirstPollAfterTheNetworkReturns) {
    // Either kind of connection counts as being online. The polls at 2 and 4 s have put the screen
    // up, and nothing reacts to the network's return until the next poll.
    for (Reachability back : {Reachability::ViaCarrierData, Reachability::ViaLocalArea}) {
        World world;
        world.prefs().set_int(keys::M_LEVEL_NO, 3);
        world.test_device().network = Reachability::NotReachable;
        world.begin_build();
        auto* check = world.create("Internet_Check")->add_component<Check_Internet_Repeat>();
        GameObject* s = world.create("NoNet_Canvas");
        s->set_active(false);
        check->NoNet_Canvas_Obj = s;
        world.end_build();
        world.run_seconds(5.0);
        ASSERT_TRUE(s->active_self());
        world.test_device().network = back;  // back at 5 s; the polls fall on 6, 8, ...
        run_until(world, 0, 6.0 - kFrame);
        EXPECT_TRUE(s->active_self());
        world.step();
        EXPECT_FALSE(s->active_self());
    }
}

TEST_F(NetCheckTest, BelowLevelThreeNothingIsShownOrHidden) {
    build(2);
    // The polls at 2, 4 and 6 s all see level 2, so they must leave the screen as they find it,
    // even when it is showing.
    screen->set_active(true);  // left over from elsewhere
    w.run_seconds(6.0);
    EXPECT_TRUE(screen->active_self());
}

TEST_F(NetCheckTest, LevelIsReadAtEveryPoll) {
    build(2);
    w.test_device().network = Reachability::NotReachable;
    w.run_seconds(5.0);
    EXPECT_FALSE(screen->active_self());
    // The polls at 2 and 4 s saw level 2 and did nothing. The new level counts from the poll at 6
    // s, with no need to build the checker again.
    w.prefs().set_int(keys::M_LEVEL_NO, 3);
    run_until(w, 0, 6.0);
    EXPECT_TRUE(screen->active_self());
}

TEST_F(NetCheckTest, MissingScreenIsFineAndThePollKeepsRunning) {
    build(5, false);
    w.test_device().network = Reachability::NotReachable;
    // Five offline polls run with no screen to show. The routine must survive each of them, and
    // nothing may be written to the log.
    w.run_seconds(10.0);
    EXPECT_EQ(checker->running_routines(), 1);
    EXPECT_TRUE(w.log().lines().empty());
}

TEST_F(NetCheckTest, PollResumesTwoSecondsAfterItsObjectIsShownAgain) {
    build(3);
    w.run_seconds(1.0);
    // Hiding the object ends its routine with one second of the wait left. Showing it again starts
    // a full two seconds, so a poll that merely took up the remaining second would show the screen
    // too early for the check below.
    checker_obj->set_active(false);
    EXPECT_EQ(checker->running_routines(), 0);
    w.test_device().network = Reachability::NotReachable;
    w.run_seconds(5.0);
    EXPECT_FALSE(screen->active_self()) << "no poll while hidden";
    const double shown = w.time();
    checker_obj->set_active(true);
    run_until(w, shown, 2.0 - kFrame);
    EXPECT_FALSE(screen->active_self());
    w.step();
    EXPECT_TRUE(screen->active_self());
}

TEST_F(NetCheckTest, PollStandsStillWhilePaused) {
    build(3);
    w.test_device().network = Reachability::NotReachable;
    w.set_time_scale(0.0f);
    // Ten seconds of frames would hold five polls at normal speed. The wait runs on game time, so
    // none happens until the scale is back at 1 and two seconds have passed.
    w.run_frames(600);
    EXPECT_FALSE(screen->active_self());
    w.set_time_scale(1.0f);
    w.run_seconds(2.0);
    EXPECT_TRUE(screen->active_self());
}
