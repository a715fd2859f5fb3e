/*
 * Checks the turns and transforms that place objects, with angles in degrees, +Z as forward and
 * positive pitch looking down. The first tests pin the Euler order and range to known values, and
 * the next ones move objects and change their parents. The roll tests then compare the direct
 * functions with the longer way through Euler angles, above all near straight up and down and
 * where the yaw wraps. Turns are mostly compared by where they send vectors, because a quaternion
 * and its negative are the same turn.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"

using namespace engine;

namespace {
// Compares plain numbers, so angles on either side of the wrap, such as 359.99 and 0, count as far
// apart. Expected angles should stay away from that edge.
void expect_vec_near(Vec3 a, Vec3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(Math, LookRotationTowardsDiagonalHasKnownEulerAngles) {
    const Vec3 e = euler_angles(look_rotation(Vec3(1, 1, 1), Vec3(0, 1, 0)));
    // The yaw is 45 as x equals z. The climb is asin(1 / sqrt(3)) = 35.2644 degrees, and since
    // looking up is negative pitch it reads 360 - 35.2644 = 324.7356.
    expect_vec_near(e, Vec3(324.7356f, 45.0f, 0.0f), 1e-2f);
}

TEST(Math, LookRotationPointsLocalForwardAtTarget) {
    const Vec3 dir = glm::normalize(Vec3(-3, 2, 5));
    expect_vec_near(look_rotation(dir) * kForward, dir);
    // Up stays as close to world up as it can: no roll.
    EXPECT_NEAR(euler_angles(look_rotation(dir)).z, 0.0f, 1e-3f);
}

TEST(Math, EulerRoundTrips) {
    struct Case {
        Vec3 in;
    };
    const Case cases[] = {{{30, 45, 60}}, {{0, 0, 0}}, {{10, 350, 180}}, {{300, 120, 5}}, {{0, 0, 180}}};
    for (const auto& c : cases) {
        const Vec3 out = euler_angles(euler(c.in));
        // Same rotation, and the same angles when they are in the canonical range.
        const Quat a = euler(c.in), b = euler(out);
        // The absolute value accepts a quaternion and its negative as equal. Unit quaternions of
        // the same turn have a dot product of 1 or -1.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-5f) << c.in.x << "," << c.in.y << "," << c.in.z;
    }
    expect_vec_near(euler_angles(euler(30, 45, 60)), Vec3(30, 45, 60));
}

TEST(Math, EulerAppliesZThenXThenY) {
    // z 90 turns +X to +Y; then x 90 turns +Y to +Z; then y 90 turns +Z to +X.
    expect_vec_near(euler(90, 90, 90) * kRight, Vec3(1, 0, 0));
    expect_vec_near(euler(0, 90, 0) * kForward, Vec3(1, 0, 0));
    expect_vec_near(euler(90, 0, 0) * kForward, Vec3(0, -1, 0));  // positive pitch looks down
}

TEST(Math, EulerAnglesAreInZeroTo360) {
    const Vec3 e = euler_angles(euler(-30, -45, -60));
    for (int i = 0; i < 3; ++i) {
        EXPECT_GE(e[i], 0.0f);
        EXPECT_LT(e[i], 360.0f);
    }
    // Negative angles come back one full turn higher: -30 as 330, -45 as 315 and -60 as 300.
    expect_vec_near(e, Vec3(330, 315, 300));
}

TEST(Math, RollOf180TurnsLocalUpToWorldDown) { expect_vec_near(euler(0, 0, 180) * kUp, Vec3(0, -1, 0)); }

TEST(Math, TranslateMovesInOwnFrame) {
    World w;
    GameObject* o = w.create("kite");
    o->transform().set_position({1, 2, 3});
    o->transform().set_rotation(euler(0, 90, 0));  // own forward is world +X
    o->transform().translate({0, 0, 2});
    // Two units along its own forward are two along world X, so x goes from 1 to 3 and the rest
    // stays.
    expect_vec_near(o->transform().position(), Vec3(3, 2, 3));
    // A kite rolled 180 that "climbs" goes down.
    o->transform().set_rotation(euler(0, 0, 180));
    o->transform().translate({0, 1, 0});
    expect_vec_near(o->transform().position(), Vec3(3, 1, 3));
}

TEST(Math, TranslateOfAChildMovesByItsOwnAxesInWorldUnits) {
    World w;
    GameObject* p = w.create("root");
    p->transform().set_position({5, 1, -2});
    p->transform().set_rotation(euler(0, 90, 0));
    // The scale of 2 is what this test turns on: adding the step to the local position would move
    // the child 1 unit in the world instead of 0.5.
    p->transform().set_local_scale({2, 2, 2});
    GameObject* c = w.create("kite", p);
    c->transform().set_local_position({0, 1, 3});
    c->transform().set_local_rotation(euler(0, 0, 180));
    const Vec3 before = c->transform().position();
    // Read before the move, and it includes both the parent's turn and the child's own roll.
    const Vec3 up = c->transform().up();
    c->transform().translate({0, 0.5f, 0});
    expect_vec_near(c->transform().position(), before + up * 0.5f, 1e-4f);
}

TEST(Math, ChildFollowsParentAndKeepsWorldPoseWhenReparented) {
    World w;
    GameObject* p = w.create("parent");
    p->transform().set_position({10, 0, 0});
    p->transform().set_rotation(euler(0, 90, 0));
    GameObject* c = w.create("child", p);
    c->transform().set_local_position({0, 0, 1});
    // The parent's yaw of 90 turns the child's local +Z into world +X, giving 10 + 1 = 11.
    expect_vec_near(c->transform().position(), Vec3(11, 0, 0));
    GameObject* q = w.create("other");
    // The new parent sits at the origin without a turn, so the child stays put only if its local
    // pose is rewritten to match its world pose.
    c->transform().set_parent(&q->transform());
    expect_vec_near(c->transform().position(), Vec3(11, 0, 0));
}

namespace {
// Same rotation: each axis lands in the same place.
void expect_same_rotation(const Quat& a, const Quat& b, const std::string& what) {
    // Comparing turned axes avoids the sign of the quaternion and the many angle triples that
    // describe one turn when looking straight up or down.
    for (Vec3 axis : {kRight, kUp, kForward}) EXPECT_LT(glm::length(a * axis - b * axis), 2e-5f) << what;
}
// A direction whose pitch sine is `s` (positive looks down), yawed 30 degrees.
Vec3 pitched(float s) {
    // The max keeps the root's argument from going below zero if s goes beyond 1, which would give
    // NaN.
    const float c = std::sqrt(std::max(0.0f, 1.0f - s * s));
    // Y is -s because a positive pitch looks down. As c * c + s * s is 1, the direction has unit
    // length.
    return {c * std::sin(deg_to_rad(30)), -s, c * std::cos(deg_to_rad(30))};
}
}  // namespace

TEST(MathRoll, KeepingAndReplacingTheRollMatchTheEulerRule) {
    // The last row lies at or within a degree of straight up or down, where yaw and roll turn
    // about nearly the same axis and are hardest to tell apart.
    const Vec3 turns[] = {{30, 45, 60}, {0, 0, 0},      {10, 350, 180}, {300, 120, 5}, {0, 0, 180},
                          {89, 10, 20}, {271, 200, 90}, {90, 40, 30},   {270, 10, 0}};
    for (const Vec3& e : turns) {
        const Quat q = euler(e);
        const std::string what = std::to_string(e.x) + "," + std::to_string(e.y) + "," + std::to_string(e.z);
        EXPECT_NEAR(roll_degrees(q), euler_angles(q).z, 1e-3f) << what;
        // The rolls include values outside or at the edge of 0 to 360, so with_roll has to accept
        // -40 as well as 320.
        for (float roll : {0.0f, 33.0f, 180.0f, -40.0f, 359.5f}) {
            const Vec3 a = euler_angles(q);
            expect_same_rotation(with_roll(q, roll), euler(a.x, a.y, roll), what + " roll " + std::to_string(roll));
        }
    }
}

TEST(MathRoll, FacingWithARollMatchesTheEulerRuleUpToStraightUpAndDown) {
    const float threshold = 0.99999f;  // where euler_angles folds the roll into the yaw
    struct Case {
        const char* what;
        Vec3 forward;
    };
    const Case cases[] = {
        {"level", {0, 0, 1}},
        {"diagonal", {1, 1, 1}},
        {"behind and below", {-3, -2, -5}},
        {"not normalised", {0, 40, 3}},
        {"just below the fold, looking down", pitched(std::nextafter(threshold, 0.0f))},
        {"at the fold, looking down", pitched(threshold)},
        {"just past the fold, looking down", pitched(std::nextafter(threshold, 1.0f))},
        {"just below the fold, looking up", pitched(-std::nextafter(threshold, 0.0f))},
        {"just past the fold, looking up", pitched(-std::nextafter(threshold, 1.0f))},
        {"straight up", {0, 1, 0}},
        {"straight down", {0, -1, 0}},
        {"nowhere", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        for (float roll : {0.0f, 33.0f, 180.0f}) {
            // The yardstick: look without a roll, read the pitch and yaw, and build the turn again
            // with the roll wanted. The zero direction goes the same way, so both sides must agree
            // on it too.
            const Vec3 look = euler_angles(look_rotation(c.forward, kUp));
            expect_same_rotation(look_rotation_with_roll(c.forward, roll), euler(look.x, look.y, roll),
                                 std::string(c.what) + " roll " + std::to_string(roll));
        }
    }
}

TEST(MathRoll, FacingStraightFromTheAnglesMatchesFacingThroughThem) {
    // The old way round: read the roll out as an angle, then build the turn from angles.
    const auto through_angles = [](const Quat& now, Vec3 forward) {
        return look_rotation_with_roll(forward, roll_degrees(now));
    };
    // The smallest positive float. It puts a direction just to one side of straight behind, where
    // the yaw jumps between 180 and -180 and even the sign of a zero can choose the side.
    const float tiny = std::nextafter(0.0f, 1.0f);
    const float fold = 0.99999f, band = 0.99998f;  // where the roll folds; where the angles take over
    struct Direction {
        const char* what;
        Vec3 forward;
    };
    // The steep entries use neighbouring floats on either side of each limit, so both branches are
    // taken at the closest values that exist.
    const Direction directions[] = {
        {"level", {0, 0, 1}},
        {"diagonal", {1, 1, 1}},
        {"behind and below", {-3, -2, -5}},
        {"not normalised, steep", {0, 40, 3}},
        {"long", {2e4f, -1e4f, 3e4f}},
        {"short", {2e-4f, 1e-4f, -3e-4f}},
        {"yaw wraps: just left of behind", {-tiny, 0, -1}},
        {"yaw wraps: just right of behind", {tiny, 0, -1}},
        {"yaw wraps: behind", {0, 0, -1}},
        {"yaw wraps: behind, minus zero", {-0.0f, 0, -1}},
        {"yaw wraps: a hair right of behind", {std::nextafter(1e-7f, 1.0f), 0, -1}},
        {"yaw wraps: a hair left of ahead", {-1e-7f, 0.2f, 1}},
        {"yaw wraps: behind and steep", {-1e-6f, 0.99f, -0.05f}},
        {"just inside the band, down", pitched(std::nextafter(band, 0.0f))},
        {"at the band, down", pitched(band)},
        {"just past the band, down", pitched(std::nextafter(band, 1.0f))},
        {"just inside the band, up", pitched(-std::nextafter(band, 0.0f))},
        {"just past the band, up", pitched(-std::nextafter(band, 1.0f))},
        {"just below the fold, down", pitched(std::nextafter(fold, 0.0f))},
        {"just past the fold, down", pitched(std::nextafter(fold, 1.0f))},
        {"just past the fold, up", pitched(-std::nextafter(fold, 1.0f))},
        {"a hair off straight up", {std::nextafter(0.0f, 1.0f), 1, 0}},
        {"an ulp off straight up", {0, std::nextafter(1.0f, 0.0f), 1e-4f}},
        {"straight up", {0, 1, 0}},
        {"straight down", {0, -1, 0}},
        {"an ulp off straight down", {1e-4f, -std::nextafter(1.0f, 0.0f), 0}},
        {"nowhere", {0, 0, 0}},
    };
    // The rolls to keep include some a hair from a full turn, such as 359.9 and -0.001, and two
    // turns that look almost straight down or up, where reading a roll is least exact.
    const Quat nows[] = {identity_rotation(), euler(10, 20, 33), euler(0, 0, 180), euler(-30, 200, 359.9f),
                         euler(0, 0, -0.001f), euler(89.99f, 0, 40), euler(-89.99f, 120, 10), euler(45, 45, 270),
                         // not quite unit, as a stored turn may be
                         Quat(0.9f, 0.1f, 0.2f, 0.3f)};
    for (const Direction& d : directions) {
        // Towards world up the look is made from the angles too; an up twice as long takes the
        // way through the axes and must land in the same place.
        expect_same_rotation(look_rotation(d.forward, kUp), look_rotation(d.forward, Vec3(0, 2, 0)),
                             std::string(d.what) + ", looking");
        for (const Quat& now : nows) {
            const std::string what = std::string(d.what) + ", keeping roll " + std::to_string(roll_degrees(now));
            expect_same_rotation(facing_keeping_roll(now, d.forward), through_angles(now, d.forward), what);
        }
    }
}
