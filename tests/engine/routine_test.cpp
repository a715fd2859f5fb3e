/*
 * Drives coroutine routines of a Behaviour through a World stepped by hand, checking when each one
 * resumes and what ends it. A test hands a routine to start_routine, which on an active object
 * runs it at once up to its first co_await, then advances frames of 1/60 s with step, run_frames
 * or run_seconds. Routines leave a time, a frame number or a marker in marks as they pass each
 * point, so its length tells how far they got, while running_routines tells how many still wait.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

using namespace engine;

namespace {

class Seq : public Behaviour {
public:
    // Holds frame numbers instead in frames() and ends_of_frames(), and the markers -1 and -2 in
    // hide_self().
    std::vector<double> marks;  // game time at each step
    // Seconds of game time, read again at each co_await, so a test sets it before starting the
    // routine.
    double wait = 1.0;
    int cycles = 0;

    Routine waits_twice() {
        marks.push_back(world().time());
        co_await wait_seconds(wait);
        marks.push_back(world().time());
        co_await wait_seconds(wait);
        marks.push_back(world().time());
    }
    // Repeats by starting a fresh copy of itself and ending this one.
    Routine repeating() {
        co_await wait_seconds(0.5);
        ++cycles;
        // The new copy runs up to its own wait inside this call. Then this one falls off its end,
        // which leaves a single copy waiting.
        start_routine(repeating());
    }
    Routine frames() {
        marks.push_back(static_cast<double>(world().frame_count()));
        co_await next_frame();
        marks.push_back(static_cast<double>(world().frame_count()));
        co_await end_of_frame();
        marks.push_back(static_cast<double>(world().frame_count()));
    }
    // Waits for the end of each frame, and from there starts another that does the same.
    Routine ends_of_frames(int times, bool spawn) {
        for (int i = 0; i < times; ++i) {
            co_await end_of_frame();
            marks.push_back(static_cast<double>(world().frame_count()));
            // Spawns in the first round only, and the copy gets spawn = false, so the chain stops
            // at two routines.
            if (spawn && i == 0) start_routine(ends_of_frames(2, false));
        }
    }
    // Hides its own object from inside the sequence.
    Routine hide_self() {
        co_await wait_seconds(0.1);
        game_object().set_active(false);
        marks.push_back(-1);  // still runs to the next wait, as the frame is already in it
        co_await wait_seconds(0.1);
        marks.push_back(-2);
    }
};

class RoutineTest : public ::testing::Test {
protected:
    // Declared before obj and seq, because their initialisers call into it.
    World w;
    GameObject* obj = w.create("o");
    Seq* seq = obj->add_component<Seq>();
};

}  // namespace

TEST_F(RoutineTest, StartingRunsAtOnceUpToFirstWait) {
    seq->start_routine(seq->waits_twice());
    ASSERT_EQ(seq->marks.size(), 1u);
    EXPECT_EQ(seq->running_routines(), 1);
}

TEST_F(RoutineTest, WaitsResumeOnFirstFrameAfterScaledTimeHasPassed) {
    seq->start_routine(seq->waits_twice());
    // 59 frames make 59/60 s, just short of the 1 s wait.
    w.run_frames(59);
    EXPECT_EQ(seq->marks.size(), 1u);
    w.step();  // t = 1.0 exactly after 60 frames of 1/60
    ASSERT_EQ(seq->marks.size(), 2u);
    EXPECT_NEAR(seq->marks[1], 1.0, 1e-6);
    w.run_frames(60);
    ASSERT_EQ(seq->marks.size(), 3u);
    EXPECT_EQ(seq->running_routines(), 0);
}

TEST_F(RoutineTest, HalfTimeScaleDoublesTheFrames) {
    w.set_time_scale(0.5f);
    seq->start_routine(seq->waits_twice());
    // Each frame now adds 1/120 s of game time, so 119 frames give about 0.992 s and the next one
    // reaches 1 s.
    w.run_frames(119);
    EXPECT_EQ(seq->marks.size(), 1u);
    w.step();
    EXPECT_EQ(seq->marks.size(), 2u);
}

TEST_F(RoutineTest, FrozenAtTimeScaleZeroAndResumedAfter) {
    seq->start_routine(seq->waits_twice());
    w.run_frames(30);
    // 30 of the 60 frames needed are used up here. The frozen frames add nothing, so 29 more still
    // leave the wait one frame short.
    w.set_time_scale(0);
    w.run_frames(1000);
    EXPECT_EQ(seq->marks.size(), 1u);
    w.set_time_scale(1);
    w.run_frames(29);
    EXPECT_EQ(seq->marks.size(), 1u);
    w.step();
    EXPECT_EQ(seq->marks.size(), 2u);
}

TEST_F(RoutineTest, TinyWaitResumesOnNextFrame) {
    seq->wait = 0.003;
    seq->start_routine(seq->waits_twice());
    // 0.003 s is far less than a frame of about 0.0167 s, yet a step meets just one of the waits:
    // the second begins on resuming and is met by the next step.
    w.step();
    EXPECT_EQ(seq->marks.size(), 2u);
    w.step();
    EXPECT_EQ(seq->marks.size(), 3u);
}

TEST_F(RoutineTest, NextFrameAndEndOfFrame) {
    w.step();
    seq->start_routine(seq->frames());  // at frame 1, outside a step
    // Both waits are met in this one step: next_frame resumes in frame 2, and the end_of_frame
    // begun there is met when frame 2 ends.
    w.step();
    ASSERT_EQ(seq->marks.size(), 3u);
    EXPECT_EQ(seq->marks[0], 1.0);
    EXPECT_EQ(seq->marks[1], 2.0);
    EXPECT_EQ(seq->marks[2], 2.0) << "end of frame resumes in the same frame";
}

TEST_F(RoutineTest, EachEndOfFrameWaitResumesAtTheEndOfItsOwnFrame) {
    seq->start_routine(seq->ends_of_frames(3, true));
    w.run_frames(5);
    // Frame 1 ends: the first resumes and starts the second, which waits for the end of frame 1
    // too but is met only at the end of frame 2, as one that starts waiting in that pass must be.
    EXPECT_EQ(seq->marks, (std::vector<double>{1, 2, 2, 3, 3}));
    EXPECT_EQ(seq->running_routines(), 0);
}

TEST_F(RoutineTest, DisablingTheBehaviourDoesNotEndIt) {
    seq->start_routine(seq->waits_twice());
    seq->set_enabled(false);
    w.run_seconds(2.0);
    EXPECT_EQ(seq->marks.size(), 3u);
}

TEST_F(RoutineTest, DeactivatingTheObjectEndsIt) {
    seq->start_routine(seq->waits_twice());
    obj->set_active(false);
    EXPECT_EQ(seq->running_routines(), 0);
    obj->set_active(true);
    w.run_seconds(3.0);
    EXPECT_EQ(seq->marks.size(), 1u) << "not resumed by reactivation";
}

TEST_F(RoutineTest, DeactivatingAParentEndsIt) {
    GameObject* parent = w.create("parent");
    obj->transform().set_parent(&parent->transform());
    seq->start_routine(seq->waits_twice());
    parent->set_active(false);
    // No frame runs between the two calls, so a check of the active state made once per frame
    // would miss the change.
    parent->set_active(true);
    w.run_seconds(3.0);
    EXPECT_EQ(seq->marks.size(), 1u);
}

TEST_F(RoutineTest, DestroyingTheObjectEndsIt) {
    seq->start_routine(seq->waits_twice());
    // obj and seq are not read after this, as the object is gone by the time object_count is
    // checked.
    w.destroy(obj);
    w.run_seconds(3.0);
    EXPECT_EQ(w.object_count(), 0u);
}

TEST_F(RoutineTest, SequenceThatHidesItsOwnObjectEndsCleanly) {
    seq->start_routine(seq->hide_self());
    // Long enough for both 0.1 s waits, so a routine that outlived the hiding would have added -2.
    w.run_seconds(1.0);
    EXPECT_EQ(seq->marks, (std::vector<double>{-1}));
    EXPECT_EQ(seq->running_routines(), 0);
}

TEST_F(RoutineTest, StopRoutinesEndsAllOfOneBehaviour) {
    Seq* other = obj->add_component<Seq>();
    seq->start_routine(seq->waits_twice());
    seq->start_routine(seq->waits_twice());
    other->start_routine(other->waits_twice());
    seq->stop_routines();
    EXPECT_EQ(seq->running_routines(), 0);
    EXPECT_EQ(other->running_routines(), 1);
}

TEST_F(RoutineTest, RestartItselfPatternRunsCycleAfterCycle) {
    seq->start_routine(seq->repeating());
    // 5.0 s at 0.5 s a cycle gives ten cycles; the routine still counted as running is the
    // eleventh copy at its wait.
    w.run_seconds(5.0);
    EXPECT_EQ(seq->cycles, 10);
    EXPECT_EQ(seq->running_routines(), 1) << "each cycle ends the one before";
}

namespace {
class StartsOnEnable : public Behaviour {
public:
    int steps = 0;
    void awake() override { start_routine(count()); }
    void on_enable() override { start_routine(count()); }
    Routine count() {
        co_await wait_seconds(0.5);
        ++steps;
    }
};
}  // namespace

TEST_F(RoutineTest, AwakeAndEnableMayStartSequences) {
    w.begin_build();
    GameObject* o = w.create("dialog");
    auto* s = o->add_component<StartsOnEnable>();
    w.end_build();
    EXPECT_EQ(s->running_routines(), 2);
    w.run_seconds(0.6);
    EXPECT_EQ(s->steps, 2);
    o->set_active(false);
    o->set_active(true);  // shown again: a fresh one from on_enable
    w.run_seconds(0.6);
    // Two from the build and one from on_enable. A second awake on showing the object would make
    // this 4.
    EXPECT_EQ(s->steps, 3);
}

TEST_F(RoutineTest, InactiveObjectCannotStartOne) {
    obj->set_active(false);
    // Calling waits_twice() only creates the routine. Its body, with the first push to marks,
    // waits for start_routine to run it, and that does not happen here.
    seq->start_routine(seq->waits_twice());
    EXPECT_TRUE(seq->marks.empty());
    EXPECT_EQ(seq->running_routines(), 0);
}
