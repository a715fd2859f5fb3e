// The player's kite: reset, distance read-out, the moves, the slider rule, steering, facing,
// the string collider and the fall after a cut.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "flight_fixture.h"
#include "game/state/scenes.h"

using namespace flight_test;
using engine::Vec3;

namespace {

// With the anchor here the kite starts 6.5 units (130 display metres) from it: outside the
// keep-out distance and inside the slider's working range.
const Vec3 kAnchorAt130{0, 0, -4.5f};
constexpr float kM130 = 130.0f;

class KiteFlyTest : public FlightTest {
protected:
    float metres() const { return rig.fly->distance_val() * 20.0f; }
    PlayerRig rig;
};

}  // namespace

TEST_F(KiteFlyTest, FirstFrameResetsPoseAndTheFightFlags) {
    // The camera straight ahead along +z leaves the reset rotation untouched by the facing.
    rig = make_player(w, kAnchorAt130, {0, 0, 12});
    rig.kite->transform().set_position({5, 5, 5});
    rig.kite->transform().set_euler_angles({30, 60, 45});
    rig.slider->set_value(kM130);
    Kite_Fly::Kite_Patch = 1.0f;
    Kite_Fly::Cut_PlayerKite = 1;

    w.step();

    expect_vec_near(rig.kite->transform().position(), {0, 0, 2}, 1e-5f, "position");
    const Vec3 e = rig.kite->transform().euler_angles();
    EXPECT_LT(angle_gap(e.x, 0), 1e-3f);
    EXPECT_LT(angle_gap(e.y, 0), 1e-3f);
    EXPECT_LT(angle_gap(e.z, 0), 1e-3f);
    EXPECT_EQ(Kite_Fly::Kite_Patch, 0.0f);
    EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0);
    EXPECT_EQ(PlayArea::IS_Gameover, 0);
    EXPECT_FLOAT_EQ(metres(), kM130);
}

TEST_F(KiteFlyTest, DistanceReadOutRoundsHalvesAwayFromZeroAndAddsTheSizeTag) {
    struct Case {
        float distance;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},    {0.0625f, "1"},  // 1.25
        {0.125f, "3"},                   // 2.5 rounds up
        {3.1f, "62"},   {3.124f, "62"},  // 62.48
        {3.125f, "63"},                  // 62.5 rounds up
        {3.15f, "63"},  {6.5f, "130"},  {100.0f, "2000"},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, {0, 0, 2.0f - c.distance});
        world.step();
        EXPECT_EQ(r.text->text, std::string(c.text) + "<size=20>mtr</size>") << "distance " << c.distance;
    }
}

TEST_F(KiteFlyTest, KeepOutDriftCarriesTheKiteOutTo120MetresWithTheSliderAskingNothing) {
    rig = make_player(w);  // anchor at the origin: 40 display metres
    rig.slider->set_value(0);
    w.step();
    ASSERT_LT(metres(), 120.0f);

    int drifting_frames = 0;
    while (metres() < 120.0f && drifting_frames < 600) {
        EXPECT_FALSE(rig.fly->Kite_Forward);
        EXPECT_FALSE(rig.fly->Kite_Backward);
        const Vec3 moved = local_step(w, rig.kite);
        if (metres() < 120.0f) {
            // This frame measured under 120: out by Speed a second, up by 0.3 a second.
            expect_vec_near(moved, {0, 0.3f * kDt, -5.0f * kDt}, 1e-4f, "drift");
            ++drifting_frames;
        } else {
            expect_vec_near(moved, Vec3(0), 1e-6f, "no drift from 120 on");
        }
    }
    // About 82 metres at 100 metres a second.
    EXPECT_NEAR(drifting_frames, 49, 3);

    // From 120 on it holds: the slider is below the pull-in limit, so nothing moves it.
    const float held = metres();
    EXPECT_LT(held, 122.0f);
    const Vec3 pos = rig.kite->transform().position();
    w.run_seconds(3.0);
    expect_vec_near(rig.kite->transform().position(), pos, 1e-5f, "held");
    EXPECT_FLOAT_EQ(metres(), held);
}

