// Rival kites: the timed flight routine, the moves, the fight freeze, facing, and the cut.
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "flight_fixture.h"

using namespace flight_test;
using engine::Vec3;

namespace {

// Adds nothing to FlightTest but a suite name. Tests that try many seeds or cases leave the
// fixture's world `w` alone and build a fresh World for each one, calling reset_level_flags()
// first: flags such as Kite_Fly::Kite_Patch are static, so a new World alone would not clear them.
class AiKiteTest : public FlightTest {};

// One unbroken run of the same pair of requests. The wait and the roll are sampled once, on the
// run's first frame; only `frames` grows afterwards.
struct Segment {
    bool forward, backward;
    int rr;      // RR as it stood when the step began
    int frames;  // how long the requests held
    float roll;  // roll when the step began
};

// Plays one rival frame by frame and cuts its life into runs of unchanged requests. Every step
// of the routine changes the requests, so each run is one step.
std::vector<Segment> record_steps(World& w, AI_Kite* ai, int wanted) {
    // Returns once `wanted` + 1 runs exist, so the last entry has only just begun and its frame
    // count means nothing. Callers should read the first `wanted` entries only.
    std::vector<Segment> out;
    w.step();  // first frame: the routine starts and makes its first draw
    out.push_back({ai->Kite_Forward, ai->Kite_Backward, ai->last_wait(), 1, ai->transform().euler_angles().z});
    while (static_cast<int>(out.size()) <= wanted) {
        w.step();
        // Taken afresh on each pass, because the push_back below may move the vector's storage. It
        // must not be used after that push_back.
        Segment& cur = out.back();
        if (ai->Kite_Forward == cur.forward && ai->Kite_Backward == cur.backward) {
            ++cur.frames;
            // 1200 frames, against a longest expected wait of 8 s or 480 frames. A stuck routine
            // then yields too few runs, which the caller's size check reports, instead of looping
            // forever.
            if (cur.frames > 60 * 20) break;  // a step never lasts this long
            continue;
        }
        // The count starts at 1 because the frame just run already shows the new requests. A 2 s
        // wait is therefore this frame plus 119 unchanged ones, 120 in all.
        out.push_back({ai->Kite_Forward, ai->Kite_Backward, ai->last_wait(), 1, ai->transform().euler_angles().z});
    }
    return out;
}

}  // namespace

TEST_F(AiKiteTest, RoutineStepsSetTheirRequestsAndWaitTheirDrawnWholeSeconds) {
    struct Step {
        bool forward, backward;
        // Shortest and longest wait in whole seconds, both ends included.
        int lo, hi;
        float roll;
    };
    // Step 8 starts a new cycle at once, so its "both false" merges with the next step 1.
    const std::array<Step, 7> steps{{
        {false, false, 2, 3, 0.0f},
        {false, true, 5, 7, 0.0f},
        {false, false, 5, 8, 0.0f},
        {false, true, 3, 4, 0.0f},
        {true, false, 5, 8, 180.0f},
        {false, false, 5, 8, 0.0f},
        {true, false, 2, 4, 0.0f},
    }};
    // Start values outside every range in the table (2 to 8), so the first draw replaces both.
    std::array<int, 7> seen_min, seen_max;
    seen_min.fill(100);
    seen_max.fill(-1);

    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        reset_level_flags();
        World world;
        world.random().seed(seed);
        RivalRig r = make_rival(world, {0, 0, 0}, {0, 0, 20});
        // One full cycle and the first step of the next.
        const std::vector<Segment> segs = record_steps(world, r.ai, 8);
        // The ninth run has to exist for the eighth to be known complete; otherwise its frame
        // count could be cut short.
        ASSERT_GE(segs.size(), 9u) << "seed " << seed;
        for (std::size_t i = 0; i < 8; ++i) {
            // Index 7 wraps round to step 1, which checks that the cycle really starts again.
            const Step& s = steps[i % 7];
            const Segment& g = segs[i];
            EXPECT_EQ(g.forward, s.forward) << "seed " << seed << " step " << i % 7 + 1;
            EXPECT_EQ(g.backward, s.backward) << "seed " << seed << " step " << i % 7 + 1;
            EXPECT_GE(g.rr, s.lo) << "seed " << seed << " step " << i % 7 + 1;
            EXPECT_LE(g.rr, s.hi) << "seed " << seed << " step " << i % 7 + 1;
            // The wait was read on the step's first frame and must match how long the step then
            // lasted: a draw of 5 has to hold for exactly 300 frames.
            EXPECT_EQ(g.frames, g.rr * 60) << "seed " << seed << " step " << i % 7 + 1;
            EXPECT_LT(angle_gap(g.roll, s.roll), 1e-2f) << "seed " << seed << " step " << i % 7 + 1;
            seen_min[i % 7] = std::min(seen_min[i % 7], g.rr);
            seen_max[i % 7] = std::max(seen_max[i % 7], g.rr);
        }
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        // The range checks above would also pass if the routine drew from a narrower range, say 5
        // to 7 where the table has 5 to 8. Demanding that both ends turn up over the 40 fixed
        // seeds pins the range exactly.
        EXPECT_EQ(seen_min[i], steps[i].lo) << "step " << i + 1 << " never drew its shortest wait";
        EXPECT_EQ(seen_max[i], steps[i].hi) << "step " << i + 1 << " never drew its longest wait";
    }
}

