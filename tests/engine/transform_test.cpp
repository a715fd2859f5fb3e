// World poses are kept between asks: they must follow every change above them, and a step in
// an object's own frame is one unit long whatever the scales and turns above it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/world.h"
#include "engine/math/math.h"

using namespace engine;

namespace {

// Compares each component by absolute difference, so a failure names the axis that is off.
void expect_vec_near(Vec3 a, Vec3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what << " (x)";
    EXPECT_NEAR(a.y, b.y, tol) << what << " (y)";
    EXPECT_NEAR(a.z, b.z, tol) << what << " (z)";
}

// Local to world worked out afresh from the local values, the slow way.
Mat4 reference_matrix(const Transform& t) {
    // Read from right to left: a point is scaled, then turned, then moved. The parent's matrix
    // goes on the left because it applies after the object's own. Nothing is kept between calls,
    // so this cannot go stale.
    Mat4 m = glm::translate(Mat4(1.0f), t.local_position()) * glm::mat4_cast(t.local_rotation()) *
             glm::scale(Mat4(1.0f), t.local_scale());
    return t.parent() ? reference_matrix(*t.parent()) * m : m;
}
// Multiplies the turns alone, outermost first. Scales are left out on purpose: a rotation taken
// from a matrix with uneven scales in it could be skewed.
Quat reference_rotation(const Transform& t) {
    return t.parent() ? reference_rotation(*t.parent()) * t.local_rotation() : t.local_rotation();
}

// Holds every world-space reading of one object against the slow reference. It only reads `t`, but
// those reads may themselves bring kept values up to date, so a test that cares which part is
// asked first must ask before calling this.
void expect_pose_fresh(const Transform& t, const std::string& what) {
    const Mat4 m = reference_matrix(t);
    // Column 3 of a glm matrix is its translation, which is where the local origin lands in the
    // world.
    expect_vec_near(t.position(), Vec3(m[3]), 1e-4f, what + ": position");
    // Three different components, none of them zero, so a swapped axis or a flipped sign shows up.
    // The w of 1 below lets the translation take part.
    const Vec3 probe{0.5f, -2.0f, 3.0f};
    expect_vec_near(t.transform_point(probe), Vec3(m * Vec4(probe, 1)), 1e-4f, what + ": transform_point");
    // Goes the other way: the world point made by the reference must come back to the probe. This
    // needs a scale without zeros all the way up, and the tolerance is wider because inverting
    // adds rounding error.
    expect_vec_near(t.inverse_transform_point(Vec3(m * Vec4(probe, 1))), probe, 1e-3f,
                    what + ": inverse_transform_point");
    // A quaternion and its negative stand for the same turn, so the dot product may be 1 or -1 and
    // its absolute value is compared. The reference is normalized since repeated products drift
    // from unit length.
    EXPECT_NEAR(std::fabs(glm::dot(t.rotation(), glm::normalize(reference_rotation(t)))), 1.0f, 1e-5f)
        << what << ": rotation";
    // The expected world scale is the plain product of the scales up the chain, component by
    // component, with turns ignored.
    Vec3 scale = t.local_scale();
    for (const Transform* p = t.parent(); p; p = p->parent()) scale *= p->local_scale();
    expect_vec_near(t.lossy_scale(), scale, 1e-5f, what + ": lossy_scale");
}

}  // namespace