TEST_F(KiteFlyTest, SliderDeadBandIsStrict) {
    struct Case {
        float value;
        bool forward, backward;
        const char* what;
    };
    const Case cases[] = {
        {kM130 + 1.0f, false, false, "exactly one above"},
        {std::nextafter(kM130 + 1.0f, 2000.0f), false, true, "just above one above"},
        {kM130 - 1.0f, false, false, "exactly one below"},
        {std::nextafter(kM130 - 1.0f, 0.0f), true, false, "just below one below"},
        {kM130, false, false, "at the distance"},
        {1000.0f, false, true, "far above"},
        {0.0f, true, false, "far below"},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, kAnchorAt130);
        r.slider->set_value(c.value);
        world.step();
        ASSERT_FLOAT_EQ(r.fly->distance_val() * 20.0f, kM130);
        EXPECT_EQ(r.fly->Kite_Forward, c.forward) << c.what;
        EXPECT_EQ(r.fly->Kite_Backward, c.backward) << c.what;
        if (!c.forward && !c.backward) {
            const Vec3 pos = r.kite->transform().position();
            world.step();
            expect_vec_near(r.kite->transform().position(), pos, 1e-6f, c.what);
        }
    }
}

TEST_F(KiteFlyTest, SliderAboveTheLimitLetsOutTo1998AndHolds) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(2050.0f);
    w.run_seconds(30.0);
    // The slider's request acts on the next frame, so the kite can pass 1998 by up to two
    // frames of letting out (about 1.7 display metres each).
    EXPECT_GE(metres(), 1998.0f);
    EXPECT_LT(metres(), 1998.0f + 3.4f);
    EXPECT_FALSE(rig.fly->Kite_Forward);
    EXPECT_FALSE(rig.fly->Kite_Backward);
    const Vec3 pos = rig.kite->transform().position();
    w.run_seconds(5.0);
    expect_vec_near(rig.kite->transform().position(), pos, 1e-4f, "holds");
}

TEST_F(KiteFlyTest, HeldLetOutButtonStopsOnlyPastTheCeiling) {
    rig = make_player(w, kAnchorAt130);
    rig.fly->KiteFly_Slider = nullptr;  // no slider: the button request stands
    rig.fly->BT_Dhil_Down();
    w.run_seconds(30.0);
    EXPECT_GT(metres(), 2000.0f);
    EXPECT_LT(metres(), 2002.0f);
    const Vec3 pos = rig.kite->transform().position();
    w.run_seconds(2.0);
    expect_vec_near(rig.kite->transform().position(), pos, 1e-4f, "past the ceiling");
    rig.fly->BT_Dhil_UP();
    EXPECT_FALSE(rig.fly->Kite_Backward);
}

// Without a slider the buttons' requests stand; the floor and the ceiling are exact.
TEST_F(KiteFlyTest, ButtonRequestsMoveOnlyAboveTheFloorAndUpToTheCeiling) {
    struct Case {
        const char* what;
        float distance;
        bool pull_in;
        Vec3 per_second;
    };
    const Case cases[] = {
        {"let out at 2000", 100.0f, false, {0, 0.3f, -5.0f}},
        {"let out at 2001", 100.05f, false, {0, 0, 0}},
        {"pull in at 100: only the drift", 5.0f, true, {0, 0.3f, -5.0f}},
        {"pull in at 101, with the drift", 5.05f, true, {0, 1.3f, 0}},
        {"pull in at 130", 6.5f, true, {0, 1.0f, 5.0f}},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, {0, 0, 2.0f - c.distance});
        r.fly->KiteFly_Slider = nullptr;
        world.step();
        r.kite->transform().set_position({0, 0, 2});
        if (c.pull_in) r.fly->BT_Khech_Down();
        else r.fly->BT_Dhil_Down();
        const Vec3 moved = local_step(world, r.kite);
        expect_vec_near(moved, c.per_second * kDt, 1e-4f, c.what);
    }
}

TEST_F(KiteFlyTest, ButtonsSetTheRequestsUntilTheSliderRewritesThem) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(kM130);
    w.step();
    rig.fly->BT_Khech_Down();
    EXPECT_TRUE(rig.fly->Kite_Forward);
    const Vec3 moved = local_step(w, rig.kite);  // acted on once...
    expect_vec_near(moved, {0, kDt, 5.0f * kDt}, 1e-4f, "pull in");
    EXPECT_FALSE(rig.fly->Kite_Forward);  // ...then the slider's rule wrote it back
    rig.fly->BT_Dhil_Down();
    EXPECT_TRUE(rig.fly->Kite_Backward);
    rig.fly->BT_Dhil_UP();
    rig.fly->BT_Khech_UP();
    EXPECT_FALSE(rig.fly->Kite_Backward);
    EXPECT_FALSE(rig.fly->Kite_Forward);
}