TEST_F(AiKiteTest, RollOf180HoldsThroughThePullInAndMakesItADive) {
    w.random().seed(7);
    RivalRig r = make_rival(w, {0, 0, 0}, {0, 0, 20});
    w.step();
    // Wait for step 5: the only step that pulls in upside down.
    int guard = 0;
    // The roll has to be part of the condition because step 7 also pulls in, but upright. Steps 1
    // to 4 last at most 3 + 7 + 8 + 4 = 22 s, so the 40 s guard leaves ample room.
    while (!(r.ai->Kite_Forward && angle_gap(r.kite->transform().euler_angles().z, 180.0f) < 1e-2f) &&
           guard++ < 60 * 40)
        w.step();
    ASSERT_TRUE(r.ai->Kite_Forward);
    // The loop above already ran the first frame of this step, so frames - 1 are left. With a 5 s
    // wait that is 299 of 300, and the step() after the loop is the first frame of step 6.
    const int frames = r.ai->last_wait() * 60;
    int diving = 0;
    for (int i = 0; i + 1 < frames; ++i) {
        const float y = r.kite->transform().position().y;
        const Vec3 moved = local_step(w, r.kite);
        // Measured in the kite's own axes, where the climb stays +1 unit a second along its up
        // direction. Only the world height, compared further down, shows that this now leads
        // downwards.
        expect_vec_near(moved, {0, kDt, 5.0f * kDt}, 1e-4f, "pull in with its climb");
        EXPECT_LT(angle_gap(r.kite->transform().euler_angles().z, 180.0f), 1e-2f) << "facing kept the roll";
        const engine::Transform& t = r.kite->transform();
        const Vec3 to_anchor = glm::normalize(r.anchor->transform().position() - t.position());
        EXPECT_NEAR(glm::dot(t.forward(), to_anchor), 1.0f, 1e-4f);
        diving += t.position().y < y ? 1 : 0;
    }
    EXPECT_EQ(diving, frames - 1) << "upside down, the climb goes down";

    // Step 6 rolls back upright; the next pull-in (step 7) climbs.
    w.step();
    EXPECT_LT(angle_gap(r.kite->transform().euler_angles().z, 0.0f), 1e-2f);
    while (!r.ai->Kite_Forward && guard++ < 60 * 60) w.step();
    // Step 7 waits at least 2 s, so the 30 frames that follow lie wholly inside its pull-in.
    const float y = r.kite->transform().position().y;
    w.run_frames(30);
    EXPECT_GT(r.kite->transform().position().y, y);
}

// No frame is run, so neither the routine nor the turn towards the anchor can touch the rotation;
// what is read back is the work of Rotate_AI alone.
TEST_F(AiKiteTest, RotateAiKeepsPitchAndYaw) {
    RivalRig r = make_rival(w, {0, 0, 0}, {0, 0, 20});
    r.kite->transform().set_euler_angles({15, 200, 10});
    r.ai->Rotate_AI(180.0f);
    const Vec3 e = r.kite->transform().euler_angles();
    EXPECT_LT(angle_gap(e.x, 15), 1e-2f);
    EXPECT_LT(angle_gap(e.y, 200), 1e-2f);
    EXPECT_LT(angle_gap(e.z, 180), 1e-2f);
    EXPECT_LT(r.kite->transform().up().y, 0.0f);
}

