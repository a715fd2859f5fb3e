#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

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

// ---------------------------------------------------------------- layers

TEST_F(TriggerTest, EveryLayerMeetsEveryOtherUntilTold) {
    EXPECT_EQ(a->layer(), 0);
    for (int x = 0; x < Physics::kLayerCount; ++x)
        for (int y = 0; y < Physics::kLayerCount; ++y) ASSERT_TRUE(w.physics().layers_meet(x, y)) << x << " " << y;
    ASSERT_TRUE(b->set_layer(31));
    b->transform().set_position({0.5f, 0, 0});
    w.step();
    EXPECT_EQ(ca->enters, 1);
}

TEST_F(TriggerTest, LayersThatMeetReportAndOthersDoNot) {
    struct Case {
        const char* what;
        int layer_a, layer_b;
        bool same_layer_meets, apart_meet;
        int enters;
    };
    const Case cases[] = {
        {"one layer, meeting itself", 3, 3, true, true, 1},
        {"one layer, kept from itself", 3, 3, false, true, 0},
        {"two layers that meet", 3, 4, false, true, 1},
        {"two layers kept apart", 3, 4, true, false, 0},
    };
    for (const Case& c : cases) {
        World fresh;
        GameObject* x = fresh.create("x");
        GameObject* y = fresh.create("y");
        x->add_component<BoxCollider>()->is_trigger = true;
        y->add_component<BoxCollider>();
        auto* seen = x->add_component<Contacts>();
        ASSERT_TRUE(x->set_layer(c.layer_a));
        ASSERT_TRUE(y->set_layer(c.layer_b));
        ASSERT_TRUE(fresh.physics().set_layers_meet(3, 3, c.same_layer_meets));
        ASSERT_TRUE(fresh.physics().set_layers_meet(4, 3, c.apart_meet));
        EXPECT_EQ(fresh.physics().layers_meet(3, 4), c.apart_meet) << c.what << ": the matrix is symmetric";
        y->transform().set_position({0.5f, 0, 0});
        fresh.run_frames(3);
        EXPECT_EQ(seen->enters, c.enters) << c.what;
    }
}

TEST_F(TriggerTest, OutOfRangeLayersAreRefused) {
    EXPECT_FALSE(a->set_layer(-1));
    EXPECT_FALSE(a->set_layer(Physics::kLayerCount));
    EXPECT_EQ(a->layer(), 0);
    EXPECT_FALSE(w.physics().set_layers_meet(0, Physics::kLayerCount, false));
    EXPECT_FALSE(w.physics().set_layers_meet(-1, 0, false));
    EXPECT_TRUE(w.physics().layers_meet(0, 0));
    EXPECT_FALSE(w.physics().layers_meet(0, -1));
}

TEST_F(TriggerTest, MovedToAnotherLayerWhileTouching) {
    w.physics().set_layers_meet(0, 5, false);
    b->transform().set_position({0.5f, 0, 0});
    w.step();
    ASSERT_EQ(ca->enters, 1);
    // Onto a layer kept apart: no report, and the touch is forgotten.
    b->set_layer(5);
    w.run_frames(3);
    EXPECT_EQ(ca->enters, 1);
    // Back while still touching: a new contact, reported once.
    b->set_layer(0);
    w.run_frames(3);
    EXPECT_EQ(ca->enters, 2);
    EXPECT_EQ(cb->enters, 2);
    // To another layer that meets: the same touch goes on, nothing new.
    b->set_layer(6);
    w.run_frames(3);
    EXPECT_EQ(ca->enters, 2);
}

namespace {
// Records every enter the one listening string is told of, with the frame it came in.
class Listener : public Behaviour {
public:
    std::vector<std::pair<std::uint64_t, std::string>>* out = nullptr;
    void on_trigger_enter(Collider& other) override {
        out->push_back({world().frame_count(), other.game_object().name()});
    }
};

// Counts the enters one of the other strings hears from another of them.
class Counter : public Behaviour {
public:
    int* count = nullptr;
    void on_trigger_enter(Collider& other) override {
        if (other.game_object().name() != "listener") ++*count;
    }
};

struct Crossings {
    std::vector<std::pair<std::uint64_t, std::string>> heard;
    int among_others = 0;
};

// One listening string and forty others swinging about their ground points as the rivals'
// strings do, on a seed. `kept_apart`: the listener on a layer of its own and the others on one
// that does not meet itself, as the gameplay scene has them; else all on the default layer.
Crossings crossings_on_a_seeded_run(bool kept_apart) {
    World w;
    Random rnd(7);
    Crossings got;
    const int kListener = kept_apart ? 1 : 0, kOthers = kept_apart ? 2 : 0;
    if (kept_apart) w.physics().set_layers_meet(kOthers, kOthers, false);
    struct Swing {
        GameObject* obj;
        float yaw, pitch, yaw_rate, pitch_rate;
    };
    std::vector<Swing> strings;
    for (int i = 0; i < 41; ++i) {
        GameObject* o = w.create(i == 0 ? "listener" : "other " + std::to_string(i));
        auto* box = o->add_component<BoxCollider>();
        box->is_trigger = true;
        box->size = {0.1f, 0.1f, rnd.range_float(6.0f, 14.0f)};
        box->center = {0, 0, box->size.z * 0.5f};
        o->transform().set_position({rnd.range_float(-4.0f, 4.0f), 0, rnd.range_float(-4.0f, 4.0f)});
        o->set_layer(i == 0 ? kListener : kOthers);
        if (i == 0) o->add_component<Listener>()->out = &got.heard;
        else o->add_component<Counter>()->count = &got.among_others;
        strings.push_back({o, rnd.range_float(0, 360), rnd.range_float(-60, -10), rnd.range_float(-40, 40),
                           rnd.range_float(-15, 15)});
    }
    for (int frame = 0; frame < 600; ++frame) {
        for (Swing& s : strings) {
            s.yaw += s.yaw_rate / 60.0f;
            s.pitch = std::clamp(s.pitch + s.pitch_rate / 60.0f, -80.0f, -5.0f);
            if (s.pitch <= -80.0f || s.pitch >= -5.0f) s.pitch_rate = -s.pitch_rate;
            s.obj->transform().set_rotation(euler(s.pitch, s.yaw, 0));
        }
        w.step();
    }
    return got;
}
}  // namespace

