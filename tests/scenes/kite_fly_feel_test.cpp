// The gameplay scene as a new player's hands feel it: held Khech and Dhil, the tap button
// between and at the start of fights, and the back key or a lost window pausing the level.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/flight/kite_fly.h"
#include "game/level/playarea.h"
#include "game/shell/scale_animation.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/camera_follow.h"
#include "scenes/kite_fly/city.h"
#include "scenes/kite_fly/hud_controls.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/roof_rest.h"
#include "scenes/kite_fly/tuning.h"
#include "scenes/registry.h"
#include "support/fresh_level.h"

namespace {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::World;

// Plays the flight scene in fixed steps of a sixtieth of a second and compares what the string
// slider, kite, camera, tap button and pause menu do with the tuning the scene was built from.
// FeelScene loads the level without spawned rivals for the control tests, while tests that need
// rivals or several seeds build their own World. Smaller rigs check the roof and pause rules
// alone. The cut and game-over flags are static and outlive a World, so they are reset around each
// level, and input or flags take effect only with the next step.
constexpr double kDt = 1.0 / 60.0;

// Gives null both when the object is not found and when it lacks the component, so callers check
// the result before using it.
template <class T>
T* find_component(World& w, const std::string& name) {
    GameObject* o = w.find(name);
    return o ? o->get_component<T>() : nullptr;
}

bool same_color(engine::Color a, engine::Color b) { return a == b; }

// The level with a fixed seed, weather and kite, and with pointers to its main controls. The world
// owns those objects, so the pointers hold only until the next load, after which SetUp fetches
// them again.
class FeelScene : public ::testing::Test {
protected:
    void SetUp() override {
        // Static flags left by an earlier test, such as a cut kite, would otherwise end this level
        // as soon as it starts.
        fresh_level::reset_level_flags();
        kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        t.spawn_point_count = 0;  // the controls alone
        // Seed and prefs are set before the load, so that the scene is built from them and each
        // run plays out alike.
        w.random().seed(7);
        w.prefs().set_int(keys::SelectedWeather, 1);
        w.prefs().set_int(keys::SELECTED_KITE, 1);
        register_scenes(w, t);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        fly = find_component<Kite_Fly>(w, n::kPlayerKite);
        slider = find_component<engine::Slider>(w, n::kSlider);
        khech = find_component<engine::Button>(w, n::kKhechButton);
        dhil = find_component<engine::Button>(w, n::kDhilButton);
        ASSERT_TRUE(fly && slider && khech && dhil);
    }
    // Leaves the static flags clear for whatever test runs next in this process.
    void TearDown() override { fresh_level::reset_level_flags(); }
    // One unit of distance_val is 20 metres, the scale the slider uses: a value of 30 is 600
    // metres of string.
    float metres() const { return fly->distance_val() * 20.0f; }