// Per-frame moves in the kite's own frame, in and out of a string fight. In a fight the joystick
// is pushed too, and must change nothing.
TEST_F(KiteFlyTest, MovesPerFrameWithAndWithoutAFight) {
    struct Case {
        const char* what;
        Vec3 anchor;
        float slider;
        float patch;
        Vec3 per_second;  // expected move, own frame
    };
    const Case cases[] = {
        {"pull in", kAnchorAt130, 50.0f, 0.0f, {0, 1.0f, 5.0f}},
        {"let out", kAnchorAt130, 500.0f, 0.0f, {0, 0.3f, -5.0f}},
        {"keep-out drift", {0, 0, 0}, 0.0f, 0.0f, {0, 0.3f, -5.0f}},
        {"let out inside keep-out", {0, 0, 0}, 500.0f, 0.0f, {0, 0.6f, -10.0f}},
        {"fight: pull in", kAnchorAt130, 50.0f, 1.0f, {0, 0, 5.0f}},
        {"fight: let out", kAnchorAt130, 500.0f, 1.0f, {0, 0, -5.0f}},
        {"fight: keep-out drift", {0, 0, 0}, 0.0f, 1.0f, {0, 0, -5.0f}},
        {"fight: let out inside keep-out", {0, 0, 0}, 500.0f, 1.0f, {0, 0, -10.0f}},
        {"at the keep-out distance", {0, 0, -4.0f}, 0.0f, 0.0f, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, c.anchor);
        r.slider->set_value(c.slider);
        world.step();                                 // the first frame resets the flags and sets the request
        r.kite->transform().set_position({0, 0, 2});  // undo any drift: the distance stays exact
        Kite_Fly::Kite_Patch = c.patch;
        if (c.patch == 1.0f) {
            r.stick->transform().set_euler_angles({0, 0, 40});
            world.input().set_axis("Horizontal", engine::AxisSource::Script, 1.0f);
        }
        const float roll_before = r.kite->transform().euler_angles().z;
        const Vec3 moved = local_step(world, r.kite);
        expect_vec_near(moved, c.per_second * kDt, 1e-4f, c.what);
        EXPECT_LT(angle_gap(r.kite->transform().euler_angles().z, roll_before), 1e-3f) << c.what;
    }
}

TEST_F(KiteFlyTest, SteeringSetsRollFromTheJoystickAndMovesAlongTheKitesUp) {
    struct Case {
        float stick_z;
        float horizontal, vertical;
        float roll;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 0.0f, 0.0f},
        {40.0f, 0.7f, 0.0f, 320.0f},
        {300.0f, 0.0f, -1.0f, 60.0f},
        {90.0f, -0.2f, 0.3f, 270.0f},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, kAnchorAt130);
        r.slider->set_value(kM130);  // no request this frame
        world.step();
        r.stick->transform().set_euler_angles({0, 0, c.stick_z});
        world.input().set_axis("Horizontal", engine::AxisSource::Script, c.horizontal);
        world.input().set_axis("Vertical", engine::AxisSource::Script, c.vertical);
        const Vec3 before = r.kite->transform().position();
        world.step();
        const Vec3 e = r.kite->transform().euler_angles();
        EXPECT_LT(angle_gap(e.z, c.roll), 1e-2f) << "stick " << c.stick_z;
        EXPECT_LT(angle_gap(e.y, 180.0f), 1e-2f) << "still faces the camera";
        const Vec3 moved = glm::inverse(r.kite->transform().rotation()) * (r.kite->transform().position() - before);
        expect_vec_near(moved, {0, 5.0f * kDt, 0}, 1e-4f, "along its own up");
    }
}

TEST_F(KiteFlyTest, JoystickAtRestDoesNotSteer) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(kM130);
    w.step();
    rig.stick->transform().set_euler_angles({0, 0, 40});
    const Vec3 pos = rig.kite->transform().position();
    w.step();
    expect_vec_near(rig.kite->transform().position(), pos, 1e-6f, "no move");
    EXPECT_LT(angle_gap(rig.kite->transform().euler_angles().z, 0), 1e-3f);
}

TEST_F(KiteFlyTest, FacingTurnsToTheCameraAndKeepsTheRoll) {
    rig = make_player(w, kAnchorAt130, {3, 4, -10});
    rig.slider->set_value(kM130);
    w.step();
    rig.kite->transform().set_euler_angles({10, 20, 33});
    w.step();
    const engine::Transform& t = rig.kite->transform();
    const Vec3 to_cam = glm::normalize(rig.cam->transform().position() - t.position());
    EXPECT_NEAR(glm::dot(t.forward(), to_cam), 1.0f, 1e-5f);
    EXPECT_LT(angle_gap(t.euler_angles().z, 33.0f), 1e-2f);
}

