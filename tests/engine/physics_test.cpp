#include <gtest/gtest.h>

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