// Moves of one frame in the kite's own frame: m < 250 drifts, requests pull in and let out, and
// any string fight stops all three.
TEST_F(AiKiteTest, MovesPerFrameAndTheFightFreeze) {
    // Distances are in world units, and the limits in display metres are 20 times that: 12.5 units
    // is the 250 m keep-out distance. The kite faces its anchor, so negative z in per_second means
    // moving away from it.
    struct Case {
        const char* what;
        float distance;
        bool forward, backward;
        Vec3 per_second;  // when free
    };
    // The three moves add up. Pulling in at 8 units (160 m) gives {0, 1, 5} plus the drift {0,
    // 0.3, -5}, which is {0, 1.3, 0}. The edges matter too: at exactly 5 units (100 m) pulling in
    // no longer works, at exactly 12.5 units (250 m) the drift has stopped, and at exactly 100
    // units (2000 m) letting out still works.
    const Case cases[] = {
        {"keep-out drift", 5.0f, false, false, {0, 0.3f, -5.0f}},
        {"let out", 20.0f, false, true, {0, 0.3f, -5.0f}},
        {"pull in", 20.0f, true, false, {0, 1.0f, 5.0f}},
        {"let out inside keep-out", 5.0f, false, true, {0, 0.6f, -10.0f}},
        {"pull in inside keep-out", 8.0f, true, false, {0, 1.3f, 0.0f}},
        {"hold", 20.0f, false, false, {0, 0, 0}},
        {"pull in below the floor", 4.0f, true, false, {0, 0.3f, -5.0f}},
        {"pull in at the floor", 5.0f, true, false, {0, 0.3f, -5.0f}},
        {"at the keep-out distance", 12.5f, false, false, {0, 0, 0}},
        {"let out at the ceiling", 100.0f, false, true, {0, 0.3f, -5.0f}},
        {"let out past the ceiling", 100.05f, false, true, {0, 0, 0}},
    };
    for (float patch : {0.0f, 1.0f}) {
        for (const Case& c : cases) {
            reset_level_flags();
            World world;
            RivalRig r = make_rival(world, {0, 0, 0}, {0, 0, c.distance});
            world.step();  // the rival faces its anchor; the routine's step 1 asks for nothing
            // The edge cases depend on this. One frame of drift takes a kite at 5 units to about
            // 5.083, or 101.7 m, which is past the floor, and the pull-in would then be obeyed.
            r.kite->transform().set_local_position({0, 0, c.distance});  // undo any drift
            Kite_Fly::Kite_Patch = patch;
            // Written after the first step because the routine sets these itself. Its step 1 waits
            // at least 2 s, so it does not overwrite them during the one frame measured.
            r.ai->Kite_Forward = c.forward;
            r.ai->Kite_Backward = c.backward;
            const Vec3 moved = local_step(world, r.kite);
            const Vec3 expected = patch == 0.0f ? c.per_second * kDt : Vec3(0);
            expect_vec_near(moved, expected, 1e-4f, std::string(c.what) + (patch == 0.0f ? "" : " (fight)"));
        }
    }
}

// From 100 m the kite needs 150 m more, or 7.5 units. At 5 units a second that takes about 1.5 s,
// less than the 2 s that step 1 lasts at the least.
TEST_F(AiKiteTest, NewRivalDriftsOutTo250BeforeItsFirstLetOut) {
    w.random().seed(3);
    RivalRig r = make_rival(w, {0, 0, 0}, {0, 0, 5});  // 100 display metres
    w.step();
    while (r.ai->distance_val() * 20.0f < 250.0f && w.time() < 2.0) w.step();
    EXPECT_LT(w.time(), 2.0) << "reaches 250 during step 1";
    EXPECT_FALSE(r.ai->Kite_Backward);
    w.step();
    const Vec3 pos = r.kite->transform().position();
    const float m = r.ai->distance_val() * 20.0f;
    EXPECT_GE(m, 250.0f);
    // The drift goes in strides of 5 / 60 units, about 1.67 m, so the overshoot past 250 stays
    // below 252.
    EXPECT_LT(m, 252.0f);
    // The position is compared before each step, so the frame that raises the let-out request, and
    // may already move the kite, is never held against the resting position.
    while (!r.ai->Kite_Backward) {
        expect_vec_near(r.kite->transform().position(), pos, 1e-5f, "holds until the let-out");
        w.step();
    }
}

TEST_F(AiKiteTest, FrozenRivalKeepsItsRoutineAndStringCollider) {
    w.random().seed(5);
    RivalRig r = make_rival(w, {0, 0, 0}, {0, 0, 5});
    w.step();
    Kite_Fly::Kite_Patch = 1.0f;
    const Vec3 pos = r.kite->transform().position();
    bool asked_to_let_out = false;
    // The let-out request belongs to step 2, which has begun by 3 s and is over by 3 + 7 = 10 s.
    // It is false again when the 12 s end, so it has to be remembered along the way.
    for (int i = 0; i < 12 * 60; ++i) {
        w.step();
        asked_to_let_out = asked_to_let_out || r.ai->Kite_Backward;
    }
    expect_vec_near(r.kite->transform().position(), pos, 1e-6f, "frozen");
    EXPECT_TRUE(asked_to_let_out) << "the routine kept running";
    EXPECT_EQ(r.ai->running_routines(), 1);
    expect_vec_near(r.box->size, {0.1f, 0.1f, r.ai->distance_val()}, 1e-5f, "collider kept");
    Kite_Fly::Kite_Patch = 0.0f;
    w.run_frames(5);
    // After 12 s the routine is in step 3 or 4, neither of which pulls in, so nothing works
    // against the drift. Five frames of it cover about 0.42 units.
    EXPECT_GT(glm::length(r.kite->transform().position() - pos), 0.1f) << "moves again after the fight";
}