TEST_F(KiteFlyTest, StringColliderRunsFromTheAnchorToTheKite) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(2000.0f);
    w.step();
    expect_vec_near(rig.box->size, {0.1f, 0.1f, 6.5f}, 1e-5f, "size");
    expect_vec_near(rig.box->center, {0, 0, 3.25f}, 1e-5f, "centre");
    for (int i = 0; i < 30; ++i) {
        w.step();
        const float d = rig.fly->distance_val();
        expect_vec_near(rig.box->size, {0.1f, 0.1f, d}, 1e-5f, "size follows");
        expect_vec_near(rig.box->center, {0, 0, d * 0.5f}, 1e-5f, "centre follows");
    }
    // The anchor's forward axis points at the kite, so the box lies on the string.
    const engine::Transform& a = rig.anchor->transform();
    const Vec3 to_kite = glm::normalize(rig.kite->transform().position() - a.position());
    EXPECT_GT(glm::dot(a.forward(), to_kite), 0.999f);
}

TEST_F(KiteFlyTest, CutKiteDriftsBackDropsItsStringAndFalls) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(kM130);
    w.step();
    Kite_Fly::Cut_PlayerKite = 1;
    const Vec3 moved = local_step(w, rig.kite);
    expect_vec_near(moved, {0, 0, -5.0f * kDt}, 1e-5f, "drifts back");
    expect_vec_near(rig.box->size, Vec3(0), 0, "collider size");
    expect_vec_near(rig.box->center, Vec3(0), 0, "collider centre");
    EXPECT_FALSE(rig.line->enabled());
    EXPECT_TRUE(rig.body->use_gravity);
    EXPECT_EQ(PlayArea::IS_Gameover, 1);

    // The level controller ends the level: the script lets go, gravity keeps the fall going.
    PlayArea::IS_Comp_Fail = true;
    const float y = rig.kite->transform().position().y;
    w.run_seconds(1.0);
    EXPECT_LT(rig.kite->transform().position().y, y - 3.0f);
    // The read-out still follows the falling kite.
    EXPECT_GT(metres(), kM130 + 20.0f);
    EXPECT_EQ(rig.text->text, std::to_string(static_cast<long long>(std::round(metres()))) + "<size=20>mtr</size>");
}

TEST_F(KiteFlyTest, CutAfterTheLevelHasEndedNeverRaisesGameOver) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(kM130);
    w.step();
    PlayArea::IS_Comp_Fail = true;
    Kite_Fly::Cut_PlayerKite = 1;
    const Vec3 pos = rig.kite->transform().position();
    w.run_seconds(2.0);
    EXPECT_EQ(PlayArea::IS_Gameover, 0);
    expect_vec_near(rig.kite->transform().position(), pos, 1e-6f, "left alone");
    EXPECT_TRUE(rig.line->enabled());
    EXPECT_FALSE(rig.body->use_gravity);
    expect_vec_near(rig.box->size, {0.1f, 0.1f, 6.5f}, 1e-5f, "string kept");
}

TEST_F(KiteFlyTest, TimeScaleZeroFreezesTheFlight) {
    rig = make_player(w);
    rig.slider->set_value(0);
    w.step();
    w.set_time_scale(0.0f);
    const Vec3 pos = rig.kite->transform().position();
    w.run_frames(30);
    expect_vec_near(rig.kite->transform().position(), pos, 1e-6f, "paused");
}

TEST_F(KiteFlyTest, RestartLoadsTheGameplaySceneAtOnce) {
    int builds = 0;
    w.register_scene(std::string(scenes::Kite_Fly), scenes::kKiteFlyBuildIndex, [&](World&) { ++builds; });
    rig = make_player(w);
    w.step();
    rig.fly->Restart();
    w.step();
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(w.scene_name(), scenes::Kite_Fly);
    EXPECT_EQ(w.find("Player_Kite"), nullptr);
}