    World w;
    // Taken from the default tuning, which SetUp changes only in the spawn count, so these figures
    // match the loaded scene.
    const kite_fly::HudTuning hud = kite_fly::default_tuning().hud;
    const float speed = kite_fly::default_tuning().slider.key_metres_per_second;
    Kite_Fly* fly = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* khech = nullptr;
    engine::Button* dhil = nullptr;
};

// ---------------------------------------------------------------- Khech and Dhil held

TEST_F(FeelScene, HeldDhilLengthensTheStringAndTheKiteFollows) {
    w.run_seconds(6.0, kDt);  // out to the starting length
    const float start = slider->value();
    // The kite has to have settled on the slider's length first; otherwise the later check could
    // not tell following the button from flying out at the start.
    ASSERT_NEAR(metres(), start, 1.0f);
    dhil->press();
    w.run_seconds(1.0, kDt);
    // One second of holding adds one second's worth of metres; the two percent leaves room for a
    // frame more or less.
    EXPECT_NEAR(slider->value(), start + speed, speed * 0.02f);
    auto* img = dhil->game_object().get_component<engine::UiImage>();
    EXPECT_TRUE(same_color(img->color, hud.pressed_tint)) << "looks pressed while held";
    EXPECT_FLOAT_EQ(dhil->transform().local_scale().x, hud.pressed_scale);
    dhil->release();
    w.step(kDt);
    EXPECT_TRUE(same_color(img->color, engine::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(dhil->transform().local_scale().x, 1.0f);
    // Read after the release, so this is the length the player let go at, and the kite gets eight
    // seconds to reach it.
    const float held = slider->value();
    w.run_seconds(8.0, kDt);
    EXPECT_NEAR(metres(), held, 1.0f) << "the kite lets out to the new length and holds it";
}

TEST_F(FeelScene, KhechPressedFarBelowTheWantedLengthPullsInAtOnce) {
    w.run_seconds(2.0, kDt);
    slider->set_value(1500.0f);  // asked for long ago; the kite is still far short of it
    w.step(kDt);
    const float m = metres();
    // Makes sure of the gap the test is about: the slider asks for 1500 while the kite is still
    // under 1000.
    ASSERT_LT(m, 1000.0f);
    khech->press();
    w.step(kDt);
    // If the slider ran down from 1500 instead, the kite would go on flying out until the slider
    // had passed its length, and the button would seem dead.
    EXPECT_LE(slider->value(), m) << "the press starts from the kite";
    EXPECT_TRUE(fly->Kite_Forward) << "and the slider's rule pulls in";
    w.run_seconds(0.5, kDt);
    // The length itself must shrink, not just the flag change.
    EXPECT_LT(metres(), m);
    auto* img = khech->game_object().get_component<engine::UiImage>();
    EXPECT_TRUE(same_color(img->color, hud.pressed_tint));
    khech->release();
    w.step(kDt);
    EXPECT_TRUE(same_color(img->color, engine::Color{1, 1, 1, 1}));
}

TEST_F(FeelScene, BothHeldCancelOut) {
    w.run_seconds(6.0, kDt);
    khech->press();
    w.step(kDt);
    dhil->press();
    w.step(kDt);
    // Read only after a frame with both held, since Khech alone has already moved the slider by
    // then. From here the two pulls must add up to nothing.
    const float both = slider->value();
    w.run_seconds(1.0, kDt);
    EXPECT_FLOAT_EQ(slider->value(), both);
}

// ---------------------------------------------------------------- the camera

// Where the camera sees a world point: degrees right of and above the middle of the picture.
engine::Vec2 seen_at(const GameObject* cam, engine::Vec3 p) {
    // Undoing the camera's rotation turns the offset into the camera's own axes: x to the right, y
    // up and z forward.
    const engine::Vec3 c = glm::inverse(cam->transform().rotation()) * (p - cam->transform().position());
    // A point level with or behind the camera has no place in the picture. The huge angles make
    // the side and top limits fail instead of giving a mirrored, harmless-looking result.
    if (c.z <= 0.0f) return {1e9f, 1e9f};
    // Each axis is measured on its own against the depth, as the half angles of the view are: an
    // offset of 1 right and 1 forward is 45 degrees to the right.
    return {engine::rad_to_deg(std::atan(c.x / c.z)), engine::rad_to_deg(std::atan(c.y / c.z))};
}

// Minutes of seeded, restless play: the stick pushed every way, the string length changed at
// random, rivals about. On every frame the player's kite is inside the picture, clear of its
// edges, and the camera never looks down at the terrace floor.
TEST(CameraKeepsTheKite, InViewOverManySeededFrames) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        fresh_level::reset_level_flags();
        World w;
        w.random().seed(seed);
        // Seeds 1 to 4 give weathers 2, 3, 1 and 2, so each weather is flown at least once.
        w.prefs().set_int(keys::SelectedWeather, 1 + static_cast<int>(seed % 3));
        w.prefs().set_int(keys::SELECTED_KITE, 1);
        const kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        register_scenes(w, t);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        GameObject* cam = w.find(n::kCamera);
        GameObject* kite = w.find(n::kPlayerKite);
        auto* slider = find_component<engine::Slider>(w, n::kSlider);
        ASSERT_TRUE(cam && kite && slider);
        const float half_v = t.camera.field_of_view * 0.5f;
        // The aspect ratio scales the tangent, not the angle. With a half height of 30 degrees and
        // an aspect of 2, the tangent 0.577 becomes 1.155 and the half width about 49 degrees, not
        // 60.
        const float half_h = engine::rad_to_deg(std::atan(std::tan(engine::deg_to_rad(half_v)) * t.camera.aspect));
        // The player's moves have a generator of their own, so drawing them does not shift the
        // random numbers the scene uses.
        engine::Random moves;
        moves.seed(seed * 977);
        // Each extreme starts at the far end from its limit, so the first judged frame replaces
        // it. If no frame were judged, the top and bottom checks would pass on these values, which
        // is why the skipped frames are limited as well.
        float worst_side = 0, worst_top = -90, worst_bottom = 90, lowest_pitch = 90;
        int below_reach = 0;
        // 7200 frames are two minutes of play for each seed.
        for (int frame = 0; frame < 60 * 120; ++frame) {
            // A new stick position every 40 frames, two thirds of a second, in tenths of full
            // deflection.
            if (frame % 40 == 0) {
                const float h = static_cast<float>(moves.range_int(-10, 10)) / 10.0f;
                const float v = static_cast<float>(moves.range_int(-10, 10)) / 10.0f;
                w.input().set_axis("Horizontal", engine::AxisSource::Script, h);
                w.input().set_axis("Vertical", engine::AxisSource::Script, v);
            }
            // A new string length every five seconds, often before the kite has reached the last
            // one, so the camera meets long runs both out and in.
            if (frame % 300 == 0) slider->set_value(static_cast<float>(moves.range_int(125, 2000)));
            w.step(kDt);
            if (Kite_Fly::Cut_PlayerKite == 1) {
                fresh_level::reset_level_flags();  // fly on: the property is about a kite in the air
                continue;
            }
            // A kite flown down among the houses cannot be followed without looking at the
            // terrace floor; the camera keeps what lies above that.
            const engine::Vec3 d = kite->transform().position() - cam->transform().position();
            // The kite's height angle as seen from the camera, negative when it is below. atan2
            // with the level distance keeps it independent of the compass direction.
            const float pitch = engine::rad_to_deg(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
            // The lowest aim still shows half the view below it, less the margin. With a lowest
            // pitch of 0, a half height of 30 and a margin of 10, kites lower than -20 degrees are
            // counted as out of reach and not judged.
            if (pitch < t.camera.lowest_pitch - (half_v - t.camera.bottom_margin)) {
                ++below_reach;
                continue;
            }
            const engine::Vec2 at = seen_at(cam, kite->transform().position());
            worst_side = std::max(worst_side, std::fabs(at.x));
            worst_top = std::max(worst_top, at.y);
            worst_bottom = std::min(worst_bottom, at.y);
            // The aim's x is its pitch, with smaller values looking further down.
            lowest_pitch = std::min(lowest_pitch, cam->get_component<kite_fly::CameraFollow>()->aim().x);
        }
        EXPECT_LT(worst_side, half_h - 5.0f) << "seed " << seed;
        EXPECT_LT(worst_top, half_v - 5.0f) << "seed " << seed;
        // The bottom margin is wider than the other three because the buttons cover that part of
        // the picture.
        EXPECT_GT(worst_bottom, -half_v + 15.0f) << "seed " << seed << ": above the controls";
        EXPECT_GE(lowest_pitch, t.camera.lowest_pitch) << "seed " << seed;
        // 3600 is half of all frames. Without this limit a kite that spent its time among the
        // houses would pass with hardly anything checked.
        EXPECT_LT(below_reach, 60 * 60) << "seed " << seed << ": most frames are judged";
        // The width of the seed's type has no fixed printf letter across platforms, hence the cast
        // to match %llu.
        std::printf("seed %llu: %d frames of %d with the kite down among the houses\n",
                    static_cast<unsigned long long>(seed), below_reach, 60 * 120);
    }
}

TEST_F(FeelScene, CameraDoesNotFollowACutKiteDownToTheFloor) {
    GameObject* cam = w.find(n::kCamera);
    w.run_seconds(5.0, kDt);
    const engine::Vec2 before = cam->get_component<kite_fly::CameraFollow>()->aim();
    // The cut comes a frame before the game over, the order in which a real fight would bring
    // them.
    Kite_Fly::Cut_PlayerKite = 1;
    w.step(kDt);
    PlayArea::IS_Comp_Fail = true;
    w.run_seconds(10.0, kDt);
    const engine::Vec2 after = cam->get_component<kite_fly::CameraFollow>()->aim();
    // Ten seconds are time for the kite to fall, so a camera still following would have tilted by
    // far more than one degree.
    EXPECT_NEAR(after.x, before.x, 1.0f);
    EXPECT_NEAR(after.y, before.y, 1.0f);
}

// ---------------------------------------------------------------- a cut kite

// Cut at several string lengths, the kite falls on to a terrace and lies there; the read-out
// stays a few digits long however long the game-over screen stays up.
TEST_F(FeelScene, CutKiteFallsOnToTheRooftopsAndRestsThere) {
    // Built from the same blocks as the scene's city, so the expected resting height can be worked
    // out for wherever the kite comes down.
    const kite_fly::Rooftops roofs(kite_fly::all_blocks(kite_fly::default_tuning()));
    const float lift = kite_fly::default_tuning().city.fallen_kite_lift;
    for (float length : {150.0f, 600.0f, 1900.0f}) {
        // Loads the level anew for each length. This clears the cut and game-over flags from the
        // round before and fetches the pointers again, since the old objects belong to the earlier
        // load.
        SetUp();
        slider->set_value(length);
        // Time enough to fly out even to 1900 metres; the check that follows makes sure the fall
        // starts from the wanted length.
        w.run_seconds(25.0, kDt);
        ASSERT_NEAR(metres(), length, 2.0f);
        Kite_Fly::Cut_PlayerKite = 1;
        w.step(kDt);
        // The level controller sees the game over at once; in the longest case only after a
        // while, with the kite script still drifting it back all along.
        if (length < 1000.0f) PlayArea::IS_Comp_Fail = true;
        w.run_seconds(30.0, kDt);
        PlayArea::IS_Comp_Fail = true;
        GameObject* kite = w.find(n::kPlayerKite);
        const engine::Vec3 p = kite->transform().position();
        // The point below the kite is looked up after the landing, because the drift of the fall
        // decides which block it meets.
        EXPECT_NEAR(p.y, roofs.height_at(p.x, p.z) + lift, 1e-3f) << length;
        EXPECT_TRUE(kite->get_component<kite_fly::RoofRest>()->resting()) << length;
        w.run_seconds(60.0, kDt);
        const engine::Vec3 later = kite->transform().position();
        EXPECT_NEAR(glm::length(later - p), 0.0f, 1e-4f) << length << ": it stays where it landed";
        auto* text = find_component<engine::Text>(w, n::kDistanceText);
        // The number stands before the first markup tag. If there is no tag, find returns npos and
        // substr keeps the whole text.
        const std::string number = text->text.substr(0, text->text.find('<'));
        EXPECT_LE(number.size(), 4u) << length << ": " << text->text;
    }
}

TEST(Rooftops, TheHighestTerraceUnderAPointAndTheLowestBetweenBlocks) {
    // The low block covers -5 to 5 both ways, and the high one 2 to 6 in x and -2 to 2 in z, so
    // they overlap.
    kite_fly::BuildingSpec low, high;
    low.center_xz = {0, 0};
    low.footprint = {10, 10};
    low.roof_y = -6;
    high.center_xz = {4, 0};
    high.footprint = {4, 4};
    high.roof_y = -2;
    const kite_fly::Rooftops roofs({low, high});
    struct Case {
        float x, z, y;
    };
    // Under both blocks the higher roof at -2 counts, and the corner at 6, 2 still belongs to the
    // high block. The smallest float step past an edge is outside, and a point over no block gets
    // the lowest roof, -6.
    const Case cases[] = {
        {0, 0, -6},
        {4, 0, -2},
        {6, 2, -2},
        {std::nextafter(6.0f, 9.0f), 0, -6},
        {5, std::nextafter(-5.0f, -9.0f), -6},
        {40, 40, -6},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(roofs.height_at(c.x, c.z), c.y) << c.x << ", " << c.z;
}

// A rival flies without a body until a fight cuts it and gives it one: the script, having
// found none for many frames, still finds the late one, and the kite comes down on the roof.
TEST(RoofRest, ABodyGivenAfterManyFramesStillBringsTheKiteDownOnTheRoof) {
    World w;
    kite_fly::BuildingSpec block;
    block.center_xz = {0, 0};
    block.footprint = {10, 10};
    block.roof_y = 5;
    GameObject* kite = w.create("rival");
    kite->transform().set_position({0, 2, 0});  // under the roof: only a falling kite is stopped
    auto* rest = kite->add_component<kite_fly::RoofRest>();
    rest->roofs = std::make_shared<const kite_fly::Rooftops>(std::vector<kite_fly::BuildingSpec>{block});
    rest->lift = 0.5f;
    // Two seconds without a body: the script must neither move the kite up to the roof nor give up
    // looking for a body.
    w.run_seconds(2.0, kDt);
    EXPECT_FALSE(rest->resting());
    EXPECT_FLOAT_EQ(kite->transform().position().y, 2.0f);

    // Raised above the roof before the body is added, so that the fall crosses the roof from
    // above.
    kite->transform().set_position({0, 40, 0});
    auto* body = kite->add_component<engine::Rigidbody>();
    body->use_gravity = true;
    w.run_seconds(10.0, kDt);
    EXPECT_TRUE(rest->resting());
    // The roof at 5 plus the lift of 0.5.
    EXPECT_NEAR(kite->transform().position().y, 5.5f, 1e-4f);
    // A kinematic body is no longer moved by gravity, so the kite stays where it was stopped.
    EXPECT_TRUE(body->is_kinematic);
}

// ---------------------------------------------------------------- the tap button

TEST_F(FeelScene, TapButtonIsDimAndStillBetweenFightsAndLightsUpWhenOneStarts) {
    auto* tap_img = find_component<engine::UiImage>(w, n::kTapButton);
    auto* pulse = find_component<Scale_Animation>(w, n::kTapButton);
    auto* cue = find_component<engine::AudioSource>(w, n::kTapButton);
    GameObject* tap = w.find(n::kTapButton);
    ASSERT_TRUE(tap_img && pulse && cue);
    // Looked up anew at each call, since the answer changes as fights start and end.
    auto bar_shown = [&] { return w.find(n::kTapFillBar) != nullptr; };

    w.run_seconds(1.0, kDt);
    EXPECT_TRUE(same_color(tap_img->color, hud.tap_dim));
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f);
    EXPECT_FALSE(bar_shown());
    EXPECT_FALSE(cue->is_playing());

    // The second round shows that the end of a fight puts everything back, so that the next one
    // lights up and sounds again.
    for (int fight = 0; fight < 2; ++fight) {
        // The tests set the static value that marks a fight, 1 for on and 0 for off, so no rival
        // has to be flown up to the player.
        Kite_Fly::Kite_Patch = 1.0f;
        w.step(kDt);
        EXPECT_TRUE(same_color(tap_img->color, engine::Color{1, 1, 1, 1})) << fight;
        EXPECT_TRUE(bar_shown()) << fight;
        EXPECT_TRUE(cue->is_playing()) << "a cue sounds at the start of fight " << fight;
        // The pulse needs a few frames to move the scale away from 1.
        w.run_seconds(0.3, kDt);
        EXPECT_TRUE(pulse->enabled());
        EXPECT_NE(tap->transform().local_scale().x, 1.0f) << "it pulses during the fight";

        Kite_Fly::Kite_Patch = 0.0f;
        w.step(kDt);
        EXPECT_TRUE(same_color(tap_img->color, hud.tap_dim)) << fight;
        EXPECT_FALSE(bar_shown()) << fight;
        // The scale must be put back in the very frame the fight ends; just stopping the animation
        // would leave the button at whatever size it had reached.
        EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f) << "still again";
        w.run_seconds(1.0, kDt);
        EXPECT_FALSE(cue->is_playing());
        EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f);
    }
}