TEST(TransformTranslate, MovesOneUnitAlongTheOwnAxisUnderAnyParents) {
    // Turns are Euler angles in degrees. `step` is in the kite's own frame and `want` is the same
    // step seen in the world, with turns applied but no scales.
    struct Case {
        const char* what;
        Vec3 grand_scale;
        Vec3 grand_turn;
        Vec3 parent_scale;
        Vec3 parent_turn;
        Vec3 own_turn;
        Vec3 step;
        Vec3 want;  // world step
    };
    // In the first case a bare local add of (0, 0, 1) would be turned to world X by the parent and
    // doubled by the grandparent, giving (2, 0, 0). To land on (1, 0, 0), the local position may
    // change by only 0.5 along Z. In the turned and stretched case the parent's X scale of 4
    // applies before its turn, so the local change is 0.25.
    const Case cases[] = {
        // The grandparent stretches world X; the parent's turn points the kite's forward along it.
        {"turned parent in a stretched grandparent",
         {2, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 0},
         {0, 0, 1},
         {1, 0, 0}},
        {"the same step sideways", {2, 1, 1}, {0, 0, 0}, {1, 1, 1}, {0, 90, 0}, {0, 0, 0}, {1, 0, 0}, {0, 0, -1}},
        {"stretched parent, no turns", {1, 1, 1}, {0, 0, 0}, {1, 3, 1}, {0, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 1, 0}},
        {"turned and stretched parent",
         {1, 1, 1},
         {0, 0, 0},
         {4, 1, 0.5f},
         {0, 0, 90},
         {0, 0, 0},
         {1, 0, 0},
         {0, 1, 0}},
        {"rolled kite climbs downwards",
         {2, 5, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 90, 0},
         {0, 0, 180},
         {0, 1, 0},
         {0, -1, 0}},
        {"turns at every level",
         {3, 1, 2},
         {0, 45, 0},
         {1, 2, 1},
         {30, 0, 0},
         {0, 0, 90},
         {0, 0, 1},
         euler(0, 45, 0) * (euler(30, 0, 0) * (euler(0, 0, 90) * Vec3(0, 0, 1)))},
        {"no parents scaled",
         {1, 1, 1},
         {0, 0, 0},
         {1, 1, 1},
         {0, 0, 0},
         {0, 30, 0},
         {0, 0, 2},
         euler(0, 30, 0) * Vec3(0, 0, 2)},
    };
    // Each case builds its own world, so no pose carries over from one to the next.
    for (const Case& c : cases) {
        World w;
        GameObject* grand = w.create("grand");
        // The positions are off the origin but drop out of the result, since only the difference
        // between two world positions is compared.
        grand->transform().set_position({5, 1, -2});
        grand->transform().set_local_scale(c.grand_scale);
        grand->transform().set_local_euler_angles(c.grand_turn);
        GameObject* parent = w.create("parent", grand);
        parent->transform().set_local_position({1, 2, 3});
        parent->transform().set_local_scale(c.parent_scale);
        parent->transform().set_local_euler_angles(c.parent_turn);
        GameObject* kite = w.create("kite", parent);
        kite->transform().set_local_position({0, 1, 0});
        kite->transform().set_local_euler_angles(c.own_turn);

        // Must be read before the step. It also means the kite's pose has been asked for once, so
        // `translate` has to replace a kept value.
        const Vec3 before = kite->transform().position();
        kite->transform().translate(c.step);
        const Vec3 moved = kite->transform().position() - before;
        expect_vec_near(moved, c.want, 1e-4f, c.what);
        // Checks the length apart from the direction: a step of 2 must cover 2 world units,
        // whatever the scales above.
        EXPECT_NEAR(glm::length(moved), glm::length(c.step), 1e-4f) << c.what;
        expect_pose_fresh(kite->transform(), c.what);
    }
}

TEST(TransformTranslate, AFlattenedParentAxisTakesNoStepAlongIt) {
    World w;
    GameObject* parent = w.create("parent");
    // With an X scale of 0, every local x lands on the parent's plane, so no local change can give
    // a world step along X. Dividing the step by that scale would give an infinite or undefined
    // position. `expect_pose_fresh` cannot be used here, because a flattened point has no way
    // back.
    parent->transform().set_local_scale({0, 1, 1});
    GameObject* kite = w.create("kite", parent);
    kite->transform().translate({1, 1, 0});
    // Along the flattened axis nothing can move; the rest of the step still happens.
    expect_vec_near(kite->transform().position(), Vec3(0, 1, 0), 1e-6f, "flattened x");
}

