// Rival spawn points: the first rival, replacing a removed one, and stopping at the level's end.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "flight_fixture.h"
#include "game/flight/ai_spawing.h"

using namespace flight_test;
using engine::Vec3;

namespace {

// Holds the instantiation count that the tests compare with clone_TEMP. A check that finds the
// rival still alive leaves no other trace, so `made` is what tells "not replaced" from "replaced
// by another".
class AiSpawingTest : public FlightTest {
protected:
    // A bare template that counts how often it is instantiated.
    AI_Spawing* make_point(World& world, Vec3 pos, engine::Quat rot = engine::identity_rotation()) {
        GameObject* o = world.create("AI_Spawn_Point");
        o->transform().set_position(pos);
        o->transform().set_rotation(rot);
        auto* sp = o->add_component<AI_Spawing>();
        sp->kite_template = [this](World& ww) {
            ++made;
            return ww.create("Rival_Root");
        };
        return sp;
    }
    int made = 0;
};

}  // namespace

TEST_F(AiSpawingTest, FirstFrameBringsARivalInAtTheSpawnPointsPose) {
    const engine::Quat rot = engine::euler(0, 90, 10);
    AI_Spawing* sp = make_point(w, {3, 4, 5}, rot);
    // Adding the component must not spawn anything by itself; the rival comes with the first
    // frame.
    EXPECT_EQ(made, 0);
    w.step();
    ASSERT_EQ(made, 1);
    GameObject* clone = sp->clone_TEMP.get();
    ASSERT_NE(clone, nullptr);
    expect_vec_near(clone->transform().position(), {3, 4, 5}, 1e-5f, "position");
    // A quaternion and its negative stand for the same rotation, so the dot product may be 1 or
    // -1.
    EXPECT_NEAR(std::fabs(glm::dot(clone->transform().rotation(), rot)), 1.0f, 1e-5f);
    EXPECT_EQ(clone->parent(), nullptr) << "a rival is a root of its own";
    EXPECT_EQ(sp->running_routines(), 1);
}

TEST_F(AiSpawingTest, RemovedRivalIsReplacedAtTheNextCheckTenToFourteenSecondsApart) {
    std::set<int> delays;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        reset_level_flags();
        // The counter belongs to the fixture and not to the world, so it would otherwise carry
        // over from the previous seed.
        made = 0;
        World world;
        world.random().seed(seed);
        AI_Spawing* sp = make_point(world, {0, 0, 0});
        world.step();
        // The delay is counted from the first frame, when the cycle starts, and not from the
        // removal. The rival is destroyed right after it, so the first check already finds it
        // gone.
        const double started = world.time();
        world.destroy(sp->clone_TEMP.get());
        world.step();
        ASSERT_FALSE(sp->clone_TEMP.get());
        while (made == 1 && world.time() < started + 20.0) world.step();
        ASSERT_EQ(made, 2) << "seed " << seed;
        ASSERT_TRUE(sp->clone_TEMP.get());
        const double delay = world.time() - started;
        EXPECT_NEAR(delay, std::round(delay), 1e-6) << "whole seconds";
        EXPECT_GE(delay, 10.0 - 1e-6);
        EXPECT_LE(delay, 14.0 + 1e-6);
        delays.insert(static_cast<int>(std::round(delay)));
    }
    // The set is ordered, so its two ends are the shortest and longest delays seen. Both limits
    // must turn up over the 40 seeds, or a narrower range would pass.
    EXPECT_EQ(*delays.begin(), 10);
    EXPECT_EQ(*delays.rbegin(), 14);
}

TEST_F(AiSpawingTest, ReplacementUsesTheSpawnPointsCurrentPose) {
    AI_Spawing* sp = make_point(w, {0, 0, 0});
    w.step();
    w.destroy(sp->clone_TEMP.get());
    // Moved after the first rival came in and before the first check, so a pose remembered from
    // the start would be caught.
    sp->transform().set_position({7, 1, -2});
    // Longer than the longest delay of 14 s, so the first check has certainly run.
    w.run_seconds(15.0);
    ASSERT_EQ(made, 2);
    expect_vec_near(sp->clone_TEMP->transform().position(), {7, 1, -2}, 1e-5f, "new pose");
}