// ---------------------------------------------------------------- back key and focus

// A level's pause button and its menu with the resume button, as the level controller
// builds them: pausing stops the clock and shows the menu.
struct PauseRig {
    World w;
    GameObject* menu = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    int pauses = 0, resumes = 0;

    // Both handlers capture this, so the rig must stay where it was built: a copy would still
    // count and pause in the first one.
    PauseRig() {
        w.begin_build();
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<engine::Canvas>();
        canvas->add_component<kite_fly::BackKeyPause>();
        GameObject* p = w.create("BT_Pause", canvas);
        pause = p->add_component<engine::Button>();
        menu = w.create("Pause_Can", canvas);
        GameObject* r = w.create("BT_Resume", menu);
        resume = r->add_component<engine::Button>();
        pause->on_click.push_back([this] {
            ++pauses;
            w.set_time_scale(0.0f);
            menu->set_active(true);
        });
        resume->on_click.push_back([this] {
            ++resumes;
            w.set_time_scale(1.0f);
            menu->set_active(false);
        });
        // Hidden before the build ends, so the level begins with the resume button out of reach,
        // as in play.
        menu->set_active(false);
        w.end_build();
        w.step(kDt);
    }
    // Both signs are needed: a menu over a running clock, or a stopped clock without a menu, is
    // not a pause.
    bool paused() const { return menu->active_self() && w.time_scale() == 0.0f; }
    // Down and up each get a frame of their own, so the press is seen as a change and the next
    // call can be a new press. Frames still run while the time scale is 0.
    void key(engine::Key k) {
        w.input().key_event(k, true);
        w.step(kDt);
        w.input().key_event(k, false);
        w.step(kDt);
    }
};

}  // namespace