// The chain is grand, parent, kite, tail, with `other` as a second root that has its own turn and
// uneven scale. The tail shows that a change reaches objects below the one that was changed.
TEST(TransformPoseCache, FollowsEveryChangeAboveAndOnTheObject) {
    World w;
    GameObject* grand = w.create("grand");
    GameObject* parent = w.create("parent", grand);
    GameObject* other = w.create("other");
    GameObject* kite = w.create("kite", parent);
    GameObject* tail = w.create("tail", kite);
    grand->transform().set_position({1, 0, 0});
    parent->transform().set_local_position({0, 2, 0});
    kite->transform().set_local_position({0, 0, 3});
    tail->transform().set_local_position({0, -1, 0});
    other->transform().set_position({-4, 0, 9});
    other->transform().set_local_euler_angles({0, 0, 30});
    other->transform().set_local_scale({1, 2, 3});

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    Transform& g = grand->transform();
    Transform& p = parent->transform();
    Transform& k = kite->transform();
    // The changes build on each other in one world, so their order matters: the later ones start
    // from the scales, turns and parents left by the earlier ones. The names are also used as
    // switches, because the loop looks for "keeping its pose" in them.
    const Change changes[] = {
        {"parent moves",
         [&] {
             p.set_local_position({3, 2, 1});
         }},
        {"parent moves in world space",
         [&] {
             p.set_position({-2, 7, 4});
         }},
        {"parent steps in its own frame",
         [&] {
             p.translate({0, 0, 2});
         }},
        {"parent turns", [&] { p.set_local_rotation(euler(0, 90, 0)); }},
        {"parent turns in world space", [&] { p.set_rotation(euler(20, 10, 0)); }},
        {"parent rotates by angles",
         [&] {
             p.rotate({0, 0, 45});
         }},
        {"parent rescales",
         [&] {
             p.set_local_scale({2, 1, 0.5f});
         }},
        {"grandparent moves",
         [&] {
             g.set_position({0, 0, -5});
         }},
        {"grandparent turns",
         [&] {
             g.set_euler_angles({0, 180, 0});
         }},
        {"grandparent rescales",
         [&] {
             g.set_local_scale({1, 3, 1});
         }},
        {"grandparent moves by physics",
         [&] {
             g.translate_world({0, -0.5f, 0});
         }},
        {"kite moves",
         [&] {
             k.translate({1, 0, 0});
         }},
        {"kite looks somewhere",
         [&] {
             k.look_at({10, 10, 10});
         }},
        {"kite re-parented, keeping its pose", [&] { k.set_parent(&other->transform()); }},
        {"old parent moves after",
         [&] {
             // The kite now hangs under `other`, so this move must no longer reach it or the tail.
             // The reference follows `parent()` as it stands after the change, so a leftover link
             // to the old parent would show as a mismatch.
             p.set_local_position({9, 9, 9});
         }},
        {"new parent turns",
         [&] {
             other->transform().rotate({10, 0, 0});
         }},
        {"kite re-parented, keeping its local values", [&] { k.set_parent(&p, false); }},
        {"kite set free", [&] { k.set_parent(nullptr); }},
        {"kite back under the grandparent", [&] { k.set_parent(&g); }},
        {"grandparent rescales again",
         [&] {
             g.set_local_scale({0.5f, 0.5f, 2});
         }},
    };
    for (const Change& c : changes) {
        // Read first, so every pose is kept from before the change.
        for (GameObject* o : {grand, parent, kite, tail, other}) (void)o->transform().position();
        // Taken before the change, to compare with after a re-parenting that keeps the pose.
        const Vec3 kept_world = k.position();
        c.apply();
        // All five objects are checked after every change, also those that it should not touch.
        for (GameObject* o : {grand, parent, kite, tail, other})
            expect_pose_fresh(o->transform(), std::string(c.what) + ", " + o->name());
        // Only the position is held to its old value. Turns under uneven scales can skew an
        // object, and a local move, turn and scale cannot always reproduce that under a new
        // parent.
        if (std::string(c.what).find("keeping its pose") != std::string::npos)
            expect_vec_near(k.position(), kept_world, 1e-4f, c.what);
    }
}