TEST_F(AiSpawingTest, RivalNeverCutIsNeverReplaced) {
    AI_Spawing* sp = make_point(w, {0, 0, 0});
    w.step();
    GameObject* first = sp->clone_TEMP.get();
    // With at most 14 s between checks, at least seven fall within this time (7 x 14 = 98), and
    // each must leave the living rival alone.
    w.run_seconds(100.0);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(sp->clone_TEMP.get(), first);
    EXPECT_EQ(sp->running_routines(), 1) << "the checks keep cycling";
}

TEST_F(AiSpawingTest, NoCycleStartsOnceTheLevelHasEnded) {
    // Set before the first frame. The flag holds back the repeating check but not the first spawn,
    // so the removed rival below is never replaced.
    PlayArea::IS_Comp_Fail = true;
    AI_Spawing* sp = make_point(w, {0, 0, 0});
    w.step();
    EXPECT_EQ(made, 1) << "the first rival still comes in";
    EXPECT_EQ(sp->running_routines(), 0);
    w.destroy(sp->clone_TEMP.get());
    w.run_seconds(60.0);
    EXPECT_EQ(made, 1);
}

TEST_F(AiSpawingTest, CheckAlreadyWaitingWhenTheLevelEndsMaySpawnOneMore) {
    AI_Spawing* sp = make_point(w, {0, 0, 0});
    w.step();
    w.destroy(sp->clone_TEMP.get());
    // The shortest delay is 10 s, so the first check is still waiting when the level ends. The 13
    // s that follow bring the total to 15 s, past the longest delay.
    w.run_seconds(2.0);
    PlayArea::IS_Comp_Fail = true;
    w.run_seconds(13.0);
    EXPECT_EQ(made, 2) << "the pending check completes";
    EXPECT_EQ(sp->running_routines(), 0) << "and no further cycle starts";
    w.destroy(sp->clone_TEMP.get());
    w.run_seconds(60.0);
    EXPECT_EQ(made, 2);
}

TEST_F(AiSpawingTest, CutRivalIsRemovedAfterThreeSecondsAndReplacedAtTheFirstCheckAfterThat) {
    w.random().seed(11);
    GameObject* o = w.create("AI_Spawn_Point");
    o->transform().set_position({0, 2, 0});
    auto* sp = o->add_component<AI_Spawing>();
    // The full rival template replaces the bare counted one here, because the removal has to come
    // from the rival's own reaction to the cut and not from destroy().
    sp->kite_template = rival_template({0, 0, 20});
    w.step();
    const double started = w.time();
    ASSERT_TRUE(sp->clone_TEMP.get());
    RivalRig first = rival_parts(sp->clone_TEMP.get());
    engine::Ref<GameObject> first_root = first.root;
    first.ai->Cut_AIKite = 1;
    w.step();
    const double cut_at = w.time();
    // Stops one and a half frames before the 3 s are up; the two frames after the check then end
    // half a frame past them. The removal is caught between the two without relying on exact clock
    // values.
    w.run_seconds(3.0 - 1.5 * kDt);
    EXPECT_TRUE(first_root.get());
    w.run_seconds(2.0 * kDt);
    ASSERT_FALSE(first_root.get());
    EXPECT_FALSE(sp->clone_TEMP.get());

    while (!sp->clone_TEMP.get() && w.time() < started + 15.0) w.step();
    ASSERT_TRUE(sp->clone_TEMP.get());
    const double delay = w.time() - started;
    EXPECT_GE(delay, 10.0 - 1e-6);
    EXPECT_LE(delay, 14.0 + 1e-6);
    EXPECT_GT(w.time(), cut_at + 3.0);
    RivalRig second = rival_parts(sp->clone_TEMP.get());
    // The replacement starts with its own uncut state; carrying over the first rival's flag would
    // remove it as well.
    EXPECT_EQ(second.ai->Cut_AIKite, 0);
    expect_vec_near(second.root->transform().position(), {0, 2, 0}, 1e-5f, "at the spawn point");
}