TEST(BackKeyPause, EscapeAndTheBackKeyPauseAndResume) {
    for (engine::Key k : {engine::Key::Escape, engine::Key::Back}) {
        PauseRig r;
        r.key(k);
        EXPECT_TRUE(r.paused());
        // A pause that undid itself, or a key that repeated, would show within these frames.
        r.w.run_frames(30);
        EXPECT_TRUE(r.paused()) << "stays paused until asked";
        r.key(k);
        EXPECT_FALSE(r.paused());
        EXPECT_EQ(r.w.time_scale(), 1.0f);
        // One press of each button for two key strokes: the release of a key must not count as
        // another.
        EXPECT_EQ(r.pauses, 1);
        EXPECT_EQ(r.resumes, 1);
    }
}

TEST(BackKeyPause, LosingTheWindowPausesAndComingBackDoesNotResume) {
    struct Case {
        const char* what;
        // Plain function pointers are enough, since the lambdas in the table capture nothing.
        void (*leave)(World&);
        void (*come_back)(World&);
    };
    const Case cases[] = {
        {"focus", [](World& w) { w.send_application_focus(false); }, [](World& w) { w.send_application_focus(true); }},
        {"minimised", [](World& w) { w.send_application_pause(true); },
         [](World& w) { w.send_application_pause(false); }},
        {"both",
         [](World& w) {
             // Both notices arrive with no frame between them, and still the pause button may be
             // pressed only once.
             w.send_application_pause(true);
             w.send_application_focus(false);
         },
         [](World& w) {
             w.send_application_focus(true);
             w.send_application_pause(false);
         }},
    };
    for (const Case& c : cases) {
        PauseRig r;
        c.leave(r.w);
        r.w.step(kDt);
        EXPECT_TRUE(r.paused()) << c.what;
        c.come_back(r.w);
        r.w.step(kDt);
        EXPECT_TRUE(r.paused()) << c.what << ": the player resumes by hand";
        EXPECT_EQ(r.pauses, 1) << c.what << ": pressed once";
        EXPECT_EQ(r.resumes, 0) << c.what;
    }
}