TEST_F(AiKiteTest, StringColliderAndFacingFollowTheAnchor) {
    RivalRig r = make_rival(w, {0, 0, 0}, {3, 4, 12});  // 13 units
    w.step();
    expect_vec_near(r.box->size, {0.1f, 0.1f, 13.0f}, 1e-4f, "size");
    // Half the length along z puts one end of the box at the anchor and the other at the kite.
    // That holds only while the anchor faces its kite, which the last check covers.
    expect_vec_near(r.box->center, {0, 0, 6.5f}, 1e-4f, "centre");
    const engine::Transform& t = r.kite->transform();
    const Vec3 to_anchor = glm::normalize(r.anchor->transform().position() - t.position());
    EXPECT_NEAR(glm::dot(t.forward(), to_anchor), 1.0f, 1e-5f);
    const engine::Transform& a = r.anchor->transform();
    EXPECT_NEAR(glm::dot(a.forward(), -to_anchor), 1.0f, 1e-5f) << "the anchor looks at its kite";
}

TEST_F(AiKiteTest, ANewAnchorsStringIsStretchedAndTheOldOneLeftAsItWas) {
    RivalRig r = make_rival(w, {0, 0, 0}, {3, 4, 12});
    w.step();
    // Handed another anchor, 5 units from the kite, whose string collider comes a frame later.
    GameObject* other = w.create("other anchor");
    // The offset (0, -3, -4) has length 5, clearly different from the 13 units of the first
    // string, so stretching the wrong box would show.
    other->transform().set_position(r.kite->transform().position() + Vec3(0, -3, -4));
    r.ai->StartPOS = other;
    w.step();
    // Read after a frame with the new anchor, which has no collider yet. That frame must pass
    // without one, and the old box must stay untouched from here on.
    const Vec3 old_size = r.box->size;
    auto* other_box = other->add_component<engine::BoxCollider>();
    w.step();
    EXPECT_EQ(r.box->size, old_size) << "the old anchor's string is no longer stretched";
    expect_vec_near(other_box->size, {0.1f, 0.1f, r.ai->distance_val()}, 1e-5f, "the new anchor's string");
    // Back to its own anchor.
    r.ai->StartPOS = r.anchor;
    w.step();
    expect_vec_near(r.box->size, {0.1f, 0.1f, r.ai->distance_val()}, 1e-5f, "its own string again");
}

TEST_F(AiKiteTest, CutRivalLosesItsStringAtOnceAndIsGoneThreeSecondsLater) {
    RivalRig r = make_rival(w, {0, 0, 0}, {0, 0, 20});
    w.step();
    // Plain pointers in the rig would dangle once the template is destroyed. These references read
    // as null instead, which is how the removal is detected below.
    engine::Ref<GameObject> root = r.root;
    engine::Ref<GameObject> kite = r.kite;
    r.ai->Cut_AIKite = 1;
    const double cut_at = w.time() + kDt;  // the next frame acts on it
    const Vec3 moved = local_step(w, r.kite);
    // At 20 units an uncut kite without requests would hold still, so this movement comes from the
    // cut alone. Unlike the keep-out drift it has no climb.
    expect_vec_near(moved, {0, 0, -5.0f * kDt}, 1e-5f, "drifts away");
    expect_vec_near(r.box->size, Vec3(0), 0, "collider size");
    expect_vec_near(r.box->center, Vec3(0), 0, "collider centre");
    EXPECT_FALSE(r.line->enabled());

    // Stopping half a frame short keeps rounding in the clock from adding or losing a frame. Every
    // frame before the 3 s mark is checked for an early removal, and the last step lands on the
    // mark itself.
    while (w.time() < cut_at + 3.0 - 0.5 * kDt) {
        ASSERT_TRUE(root.get()) << "removed early at " << w.time() - cut_at;
        w.step();
    }
    EXPECT_FALSE(root.get()) << "the whole template goes 3 s after the cut";
    EXPECT_FALSE(kite.get());
}
