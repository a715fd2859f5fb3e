// UI motion helpers: the pulse and the spinning image.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "game/shell/rotate_image.h"
#include "game/shell/scale_animation.h"

using engine::GameObject;
using engine::Vec3;
using engine::World;

namespace {

// One pulsing object that has been enabled but has not had a frame yet. The first-frame work is
// therefore still to come, which the tests that count routines depend on.
class PulseTest : public ::testing::Test {
protected:
    PulseTest() {
        w.begin_build();
        obj = w.create("Patch_BT");
        pulse = obj->add_component<Scale_Animation>();
        w.end_build();  // enabled here, at time 0
    }
    float scale() const { return obj->transform().local_scale().x; }
    // One frame; checks that every component moved 5 % of the way to the target it had.
    void eased_step() {
        // The target is read before the step because the beat may flip within it. The expected
        // move uses the old target, so a flip takes effect one frame later. From scale 1 towards
        // 1.2 the first frame gives 1 + 0.2 * 0.05 = 1.01.
        const float target = pulse->scaling() ? 1.2f : 1.0f;
        const Vec3 before = obj->transform().local_scale();
        w.step();
        const Vec3 expected = before + (Vec3(target) - before) * 0.05f;
        const Vec3 s = obj->transform().local_scale();
        EXPECT_NEAR(s.x, expected.x, 1e-6f);
        EXPECT_NEAR(s.y, expected.y, 1e-6f);
        EXPECT_NEAR(s.z, expected.z, 1e-6f);
    }
    World w;
    GameObject* obj = nullptr;
    Scale_Animation* pulse = nullptr;
};

// The shortest way between two angles, whatever full turns they carry: 350 and 10 differ by 340,
// which comes out as 20.
float angle_gap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

}  // namespace

TEST_F(PulseTest, EasesFivePercentAFrameOnAPointFourSecondBeat) {
    EXPECT_TRUE(pulse->scaling()) << "the pulse starts enlarging as soon as it is enabled";
    int last_flip = 0;
    bool flag = pulse->scaling();
    // Six beats of 24 frames, each 24 / 60 = 0.4 s long, with the easing of every single frame
    // checked on the way.
    for (int frame = 1; frame <= 24 * 6; ++frame) {
        eased_step();
        if (pulse->scaling() != flag) {
            EXPECT_EQ(frame - last_flip, 24) << "0.4 s between flips, frame " << frame;
            EXPECT_EQ(frame % 24, 0) << "the beat counts from the enable";
            flag = pulse->scaling();
            last_flip = frame;
        }
    }
    // The sixth flip falls in the last frame of the loop, so no beat was missed or late.
    EXPECT_EQ(last_flip, 24 * 6);
    EXPECT_GT(scale(), 1.0f);
    EXPECT_LT(scale(), 1.2f);
}

TEST_F(PulseTest, FirstEnableRunsTwoBeatsSideBySideAndStartDoesNothingMoreWhileDisarmed) {
    w.step();
    EXPECT_EQ(pulse->running_routines(), 2) << "one from the enable, one from the first frame";
    EXPECT_FALSE(pulse->armed());
    pulse->Scale_Ani_Start();
    // Starting is allowed only while armed, and a start disarms. This keeps repeated calls from
    // piling up beats.
    EXPECT_EQ(pulse->running_routines(), 2);
}

TEST_F(PulseTest, FirstFrameRearmsEvenAfterAnEarlyStart) {
    // The enable starts its beat without disarming, so this early call still counts and adds a
    // second one.
    pulse->Scale_Ani_Start();  // before the first frame: the enable's beat and this one
    EXPECT_EQ(pulse->running_routines(), 2);
    EXPECT_FALSE(pulse->armed());
    w.step();
    EXPECT_EQ(pulse->running_routines(), 3) << "the first frame arms and starts once more";
    EXPECT_FALSE(pulse->armed());
}

TEST_F(PulseTest, StopThenStartRestartsOnceAndASecondStartDoesNothing) {
    w.run_seconds(0.2);
    ASSERT_TRUE(pulse->scaling());
    pulse->Scale_Ani_Stop();
    EXPECT_EQ(pulse->running_routines(), 0);
    EXPECT_FALSE(pulse->scaling()) << "aims back at normal size";
    // Stop ends every beat at once and arms again, which is what lets the later start work.
    EXPECT_TRUE(pulse->armed());

    // Stopped: it eases back towards 1 and stays aimed there.
    const float s0 = scale();
    for (int i = 0; i < 60; ++i) {
        eased_step();
        EXPECT_FALSE(pulse->scaling());
    }
    // Each frame leaves 95 % of the distance to 1, so after 60 frames about 4.6 % of it remains.
    // Any flip on the way would break this closed form.
    EXPECT_NEAR(scale(), 1.0f + (s0 - 1.0f) * std::pow(0.95f, 60.0f), 1e-5f);

    pulse->Scale_Ani_Start();
    EXPECT_EQ(pulse->running_routines(), 1);
    EXPECT_TRUE(pulse->scaling());
    EXPECT_FALSE(pulse->armed());
    pulse->Scale_Ani_Start();
    EXPECT_EQ(pulse->running_routines(), 1);
    // Three seconds cover seven beats. The count stays at 1 because a finished beat is replaced by
    // its successor and not joined by it.
    w.run_seconds(3.0);
    EXPECT_EQ(pulse->running_routines(), 1) << "each beat hands over to a fresh one";
}