TEST(BackKeyPause, NothingHappensWithoutAPauseButtonOnScreenOrAfterTheLevelsEnd) {
    for (bool ended : {false, true}) {
        fresh_level::reset_level_flags();
        PauseRig r;
        // Either the level is over with the pause button still there, or the level runs on with
        // the button hidden. Each alone must be enough to block the pause.
        if (ended) PlayArea::IS_Comp_Fail = true;  // an end screen is up; an ad over it takes the focus
        else r.pause->game_object().set_active(false);
        // All three causes of a pause are tried in turn, the key, the lost focus and the
        // minimising.
        r.key(engine::Key::Escape);
        r.w.send_application_focus(false);
        r.w.send_application_pause(true);
        r.w.step(kDt);
        EXPECT_FALSE(r.paused()) << ended;
        EXPECT_EQ(r.pauses, 0) << ended;
    }
    // The game-over flag of the last round is static and would otherwise reach the next test.
    fresh_level::reset_level_flags();
}

// In the level itself: Escape presses the level's pause button and then its resume button;
// losing the window pauses, and the level stays paused until the player resumes.
TEST_F(FeelScene, EscapeAndALostWindowPauseTheLevel) {
    w.run_seconds(2.0, kDt);
    auto key = [&](engine::Key k) {
        w.input().key_event(k, true);
        w.step(kDt);
        w.input().key_event(k, false);
        w.step(kDt);
    };
    ASSERT_FALSE(w.find(n::kPauseCanvas));
    key(engine::Key::Escape);
    EXPECT_TRUE(w.find(n::kPauseCanvas)) << "the pause menu is up";
    EXPECT_EQ(w.time_scale(), 0.0f);
    // Compared exactly and not within a tolerance: with the clock at 0 nothing may add even a tiny
    // movement.
    const engine::Vec3 kite_at = fly->transform().position();
    w.run_seconds(1.0, kDt);
    EXPECT_EQ(fly->transform().position(), kite_at) << "the flight is frozen";
    key(engine::Key::Escape);
    EXPECT_FALSE(w.find(n::kPauseCanvas));
    EXPECT_EQ(w.time_scale(), 1.0f);

    w.send_application_focus(false);
    w.step(kDt);
    EXPECT_TRUE(w.find(n::kPauseCanvas));
    EXPECT_EQ(w.time_scale(), 0.0f);
    w.send_application_focus(true);
    w.run_seconds(0.5, kDt);
    EXPECT_TRUE(w.find(n::kPauseCanvas)) << "coming back does not resume by itself";
    find_component<engine::Button>(w, n::kResumeButton)->press();
    // Press and release make up one tap on the resume button, and the step lets the level act on
    // it before the clock is read.
    find_component<engine::Button>(w, n::kResumeButton)->release(true);
    w.step(kDt);
    EXPECT_EQ(w.time_scale(), 1.0f);

    // The level runs again at this point, so minimising has to bring up the menu by itself.
    w.send_application_pause(true);  // minimised
    w.step(kDt);
    EXPECT_TRUE(w.find(n::kPauseCanvas));
}