// A still slider: the kite goes to the slider's value and stays there. A whole frame's step
// (about 1.7 display metres) is wider than the dead band, so a step that would carry the kite
// past the value stops at it; otherwise the kite swings in and out around the value for ever.
TEST_F(KiteFlyTest, StillSliderSettlesWithoutSwinging) {
    const float step = 5.0f * kDt * 20.0f;  // display metres a frame
    struct Case {
        const char* what;
        float value;
        float settle_low, settle_high;  // where m must come to rest
    };
    const Case cases[] = {
        {"just past the dead band, out", std::nextafter(kM130 + 1.0f, 2000.0f), kM130 + 1.0f, kM130 + 1.0f + 1e-3f},
        {"just past the dead band, in", std::nextafter(kM130 - 1.0f, 0.0f), kM130 - 1.0f - 1e-3f, kM130 - 1.0f},
        {"exactly one step out", kM130 + step, kM130 + step - 1.0f, kM130 + step + 1.0f},
        {"one step and a hair out", std::nextafter(kM130 + step, 2000.0f), kM130 + step - 1.0f, kM130 + step + 1.0f},
        {"between steps, out", kM130 + 2.5f * step, kM130 + 2.5f * step - 1.0f, kM130 + 2.5f * step + 1.0f},
        {"far out", 500.0f, 499.0f, 501.0f},
        {"far out, off the step grid", 733.3f, 732.3f, 734.3f},
        {"in towards the pull-in limit", 127.0f, 126.0f, 128.0f},
        {"below the pull-in limit: stops near 125", 60.0f, 125.0f - 2.0f * step, 125.0f},
    };
    for (const Case& c : cases) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, kAnchorAt130);
        r.slider->set_value(c.value);
        int flips = 0;
        int last_dir = 0;  // +1 letting out, -1 pulling in
        for (int i = 0; i < 60 * 20; ++i) {
            world.step();
            const int dir = r.fly->Kite_Backward ? 1 : (r.fly->Kite_Forward ? -1 : 0);
            if (dir != 0 && last_dir != 0 && dir != last_dir) ++flips;
            if (dir != 0) last_dir = dir;
        }
        const float m = r.fly->distance_val() * 20.0f;
        EXPECT_EQ(flips, 0) << c.what;
        EXPECT_GE(m, c.settle_low) << c.what;
        EXPECT_LE(m, c.settle_high) << c.what;
        EXPECT_FALSE(r.fly->Kite_Forward) << c.what;
        EXPECT_FALSE(r.fly->Kite_Backward) << c.what;
        const Vec3 pos = r.kite->transform().position();
        world.run_seconds(3.0);
        expect_vec_near(r.kite->transform().position(), pos, 1e-5f, c.what);
    }
}

// A button's request is not the slider's: it takes whole steps, however near the value is.
TEST_F(KiteFlyTest, ButtonRequestIsNotStoppedAtTheSlidersValue) {
    rig = make_player(w, kAnchorAt130);
    rig.slider->set_value(kM130 + 0.5f);  // inside the dead band: the slider asks nothing
    w.step();
    rig.fly->BT_Dhil_Down();
    const Vec3 moved = local_step(w, rig.kite);
    expect_vec_near(moved, {0, 0.3f * kDt, -5.0f * kDt}, 1e-4f, "a whole step");
}

// A rival string resting across the player's string near its kite: one contact, one fight.
// A kite swinging around the slider's value would touch it anew each swing, restarting the
// fight and throwing away the taps.
TEST_F(KiteFlyTest, RestingRivalStringMakesOneContactOnly) {
    const float targets[] = {150.0f, std::nextafter(150.0f, 0.0f), 173.3f, 400.0f};
    for (float v : targets) {
        reset_level_flags();
        World world;
        PlayerRig r = make_player(world, kAnchorAt130);
        r.slider->set_value(v);
        world.run_seconds(8.0);  // out to the value
        const Vec3 a = r.anchor->transform().position();
        const Vec3 dir = glm::normalize(r.kite->transform().position() - a);

        // A plate of rival string (0.1 thick, like a string collider) across the player's
        // string, its near face just short of the kite's end when the kite rests at the value.
        world.begin_build();
        GameObject* rival = world.create("AI_StartPOS");
        rival->set_tag(kRivalTag);
        rival->transform().set_position(a + dir * (v / 20.0f + 0.02f));
        rival->transform().set_rotation(engine::look_rotation(dir, engine::kUp));
        auto* box = rival->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = {20.0f, 20.0f, 0.1f};
        world.end_build();

        // The player taps four times as soon as a fight starts.
        int contacts = 0;
        for (int i = 0; i < 3 * 60; ++i) {
            world.step();
            if (world.log().count("Patch Enter") > contacts) {
                contacts = world.log().count("Patch Enter");
                for (int tap = 0; tap < 4; ++tap) r.detect->Patch_Button();
            }
        }
        EXPECT_EQ(contacts, 1) << v;
        EXPECT_EQ(PlayArea::Cut_Kites, 1.0f) << v << ": the taps won the fight";
        EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0) << v;
    }
}