TEST_F(PulseTest, SwitchingTheScriptOffFreezesTheScaleButNotTheBeat) {
    w.run_seconds(0.3);
    const int running = pulse->running_routines();
    // Disabling the script stops its frame update, which does the easing. The sequences belong to
    // the active object and go on.
    pulse->set_enabled(false);
    const Vec3 frozen = obj->transform().local_scale();
    bool flipped = false;
    const bool flag = pulse->scaling();
    for (int i = 0; i < 120; ++i) {
        w.step();
        // The flips are remembered as they happen, because after several beats the flag may be
        // back at its first value when the loop ends. 120 frames are two seconds, or five beats.
        flipped = flipped || pulse->scaling() != flag;
    }
    EXPECT_EQ(obj->transform().local_scale(), frozen);
    EXPECT_TRUE(flipped) << "its sequences keep running";
    EXPECT_EQ(pulse->running_routines(), running);

    // The next fight switches it on again: one more beat beside the old ones.
    pulse->set_enabled(true);
    EXPECT_EQ(pulse->running_routines(), running + 1);
    // With the script on again the scale moves on from where it froze, by the usual 5 % and
    // without a jump.
    eased_step();
}

TEST_F(PulseTest, DeactivatingTheObjectEndsTheBeat) {
    w.step();
    obj->set_active(false);
    EXPECT_EQ(pulse->running_routines(), 0);
    obj->set_active(true);
    // One beat and not two: the start made by the first frame happens once in the component's
    // life, not at every showing.
    EXPECT_EQ(pulse->running_routines(), 1) << "shown again: the enable starts one";
}

TEST_F(PulseTest, PausedTimeKeepsTheTargetAndKeepsEasing) {
    for (bool enlarged : {true, false}) {
        World world;
        world.begin_build();
        GameObject* o = world.create("Pulse");
        auto* p = o->add_component<Scale_Animation>();
        world.end_build();
        // 0.2 s is inside the first beat, which enlarges, and 0.6 s inside the second, which
        // shrinks. The pause is thus tried with both targets.
        world.run_seconds(enlarged ? 0.2 : 0.6);
        ASSERT_EQ(p->scaling(), enlarged);
        world.set_time_scale(0.0f);
        const float target = enlarged ? 1.2f : 1.0f;
        const float gap0 = std::fabs(o->transform().local_scale().x - target);
        for (int i = 0; i < 200; ++i) {
            world.step();
            ASSERT_EQ(p->scaling(), enlarged) << "the beat stands still";
        }
        const float gap = std::fabs(o->transform().local_scale().x - target);
        // The easing goes by frames and not by time, so it carries on with the clock stopped.
        // After 200 frames about 0.0035 % of the distance is left.
        EXPECT_NEAR(gap, gap0 * std::pow(0.95f, 200.0f), 1e-5f);
    }
}

TEST(RotateImage, TurnsTwoDegreesAFrameWithLeftWinning) {
    struct Case {
        bool left, right;
        float per_frame;
    };
    const Case cases[] = {{false, true, -2.0f}, {true, false, 2.0f}, {true, true, 2.0f}, {false, false, 0.0f}};
    for (const Case& c : cases) {
        World w;
        GameObject* o = w.create("Spinner");
        o->transform().set_local_euler_angles({0, 0, 30});
        auto* r = o->add_component<Rotate_Image>();
        r->Left = c.left;
        r->Right = c.right;
        w.run_frames(45);
        const Vec3 e = o->transform().local_euler_angles();
        // 45 frames of 2 degrees are a quarter turn: Right takes the angle from 30 to -60 and Left
        // takes it to 120. With both set the result has to be the 120 of Left.
        EXPECT_LT(angle_gap(e.z, 30.0f + 45.0f * c.per_frame), 1e-2f) << c.left << c.right;
        EXPECT_LT(angle_gap(e.x, 0), 1e-3f);
        EXPECT_LT(angle_gap(e.y, 0), 1e-3f);
    }
}

TEST(RotateImage, DefaultsTurnNegativeAndKeepTurningWhilePaused) {
    World w;
    GameObject* o = w.create("Spinner");
    o->add_component<Rotate_Image>();
    w.set_time_scale(0.0f);
    w.run_frames(10);
    // Ten frames of -2 degrees from 0 give -20, the same direction as 340. Stopped game time does
    // not matter because the turn is a fixed step for each frame.
    EXPECT_LT(angle_gap(o->transform().local_euler_angles().z, 340.0f), 1e-2f);
}

TEST(RotateImage, TurnsAboutItsOwnScreenAxis) {
    World w;
    GameObject* o = w.create("Spinner");
    // The image is tilted first, so that its own axis and its parent's differ. Turning about the
    // parent's axis would swing the forward direction round, and the dot product below would drop
    // under 1.
    o->transform().set_local_rotation(engine::euler(20, 0, 0));
    auto* r = o->add_component<Rotate_Image>();
    r->Left = true;
    const Vec3 axis = o->transform().forward();
    w.run_frames(30);
    EXPECT_NEAR(glm::dot(o->transform().forward(), axis), 1.0f, 1e-5f) << "the out-of-screen axis stays put";
}