// The player's kite and string are the easiest things to find: drawn over the rivals', the
// kite in its full colours under the dim night light, the string over a band of its own that
// goes with it when the kite is cut.
TEST(PlayersKiteStandsOut, OverTheRivalsInFullColourWithABandUnderTheString) {
    for (int weather : {1, 3}) {
        fresh_level::reset_level_flags();
        World w;
        w.random().seed(11);
        w.prefs().set_int(keys::SelectedWeather, weather);
        w.prefs().set_int(keys::SELECTED_KITE, 1);
        const kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        register_scenes(w, t);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        w.run_seconds(1.0, kDt);

        auto* kite = find_component<engine::MeshRenderer>(w, n::kPlayerKite);
        ASSERT_TRUE(kite);
        int rivals = 0;
        for (auto& o : w.objects()) {
            // The list can still hold objects that are no longer alive, so these are passed over
            // before the name is compared.
            if (!o->is_alive() || o->name() != n::kRivalKite) continue;
            ++rivals;
            EXPECT_LT(o->get_component<engine::MeshRenderer>()->sorting_order, kite->sorting_order);
        }
        // Without a rival the loop above would have compared nothing and passed.
        EXPECT_GT(rivals, 0);
        const engine::Color tint = kite->shared_materials()[0]->color();
        const engine::Color light = w.render_settings().ambient_light;
        // The light multiplies the material's colour, so full colour needs the reciprocal as tint:
        // under a light of 0.5 the tint is 2.
        EXPECT_NEAR(tint.r * light.r, 1.0f, 1e-4f) << "weather " << weather;
        EXPECT_NEAR(tint.b * light.b, 1.0f, 1e-4f) << "weather " << weather;

        auto* string = find_component<engine::LineRenderer>(w, n::kPlayerLine);
        auto* band = find_component<engine::LineRenderer>(w, n::kPlayerLineHalo);
        ASSERT_TRUE(string && band);
        // The band follows the string point for point; it shows at the edges only because it is
        // wider and drawn first.
        EXPECT_EQ(band->positions, string->positions);
        EXPECT_GT(band->start_width, string->start_width);
        EXPECT_LT(band->sorting_order, string->sorting_order) << "under the string";
        // Weathers count from 1 and the colours from 0, so weather 3 takes entry 2.
        EXPECT_EQ(band->start_color, t.player.halo_colors[static_cast<std::size_t>(weather - 1)]);
        Kite_Fly::Cut_PlayerKite = 1;
        w.run_frames(3, kDt);
        EXPECT_FALSE(string->enabled());
        EXPECT_FALSE(band->enabled()) << "it goes with the string";
    }
    // This test has no fixture to clean up after it, and the last round left the cut flag set.
    fresh_level::reset_level_flags();
}
