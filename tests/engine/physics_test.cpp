#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace engine;

namespace {

class Contacts : public Behaviour {
public:
    int enters = 0;
    Collider* last = nullptr;
    void on_trigger_enter(Collider& other) override {
        ++enters;
        last = &other;
    }
};

class TriggerTest : public ::testing::Test {
protected:
    World w;
    GameObject* a = w.create("a");
    GameObject* b = w.create("b");
    BoxCollider* box_a = a->add_component<BoxCollider>();
    BoxCollider* box_b = b->add_component<BoxCollider>();
    Contacts* ca = a->add_component<Contacts>();
    Contacts* cb = b->add_component<Contacts>();
    void SetUp() override {
        box_a->is_trigger = true;
        b->transform().set_position({5, 0, 0});
        w.step();
    }
};

}  // namespace

TEST_F(TriggerTest, EnterIsReportedOnceWhileOverlappingToBothSides) {
    b->transform().set_position({0.5f, 0, 0});
    w.run_frames(10);
    EXPECT_EQ(ca->enters, 1);
    EXPECT_EQ(cb->enters, 1);
    EXPECT_EQ(ca->last, box_b);
    EXPECT_EQ(cb->last, box_a);
}

TEST_F(TriggerTest, PartingAndMeetingAgainReportsAgain) {
    b->transform().set_position({0.5f, 0, 0});
    w.step();
    b->transform().set_position({3, 0, 0});
    w.step();
    b->transform().set_position({0.9f, 0, 0});
    w.step();
    EXPECT_EQ(ca->enters, 2);
}

TEST_F(TriggerTest, ZeroSizeBoxOverlapsNothing) {
    box_a->size = Vec3(0);
    b->transform().set_position({0, 0, 0});
    w.run_frames(3);
    EXPECT_EQ(ca->enters, 0);
    box_a->size = Vec3(1);
    w.step();
    EXPECT_EQ(ca->enters, 1);
}

TEST_F(TriggerTest, TwoSolidBoxesReportNothing) {
    box_a->is_trigger = false;
    b->transform().set_position({0, 0, 0});
    w.run_frames(3);
    EXPECT_EQ(ca->enters, 0);
}

TEST_F(TriggerTest, OrientationMatters) {
    // Two long thin sticks, like strings: crossed they touch, parallel and apart they do not.
    box_a->size = {0.1f, 0.1f, 10};
    box_b->size = {0.1f, 0.1f, 10};
    b->transform().set_position({0.5f, 0, 0});
    w.step();
    EXPECT_EQ(ca->enters, 0);
    b->transform().set_rotation(euler(0, 90, 0));
    b->transform().set_position({0.5f, 0, 2});
    w.step();
    EXPECT_EQ(ca->enters, 1);
}

TEST_F(TriggerTest, ColliderCentreAndScaleCount) {
    box_b->center = {-4.6f, 0, 0};  // box b now sits at x = 0.4
    w.step();
    EXPECT_EQ(ca->enters, 1);
}

TEST_F(TriggerTest, InactiveObjectTakesNoPart) {
    b->set_active(false);
    b->transform().set_position({0, 0, 0});
    w.step();
    EXPECT_EQ(ca->enters, 0);
}

TEST(Rigidbody, GravityMovesABodyAndKinematicOnesStay) {
    World w;
    GameObject* o = w.create("falling");
    auto* rb = o->add_component<Rigidbody>();
    GameObject* k = w.create("held");
    auto* kb = k->add_component<Rigidbody>();
    kb->is_kinematic = true;
    w.run_seconds(1.0);
    // Semi-implicit Euler over 60 steps: close to -g/2 t^2.
    EXPECT_NEAR(o->transform().position().y, -0.5f * 9.81f, 0.1f);
    EXPECT_NEAR(rb->velocity.y, -9.81f, 1e-3f);
    EXPECT_EQ(k->transform().position().y, 0.0f);
    rb->use_gravity = false;
    const float y = o->transform().position().y;
    rb->velocity = Vec3(0);
    w.run_frames(10);
    EXPECT_EQ(o->transform().position().y, y);
}

namespace {
// A string 0.1 thick and 10 long, as the gameplay scene stretches them.
WorldBox string_box(Vec3 at, Quat turn) {
    WorldBox b;
    b.center = at;
    b.axis[0] = turn * kRight;
    b.axis[1] = turn * kUp;
    b.axis[2] = turn * kForward;
    b.half = {0.05f, 0.05f, 5.0f};
    return b;
}
}  // namespace

TEST(BoxesOverlap, ThinStringsTouchOnlyWhereTheirBoxesMeet) {
    // The first string lies along Z through the origin. Each case places a second one just
    // inside or just outside touching, including where its corner, not its face, comes nearest.
    const WorldBox a = string_box({0, 0, 0}, identity_rotation());
    const Quat across = euler(0, 90, 0);                            // along X
    const Quat across_on_edge = euler(0, 90, 0) * euler(0, 0, 45);  // along X, standing on an edge
    const float edge = 0.05f * std::sqrt(2.0f);                     // centre to edge of the turned square
    struct Case {
        const char* what;
        Vec3 at;
        Quat turn;
        bool overlap;
    };
    const Case cases[] = {
        {"crossed, faces pressed together", {0, 0.099f, 0}, across, true},
        {"crossed, a hair above", {0, 0.101f, 0}, across, false},
        {"crossed, end just reaching", {5.04f, 0, 0}, across, true},
        {"crossed, end just short", {5.06f, 0, 0}, across, false},
        {"side by side, touching", {0.099f, 0, 0}, identity_rotation(), true},
        {"side by side, apart", {0.101f, 0, 0}, identity_rotation(), false},
        {"end to end, touching", {0, 0, 9.99f}, identity_rotation(), true},
        {"end to end, apart", {0, 0, 10.01f}, identity_rotation(), false},
        // Round capsules about both would touch here; the square boxes do not.
        {"crossed on an edge, edge just clear", {0, 0.05f + edge + 0.002f, 0}, across_on_edge, false},
        {"crossed on an edge, edge pressing in", {0, 0.05f + edge - 0.002f, 0}, across_on_edge, true},
        {"nearly parallel, crossing", {0, 0.0f, 1.0f}, euler(0, 2, 0), true},
        {"nearly parallel, just above", {0, 0.102f, 1.0f}, euler(0, 2, 0), false},
        {"skewed in height, crossing through", {0, 0, 0}, euler(30, 60, 0), true},
    };
    for (const Case& c : cases) {
        const WorldBox b = string_box(c.at, c.turn);
        EXPECT_EQ(boxes_overlap(a, b), c.overlap) << c.what;
        EXPECT_EQ(boxes_overlap(b, a), c.overlap) << c.what << " (the other way round)";
    }
}