TEST(PhysicsLayers, KeepingOtherStringsApartChangesNothingTheListenerHears) {
    const Crossings all = crossings_on_a_seeded_run(false);
    const Crossings apart = crossings_on_a_seeded_run(true);
    ASSERT_GT(all.heard.size(), 10u) << "the run should cross the listener's string often";
    ASSERT_GT(all.among_others, 0) << "the others should cross one another when they meet";
    EXPECT_EQ(apart.among_others, 0);
    EXPECT_EQ(apart.heard, all.heard);
}

namespace {
// A box two levels down, well away from a trigger at the origin: grandparent at the origin,
// parent at (3, 0, 0), the box's object at (0, 0, 3) under it.
struct Chain {
    World w;
    GameObject* a = w.create("a");
    GameObject* grand = w.create("grand");
    GameObject* parent = w.create("parent", grand);
    GameObject* b = w.create("b", parent);
    GameObject* near = w.create("near");
    BoxCollider* box_b = nullptr;
    Contacts* ca = nullptr;
    Chain() {
        a->add_component<BoxCollider>()->is_trigger = true;
        ca = a->add_component<Contacts>();
        box_b = b->add_component<BoxCollider>();
        parent->transform().set_local_position({3, 0, 0});
        b->transform().set_local_position({0, 0, 3});
        near->transform().set_position({0, 0, -3});
    }
};
}  // namespace

// A box that has not changed keeps what the step worked out for it; each change to it or above
// it must still be seen on the next step.
TEST(TriggerKeptBoxes, EveryChangeToTheBoxOrAboveItIsSeen) {
    struct Case {
        const char* what;
        void (*change)(Chain&);
    };
    const Case cases[] = {
        {"its object moves",
         [](Chain& c) {
             c.b->transform().set_position({0.4f, 0, 0});
         }},
        {"its object turns about an offset centre",
         [](Chain& c) {
             c.b->transform().set_local_position({0, 0, 0});
             c.box_b->center = {0, 0, 3};
             c.w.step();
             c.b->transform().set_local_rotation(euler(0, -90, 0));
         }},
        {"its object is moved along its own axes",
         [](Chain& c) {
             c.b->transform().translate({-3, 0, -3});
         }},
        {"the parent moves",
         [](Chain& c) {
             c.parent->transform().set_local_position({0, 0, -3});
         }},
        {"the parent turns", [](Chain& c) { c.parent->transform().set_local_rotation(euler(0, -90, 0)); }},
        {"the grandparent moves",
         [](Chain& c) {
             c.grand->transform().set_position({-3, 0, -3});
         }},
        {"the grandparent rescales", [](Chain& c) { c.grand->transform().set_local_scale(Vec3(0.1f)); }},
        {"the parent turns after its own turn was asked for",
         [](Chain& c) {
             c.b->transform().set_local_rotation(euler(0, 0, 30));
             (void)c.b->transform().rotation();
             c.parent->transform().set_local_rotation(euler(0, -90, 0));
         }},
        {"it turns, then the parent moves in the same frame",
         [](Chain& c) {
             c.b->transform().set_local_rotation(euler(0, 0, 30));
             c.parent->transform().set_local_position({0, 0, -3});
         }},
        {"it is put under another parent", [](Chain& c) { c.b->transform().set_parent(&c.near->transform(), false); }},
        {"its box's centre changes",
         [](Chain& c) {
             c.box_b->center = {-3, 0, -3};
         }},
        {"its box grows",
         [](Chain& c) {
             c.box_b->size = {9, 1, 9};
         }},
        {"its box shrinks to nothing and grows back",
         [](Chain& c) {
             c.box_b->size = Vec3(0);
             c.w.step();
             c.box_b->center = {-3, 0, -3};
             c.box_b->size = Vec3(1);
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Chain c;
        c.w.run_frames(3);  // worked out once, then kept
        k.change(c);
        ASSERT_EQ(c.ca->enters, 0) << "touching before the change";
        c.w.step();
        EXPECT_EQ(c.ca->enters, 1);
        EXPECT_EQ(c.ca->last, c.box_b);
    }
}

TEST(TriggerKeptBoxes, AKeptBoxStillPartsAndMeetsAgain) {
    Chain c;
    c.b->transform().set_position({0.4f, 0, 0});
    c.w.run_frames(3);
    ASSERT_EQ(c.ca->enters, 1);
    c.parent->transform().set_local_position({3, 5, 0});  // b goes with it
    c.w.run_frames(3);
    c.parent->transform().set_local_position({3, 0, 0});
    c.w.run_frames(3);
    EXPECT_EQ(c.ca->enters, 2);
}