// A turn of one's own keeps the origin, and a turn alone can be asked without the matrix; a move,
// a turn or a rescale right after must still reach all of it and everything below, whichever part
// of the pose was asked in between.
TEST(TransformPoseCache, OwnTurnKeepsTheOriginAndWhatFollowsStillReachesIt) {
    World w;
    GameObject* parent = w.create("parent");
    GameObject* kite = w.create("kite", parent);
    GameObject* tail = w.create("tail", kite);
    parent->transform().set_position({1, 2, 3});
    parent->transform().set_local_euler_angles({0, 40, 0});
    kite->transform().set_local_position({0, 0, 5});
    tail->transform().set_local_position({0, -1, 0.5f});
    Transform& p = parent->transform();
    Transform& k = kite->transform();
    Transform& t = tail->transform();
    // Most cases follow one pattern: change, ask for one part of the pose, change again. The
    // question in between may leave only that part up to date, and the second change must still
    // reach the rest.
    const struct {
        const char* what;
        std::function<void()> steps;
    } cases[] = {
        {"turn, ask where, move",
         [&] {
             k.set_local_euler_angles({10, 20, 30});
             (void)k.position();
             k.translate({0, 0, 1});
         }},
        {"turn, ask where, rescale",
         [&] {
             k.set_rotation(euler(-5, 60, 0));
             (void)k.position();
             k.set_local_scale({2, 1, 1});
         }},
        {"turn, ask the tail where, move",
         [&] {
             // Turning the kite leaves its own origin in place but swings the tail around it, as
             // the tail sits at an offset of (0, -1, 0.5). Asking the tail therefore has to notice
             // a turn one level up.
             k.rotate({0, 15, 0});
             (void)t.position();
             k.set_local_position({1, 1, 1});
         }},
        {"turn, ask where, parent turns",
         [&] {
             k.look_at({4, 9, -2});
             (void)k.position();
             p.rotate({0, 0, 25});
         }},
        {"parent turns, the tail's turn asked, parent turns again",
         [&] {
             // Two levels lie between the change and the question, and only the turn is asked for,
             // so the tail's position stays unasked when the parent turns again.
             p.rotate({0, 30, 0});
             (void)t.rotation();
             p.rotate({20, 0, 0});
         }},
        {"parent rescales, the tail's scale asked, parent rescales again",
         [&] {
             p.set_local_scale({2, 2, 2});
             (void)t.lossy_scale();
             p.set_local_scale({1, 3, 0.5f});
         }},
        {"turn twice, ask between",
         [&] {
             k.set_local_euler_angles({0, 90, 0});
             (void)k.position();
             k.set_local_euler_angles({0, -30, 0});
         }},
    };
    // The cases share the same three objects, so each starts from the pose that the one before it
    // left.
    for (const auto& c : cases) {
        for (Transform* x : {&p, &k, &t}) (void)x->rotation();  // everything kept before
        c.steps();
        for (Transform* x : {&p, &k, &t}) {
            const std::string what = std::string(c.what) + ", " + x->game_object().name();
            // The turn first: asking for the matrix would work the whole pose out again.
            EXPECT_NEAR(std::fabs(glm::dot(x->rotation(), glm::normalize(reference_rotation(*x)))), 1.0f, 1e-5f)
                << what << ": rotation asked alone";
            // The full check comes last and also covers positions and scales, which the turn asked
            // alone says nothing about.
            expect_pose_fresh(*x, what);
        }
    }
}
