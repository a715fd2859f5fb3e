// The gameplay scene as built in code: its wiring, its controls, and minutes of play in which
// strings really cross, fights start from contacts and both kinds of cut happen.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "art/ui_skin.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render_pass.h"
#include "game/flight/ai_kite.h"
#include "game/flight/ai_spawing.h"
#include "game/flight/detect_patch.h"
#include "game/flight/drow_line.h"
#include "game/flight/kite_fly.h"
#include "game/flight/look_kite.h"
#include "game/flight/manage_charcter_anim.h"
#include "game/flight/manage_color.h"
#include "game/flight/texture_change.h"
#include "game/level/playarea.h"
#include "game/shell/dialog_auto_close.h"
#include "game/shell/scale_animation.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/camera_follow.h"
#include "scenes/kite_fly/kite_fly_scene.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"
#include "scenes/registry.h"
#include "support/fresh_level.h"

namespace {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::World;
using kite_fly::KiteFlyTuning;

// Passed to step, run_frames and run_seconds, so frame counts turn into time the same way on each
// run: 60 steps are one second, and a run of 6.0 seconds is about 360 steps.
constexpr double kDt = 1.0 / 60.0;
// The default seed of load(). The same seed gives the same random draws, which is what lets a long
// run assert how many fights and cuts it saw. Another value, or a new draw early in the stream,
// changes those counts.
constexpr std::uint64_t kSeed = 20260114;
constexpr std::uint64_t kSpawnSlotSeed = 1;

using fresh_level::reset_level_flags;

// Null stands for a missing object, a hidden one (find() skips those) and an object without the
// component alike. A test that reads through the result has to check it first.
template <class T>
T* find_component(World& w, const std::string& name) {
    GameObject* o = w.find(name);
    return o ? o->get_component<T>() : nullptr;
}

// Unlike find(), this does not look at the active flag, so hidden objects are returned as well,
// and several objects may share the name. The pointers are borrowed from the world and must not be
// kept across a load.
std::vector<GameObject*> all_named(World& w, const std::string& name) {
    std::vector<GameObject*> out;
    for (auto& o : w.objects())
        if (o->is_alive() && o->name() == name) out.push_back(o.get());
    return out;
}

// The scene's objects that the tests drive, found again after every load.
struct Rig {
    GameObject* camera = nullptr;
    GameObject* kite = nullptr;
    GameObject* anchor = nullptr;
    Kite_Fly* fly = nullptr;
    Detect_Patch* patch = nullptr;
    engine::Slider* slider = nullptr;
    engine::VirtualJoystick* stick = nullptr;
    engine::Button* tap = nullptr;
    engine::Button* khech = nullptr;
    engine::Button* dhil = nullptr;

    // Each lookup tolerates a missing object by leaving null, so building a Rig never crashes;
    // complete() then tells whether the scene was whole. The pointers belong to the loaded scene,
    // so a new load needs a new Rig.
    explicit Rig(World& w) {
        camera = w.find(n::kCamera);
        kite = w.find(n::kPlayerKite);
        anchor = w.find(n::kPlayerAnchor);
        fly = kite ? kite->get_component<Kite_Fly>() : nullptr;
        patch = anchor ? anchor->get_component<Detect_Patch>() : nullptr;
        slider = find_component<engine::Slider>(w, n::kSlider);
        stick = find_component<engine::VirtualJoystick>(w, n::kJoystick);
        tap = find_component<engine::Button>(w, n::kTapButton);
        khech = find_component<engine::Button>(w, n::kKhechButton);
        dhil = find_component<engine::Button>(w, n::kDhilButton);
    }
    bool complete() const {
        return camera && kite && anchor && fly && patch && slider && stick && tap && khech && dhil;
    }
};

// Pointer input as a finger gives it: positions in the 1280x720 layout.
Vec2 rect_center(const engine::Selectable* s) {
    return s->game_object().get_component<engine::RectTransform>()->rect().center();
}

Vec2 slider_point(const engine::Slider* s, float value) {
    const engine::Rect r = s->game_object().get_component<engine::RectTransform>()->rect();
    // A linear map along the track: the minimum lands on the left edge and the maximum on the
    // right. With a range of 200 to 1000, a value of 600 gives t = 0.5, the middle. The two limits
    // must differ, and a value outside them gives a point beside the slider.
    const float t = (value - s->min_value) / (s->max_value - s->min_value);
    return {r.x + t * r.w, r.y + r.h * 0.5f};
}

// The id stands for one finger. Down and Up of a touch must carry the same id, and two touches
// held at once need different ones: the slider uses 8 here, the stick 5 or 7.
void pointer(World& w, engine::PointerPhase phase, int id, Vec2 at) { w.input().pointer_event({phase, id, at}); }

// Drags the slider to a wanted length over two frames, as a thumb would.
void set_slider_by_touch(World& w, const engine::Slider* s, float value) {
    // The point is worked out once and used for both events, so lifting the finger does not drag
    // the value away. The call moves the world on by two frames, and the value reached is close to
    // the wanted one rather than exact, since it comes from a position on the screen.
    const Vec2 p = slider_point(s, value);
    pointer(w, engine::PointerPhase::Down, 8, p);
    w.step(kDt);
    pointer(w, engine::PointerPhase::Up, 8, p);
    w.step(kDt);
}

// Position of a world point in the camera's frame (x right, y up, z ahead).
Vec3 in_camera(const GameObject* cam, Vec3 p) {
    // Takes the offset from the camera and undoes the camera's rotation. A point straight ahead at
    // distance 12 comes out as (0, 0, 12) whichever way the camera faces.
    return glm::inverse(cam->transform().rotation()) * (p - cam->transform().position());
}

bool in_view(const GameObject* cam, float vertical_fov, Vec3 p) {
    const Vec3 c = in_camera(cam, p);
    // A point behind the camera would pass the ratio test below with its signs flipped, and one
    // level with the camera would divide by zero, so both are turned away first.
    if (c.z <= 0.0f) return false;
    // The tangent of half the angle is how far the view reaches up per unit of depth; the canvas's
    // shape widens it sideways. For 60 degrees and a 16:9 canvas tv is about 0.577 and th about
    // 1.026, so at depth 10 a point is in view up to 5.77 above the axis and 10.26 to the side.
    const float tv = std::tan(engine::deg_to_rad(vertical_fov * 0.5f));
    const float th = tv * engine::kCanvasWidth / engine::kCanvasHeight;
    return std::fabs(c.x / c.z) < th && std::fabs(c.y / c.z) < tv;
}

// Closest points of two segments, as fractions along each; returns the gap between them.
float segment_gap(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2, float& s, float& t) {
    // Finds the s and t that bring the two lines closest. Take (0,0,0)-(10,0,0) and
    // (5,-1,1)-(5,3,1): a = 100, e = 16, f = 4, c = -50, b = 0, den = 1600. That gives s = 800 /
    // 1600 = 0.5 and t = 4 / 16 = 0.25, the points (5,0,0) and (5,0,1), and a gap of 1.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    const float c = glm::dot(d1, r), b = glm::dot(d1, d2), den = a * e - b * b;
    // den falls to zero when the segments are parallel. No single closest pair exists then, so the
    // start of the first segment is taken and t is solved for it.
    s = den > 1e-9f ? std::clamp((b * f - c * e) / den, 0.0f, 1.0f) : 0.0f;
    // Both segments need some length: e divides here, and a divides below when t is pinned to an
    // end.
    t = (b * s + f) / e;
    // Past either end of the second segment, t is pinned to that end and s is solved again for it.
    // With the second segment at (5,1,1)-(5,3,1), t comes out as -0.5 and becomes 0, s is 50 / 100
    // = 0.5, and the gap is the square root of 2. Keeping the old s could miss the nearest point
    // when the lines are not at right angles.
    if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
    } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
    }
    return glm::length((p1 + d1 * s) - (p2 + d2 * t));
}

// One entry into the player's string. The starting values mean "not measured": the huge gap fails
// any nearness check, and -1 lies outside the 0 to 1 range of a real fraction, so an entry without
// a known rival kite cannot pass for a meeting in the air.
struct Contact {
    bool rival_string = false;
    float gap = 1e9f;         // between the two strings' centre lines
    float along_player = -1;  // 0 at the player's hand, 1 at the kite
    float along_rival = -1;
    float height = 0;  // world y of the meeting point
};

// Sits on the player's string anchor and notes every collider that enters the string, with
// where the two strings meet. The notes outlive the scene.
class ContactProbe : public engine::Behaviour {
public:
    // Borrowed from the test. The vector has to stay alive as long as the world is being stepped
    // with this probe in it; with null the entries are simply dropped.
    std::vector<Contact>* contacts = nullptr;

    void on_trigger_enter(engine::Collider& other) override {
        Contact c;
        GameObject& o = other.game_object();
        // The tag and the Look_Kite sit on the rival's anchor, the object that carries its string
        // collider. The rival's kite is reached from there through Look_Obj, which gives the far
        // end of its string.
        c.rival_string = o.compare_tag(n::kRivalTag);
        auto* look = o.get_component<Look_Kite>();
        const GameObject* kite = w_kite.get();
        // Without both kites there is no second end to measure to. The entry is still added below
        // with its starting values, so the number of entries can be compared with the game's own
        // log lines.
        if (look && look->Look_Obj.get() && kite) {
            const Vec3 a = transform().position(), k = kite->transform().position();
            const Vec3 b = o.transform().position(), r = look->Look_Obj.get()->transform().position();
            c.gap = segment_gap(a, k, b, r, c.along_player, c.along_rival);
            // Walks the found fraction up the player's string from the anchor. With the hand at y
            // = 5, the kite at y = 25 and a fraction of 0.4, the strings meet at y = 13.
            c.height = (a + (k - a) * c.along_player).y;
        }
        if (contacts) contacts->push_back(c);
    }
    engine::Ref<GameObject> w_kite;
};

void attach_probe(const Rig& rig, std::vector<Contact>& out) {
    // The probe goes on the anchor because the player's string collider is there. It disappears
    // with the scene, so it must be attached again after a reload; giving it the same vector
    // carries on the same list.
    auto* probe = rig.anchor->add_component<ContactProbe>();
    probe->w_kite = rig.kite;
    probe->contacts = &out;
}

class KiteFlyScene : public ::testing::Test {
protected:
    // The fight and cut flags are static members of the game classes, not part of the world, so a
    // new world alone would start with whatever the last test left behind. Clearing them on both
    // sides also protects tests outside this fixture.
    void SetUp() override { reset_level_flags(); }
    void TearDown() override { reset_level_flags(); }

    // Builds the scene from `t` with a seeded world and the first-run settings.
    void load(const KiteFlyTuning& t, int weather = 1, int selected_kite = 1, std::uint64_t seed = kSeed) {
        // Seed and settings go in before the load because building the scene already uses them:
        // the weather test reads the sky without stepping a single frame.
        w.random().seed(seed);
        w.prefs().set_int(keys::SelectedWeather, weather);
        w.prefs().set_int(keys::SELECTED_KITE, selected_kite);
        w.prefs().set_int(keys::GAME_VIBRATION, 1);
        register_scenes(w, t);
        // A fatal assertion leaves only this helper, not the test that called it. The failure is
        // recorded, but the lines after load() still run.
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
    }
    // The scene with no rivals, for the controls alone.
    void load_without_rivals() {
        KiteFlyTuning t = kite_fly::default_tuning();
        // No spawn points means no rival strings, so nothing can start a fight or cut the kite
        // while a test works the controls, and a test may set Kite_Patch by hand.
        t.spawn_point_count = 0;
        load(t);
    }

    World w;
    const KiteFlyTuning tuning = kite_fly::default_tuning();
};

// ---------------------------------------------------------------- registration

TEST(KiteFlySceneRegistry, RegistersTheGameplaySceneAtBuildNumberTwo) {
    // This test does not use the fixture, so it clears the shared flags itself, before and after.
    reset_level_flags();
    World w;
    register_scenes(w);
    EXPECT_TRUE(w.has_scene("Kite_Fly"));
    EXPECT_TRUE(w.has_scene("Loading"));
    // Goes by build number where the fixture loads by name. The scene is looked at only after a
    // step, unlike with load_scene_now, whose result the other tests read at once.
    w.load_scene(2);
    w.step(kDt);
    EXPECT_EQ(w.scene_name(), "Kite_Fly");
    EXPECT_EQ(w.scene_build_index(), 2);
    EXPECT_NE(w.find(n::kPlayerKite), nullptr);
    reset_level_flags();
}

// ---------------------------------------------------------------- wiring

TEST_F(KiteFlyScene, EveryNamedObjectExists) {
    load(tuning);
    for (const char* name : {n::kCamera, n::kPlayerKite, n::kPlayerAnchor, n::kPlayerLine, n::kCanvas, n::kKhechButton,
                             n::kDhilButton, n::kSlider, n::kJoystick, n::kJoystickIndicator, n::kDistanceText,
                             n::kTapButton, n::kTapFillBar, n::kLevelController, n::kCrowd, n::kNetCheck})
        EXPECT_NE(w.find(name), nullptr) << name;
    for (int i = 0; i < tuning.spawn_point_count; ++i)
        EXPECT_NE(w.find(n::kSpawnPointPrefix + std::to_string(i)), nullptr) << i;
    // Names are numbered from 0, so with a count of N the last is N - 1 and the name ending in N
    // must not exist. This catches one spawn point too many, which the loop above would not
    // notice.
    EXPECT_EQ(w.find(n::kSpawnPointPrefix + std::to_string(tuning.spawn_point_count)), nullptr);
    // Hidden until needed: find() skips inactive objects.
    EXPECT_EQ(w.find(n::kCoinPopup), nullptr);
    EXPECT_EQ(w.find(n::kNoNetCanvas), nullptr);
}

TEST_F(KiteFlyScene, PlayerKiteScriptPointsAtTheSceneObjects) {
    load(tuning);
    Rig rig(w);
    // Fatal, because the lines below read through the Rig's pointers without further checks.
    ASSERT_TRUE(rig.complete());
    Kite_Fly& fly = *rig.fly;
    EXPECT_EQ(fly.Cam.get(), rig.camera);
    EXPECT_NE(rig.camera->get_component<engine::Camera>(), nullptr);
    EXPECT_EQ(fly.StartPOS.get(), rig.anchor);
    EXPECT_EQ(fly.Joystic_Rotation.get(), w.find(n::kJoystickIndicator));
    // The arrow the script refers to and the one the stick refers to must be the same object, or
    // one of them would act on an arrow the player does not see turning.
    EXPECT_EQ(fly.Joystic_Rotation.get(), rig.stick->direction_indicator.get());
    EXPECT_EQ(fly.Distance_TXT.get(), find_component<engine::Text>(w, n::kDistanceText));
    EXPECT_EQ(fly.KiteFly_Slider.get(), rig.slider);
    EXPECT_EQ(fly.Kite_LINE.get(), find_component<engine::LineRenderer>(w, n::kPlayerLine));
    // The stick and the script have to agree on these axis names; with different ones a push of
    // the stick would not reach the kite.
    EXPECT_EQ(fly.moveHorzAxis, rig.stick->horizontal_axis);
    EXPECT_EQ(fly.moveVertAxis, rig.stick->vertical_axis);

    auto* body = rig.kite->get_component<engine::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FALSE(body->use_gravity);
    EXPECT_FALSE(body->is_kinematic);
    EXPECT_EQ(body->velocity, Vec3(0));

    auto* design = rig.kite->get_component<Texture_Change>();
    ASSERT_NE(design, nullptr);
    EXPECT_TRUE(design->PlayerKite);
    EXPECT_EQ(design->Kite_Mat.size(), 96u);
    auto* renderer = rig.kite->get_component<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    // The design and the ribbon tail, a submesh each.
    EXPECT_EQ(renderer->shared_materials().size(), 2u);
    EXPECT_EQ(renderer->mesh->submeshes.size(), 2u);

    auto* box = rig.anchor->get_component<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->is_trigger);
    auto* look = rig.anchor->get_component<Look_Kite>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->Look_Obj.get(), rig.kite);

    Detect_Patch& patch = *rig.patch;
    EXPECT_EQ(patch.Patch_FillBar.get(), find_component<engine::UiImage>(w, n::kTapFillBar));
    ASSERT_NE(patch.Patch_FillBar.get(), nullptr);
    EXPECT_EQ(patch.Patch_FillBar.get()->fill_method, engine::FillMethod::Horizontal);
    EXPECT_EQ(patch.Patch_BT.get(), find_component<Scale_Animation>(w, n::kTapButton));
    // Needed for the loop further down as well, which would pass without checking anything if the
    // list were empty.
    EXPECT_FALSE(patch.All_Cut_Sound.empty());
    EXPECT_NE(patch.KaipoChe, nullptr);
    EXPECT_NE(patch.PlayerCut_Audio, nullptr);
    for (const auto& clip : patch.All_Cut_Sound) EXPECT_GT(clip->length(), 0.2);

    EXPECT_TRUE(rig.tap->has_hotkey);
    EXPECT_EQ(rig.tap->hotkey, engine::Key::Space);
    EXPECT_FLOAT_EQ(rig.slider->min_value, tuning.slider.min_metres);
    EXPECT_FLOAT_EQ(rig.slider->max_value, tuning.slider.max_metres);
    EXPECT_FLOAT_EQ(rig.slider->value(), tuning.slider.start_metres);
    EXPECT_NE(rig.slider->fill_rect.get(), nullptr);
    EXPECT_NE(rig.slider->handle_rect.get(), nullptr);

    auto* area = find_component<PlayArea>(w, n::kLevelController);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(PlayArea::instance.get(), area);
    // The pop-up starts hidden and find() would miss it, so it is reached through the reference
    // that the level controller holds.
    ASSERT_NE(area->Money_GET_Animation_TXT.get(), nullptr);
    EXPECT_EQ(area->Money_GET_Animation_TXT.get()->game_object().name(), n::kCoinPopup);
    EXPECT_NE(area->Money_GET_Animation_TXT.get()->game_object().get_component<Dialog_Auto_Close>(), nullptr);
}

TEST_F(KiteFlyScene, FirstFrameShowsTheSelectedKiteAtItsStartAndDrawsTheString) {
    load(tuning, 1, 7);
    Rig rig(w);
    w.step(kDt);
    auto* renderer = rig.kite->get_component<engine::MeshRenderer>();
    // The stored number counts from 1 and the material list from 0, so kite 7 wears entry 6.
    EXPECT_EQ(renderer->shared_materials().front(), kite_fly::shared_art().kite_materials[6]);
    // Reset to (0, 0, 2), then one frame of drift away from the camera.
    EXPECT_NEAR(rig.kite->transform().position().z, 2.0f, 0.2f);
    EXPECT_NEAR(rig.kite->transform().position().x, 0.0f, 1e-3f);

    w.run_frames(3, kDt);
    auto* line = find_component<engine::LineRenderer>(w, n::kPlayerLine);
    ASSERT_EQ(line->positions.size(), 2u);
    EXPECT_EQ(line->positions[0], rig.anchor->transform().position());
    EXPECT_EQ(line->positions[1], rig.kite->transform().position());
    EXPECT_FLOAT_EQ(line->start_width, Drow_Line::kWidth);
    EXPECT_TRUE(line->enabled());
    // The string collider lies along the string: the anchor faces the kite.
    const Vec3 to_kite = glm::normalize(rig.kite->transform().position() - rig.anchor->transform().position());
    // The dot product of two unit vectors is the cosine of the angle between them; above 0.999 the
    // anchor is within about 2.6 degrees of facing the kite.
    EXPECT_GT(glm::dot(rig.anchor->transform().forward(), to_kite), 0.999f);
}

TEST_F(KiteFlyScene, ARivalAppearsAtEverySpawnPointOnTheFirstFrame) {
    load(tuning);
    // The spawners put out their rivals during the first step, so before it there is no clone to
    // look at.
    w.step(kDt);
    const auto roots = all_named(w, n::kRivalRoot);
    EXPECT_EQ(static_cast<int>(roots.size()), tuning.spawn_point_count);
    for (int i = 0; i < tuning.spawn_point_count; ++i) {
        SCOPED_TRACE(i);
        GameObject* point = w.find(n::kSpawnPointPrefix + std::to_string(i));
        auto* spawner = point->get_component<AI_Spawing>();
        ASSERT_NE(spawner, nullptr);
        ASSERT_TRUE(static_cast<bool>(spawner->kite_template));
        GameObject* root = spawner->clone_TEMP.get();
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->name(), n::kRivalRoot);
        EXPECT_LT(glm::length(root->transform().position() - point->transform().position()), 1e-4f);

        const auto* kite_t = root->transform().find_child(n::kRivalKite);
        const auto* anchor_t = root->transform().find_child(n::kRivalAnchor);
        const auto* line_t = root->transform().find_child(n::kRivalLine);
        ASSERT_TRUE(kite_t && anchor_t && line_t);
        GameObject& kite = kite_t->game_object();
        GameObject& anchor = anchor_t->game_object();
        auto* ai = kite.get_component<AI_Kite>();
        ASSERT_NE(ai, nullptr);
        // Each reference must lead to an object of this same clone. If one still led to the
        // template or to another rival, strings would be drawn and stretched to the wrong kite,
        // which only shows with several rivals in the air.
        EXPECT_EQ(ai->StartPOS.get(), &anchor);
        EXPECT_EQ(ai->AI_LINE.get(), line_t->game_object().get_component<engine::LineRenderer>());
        EXPECT_EQ(kite.get_component<engine::Rigidbody>(), nullptr) << "no body until a fight cuts it";
        auto* design = kite.get_component<Texture_Change>();
        ASSERT_NE(design, nullptr);
        EXPECT_FALSE(design->PlayerKite);
        EXPECT_EQ(design->Kite_Mat.size(), 96u);
        EXPECT_LT(design->shown_index(), 95) << "a rival never shows the last design";
        EXPECT_TRUE(anchor.compare_tag(n::kRivalTag));
        ASSERT_NE(anchor.get_component<engine::BoxCollider>(), nullptr);
        EXPECT_TRUE(anchor.get_component<engine::BoxCollider>()->is_trigger);
        ASSERT_NE(anchor.get_component<Look_Kite>(), nullptr);
        EXPECT_EQ(anchor.get_component<Look_Kite>()->Look_Obj.get(), &kite);
        auto* draw = line_t->game_object().get_component<Drow_Line>();
        ASSERT_NE(draw, nullptr);
        EXPECT_EQ(draw->Start_POS.get(), &anchor);
        EXPECT_EQ(draw->End_POS.get(), &kite);
    }
    // A few frames on, every rival's string is drawn and its collider stretched to its kite.
    w.run_frames(5, kDt);
    for (GameObject* root : all_named(w, n::kRivalRoot)) {
        GameObject& kite = root->transform().find_child(n::kRivalKite)->game_object();
        GameObject& anchor = root->transform().find_child(n::kRivalAnchor)->game_object();
        auto* line = root->transform().find_child(n::kRivalLine)->game_object().get_component<engine::LineRenderer>();
        ASSERT_EQ(line->positions.size(), 2u);
        EXPECT_EQ(line->positions[1], kite.transform().position());
        const float d = glm::length(kite.transform().position() - anchor.transform().position());
        // The collider's z size is the length of the string, so rival strings are hit along their
        // whole span. The drawn end is compared exactly above, while this length is given 0.2 of
        // slack.
        EXPECT_NEAR(anchor.get_component<engine::BoxCollider>()->size.z, d, 0.2f);
    }
}

TEST_F(KiteFlyScene, ThirtyTwoSpawnPointsEachStandOnTheirOwnTerrace) {
    KiteFlyTuning t = tuning;
    t.spawn_point_count = 32;
    load(t);
    w.step(kDt);
    EXPECT_EQ(all_named(w, n::kRivalRoot).size(), 32u);
    for (int i = 0; i < 32; ++i) {
        GameObject* terrace = w.find("Rival_Terrace_" + std::to_string(i));
        ASSERT_NE(terrace, nullptr) << i;
        const Vec3 hand = t.spawn_pose(i).position;
        // The roof is placed from the hand downwards: with a hand at y = 9 and an offset of 1.5
        // the terrace stands at 7.5. Checking it for each index shows that the terraces follow the
        // same spawn poses as the rivals.
        EXPECT_NEAR(terrace->transform().position().y, hand.y - t.city.rival_roof_below_anchor, 1e-4f) << i;
    }
}

// The stored setting and the sky expected for it, both counted from 1, so shown = 3 means
// skies[2]. Stored values outside 1 to 3 land on the nearest sky: 0 shows the first and 9 shows
// the third.
struct WeatherCase {
    int stored;
    int shown;
    float ambient;
};

class KiteFlyWeather : public KiteFlyScene, public ::testing::WithParamInterface<WeatherCase> {};

TEST_P(KiteFlyWeather, SkyAndLightFollowTheSelectedWeather) {
    const WeatherCase c = GetParam();
    load(tuning, c.stored);
    const engine::RenderSettings& rs = w.render_settings();
    EXPECT_EQ(rs.skybox, kite_fly::shared_art().skies[static_cast<std::size_t>(c.shown - 1)]);
    EXPECT_EQ(rs.ambient_light, (engine::Color{c.ambient, c.ambient, c.ambient, 1}));
}

INSTANTIATE_TEST_SUITE_P(StoredValues, KiteFlyWeather,
                         ::testing::Values(WeatherCase{1, 1, 1.0f}, WeatherCase{2, 2, 0.5f}, WeatherCase{3, 3, 0.5f},
                                           WeatherCase{0, 1, 1.0f},    // fresh install
                                           WeatherCase{9, 3, 0.5f}));  // past the last sky

TEST_F(KiteFlyScene, CrowdSwitchesOnOneClappingAndOneCheeringSpectator) {
    load(tuning);
    auto* crowd = find_component<Manage_Charcter_Anim>(w, n::kCrowd);
    ASSERT_NE(crowd, nullptr);
    ASSERT_GE(crowd->Char_Clap.size(), 2u);
    ASSERT_GE(crowd->Char_HandUp.size(), 4u);
    // Everyone in both lists is off until the first frame, so whoever is on after the step was
    // switched on by the crowd script and not by the scene's builder. Having several to choose
    // from makes the count of exactly one meaningful.
    for (auto& r : crowd->Char_Clap) EXPECT_FALSE(r.get()->active_self());
    for (auto& r : crowd->Char_HandUp) EXPECT_FALSE(r.get()->active_self());
    w.step(kDt);
    const auto active = [](const std::vector<engine::Ref<GameObject>>& list) {
        int k = 0;
        for (auto& r : list) k += r.get()->active_self() ? 1 : 0;
        return k;
    };
    EXPECT_EQ(active(crowd->Char_Clap), 1);
    EXPECT_EQ(active(crowd->Char_HandUp), 1);
    // Spectators are flat sprites, each tinted once.
    int spectators = 0;
    for (GameObject* s : all_named(w, "Spectator")) {
        ++spectators;
        auto* r = s->get_component<engine::MeshRenderer>();
        ASSERT_NE(r, nullptr);
        EXPECT_TRUE(r->billboard);
        EXPECT_NE(s->get_component<Manage_Color>(), nullptr);
    }
    EXPECT_GE(spectators, 20);
}

// A level, a connection and whether the screen should be up. The three cases change one thing at a
// time: level 3 offline shows it, level 2 offline does not, and level 3 on mobile data does not.
struct NetCase {
    int level;
    engine::Reachability network;
    bool screen_shown;
};

class KiteFlyNoNet : public KiteFlyScene, public ::testing::WithParamInterface<NetCase> {};

TEST_P(KiteFlyNoNet, NoInternetScreenFromLevelThreeWhileOffline) {
    const NetCase c = GetParam();
    // The level and the network state are in place before the scene loads, so they already hold
    // whenever its net check first looks.
    w.prefs().set_int(keys::M_LEVEL_NO, c.level);
    w.test_device().network = c.network;
    load_without_rivals();
    w.run_seconds(2.5, kDt);
    GameObject* screen = nullptr;
    // The screen may well be hidden, and find() would then return null, so it is looked up with
    // all_named(), which sees inactive objects too.
    for (GameObject* o : all_named(w, n::kNoNetCanvas)) screen = o;
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->active_self(), c.screen_shown);
}

INSTANTIATE_TEST_SUITE_P(LevelsAndNetworks, KiteFlyNoNet,
                         ::testing::Values(NetCase{3, engine::Reachability::NotReachable, true},
                                           NetCase{2, engine::Reachability::NotReachable, false},
                                           NetCase{3, engine::Reachability::ViaCarrierData, false}));

// ---------------------------------------------------------------- controls

TEST_F(KiteFlyScene, ButtonsReachTheKiteAndTheFight) {
    load_without_rivals();
    Rig rig(w);
    w.step(kDt);
    rig.khech->press();
    EXPECT_TRUE(rig.fly->Kite_Forward);
    rig.khech->release();
    EXPECT_FALSE(rig.fly->Kite_Forward);
    rig.dhil->press();
    EXPECT_TRUE(rig.fly->Kite_Backward);
    rig.dhil->release();
    EXPECT_FALSE(rig.fly->Kite_Backward);

    // Taps count only while a fight runs; Space taps like a finger.
    rig.tap->press();
    rig.tap->release();
    EXPECT_EQ(rig.patch->Patch_Tap_Val, 0.0f);
    // Kite_Patch is 1 while a fight runs. Setting it by hand opens the tap button without needing
    // a rival string.
    Kite_Fly::Kite_Patch = 1.0f;
    rig.tap->press();
    rig.tap->release();
    EXPECT_EQ(rig.patch->Patch_Tap_Val, 1.0f);
    // Press and release are each given their own step, so the key is seen down in one frame and up
    // in the next and counts as one tap.
    w.input().key_event(engine::Key::Space, true);
    w.step(kDt);
    w.input().key_event(engine::Key::Space, false);
    w.step(kDt);
    EXPECT_EQ(rig.patch->Patch_Tap_Val, 2.0f);
    EXPECT_FLOAT_EQ(rig.patch->Patch_FillBar.get()->fill_amount, 0.5f);
    EXPECT_TRUE(rig.patch->Patch_BT.get()->enabled()) << "the tap button pulses during a fight";
    // The button's pulse is switched by the script as it runs, so it stops only after the next
    // step and not at the assignment.
    Kite_Fly::Kite_Patch = 0.0f;
    w.step(kDt);
    EXPECT_FALSE(rig.patch->Patch_BT.get()->enabled());
}

TEST_F(KiteFlyScene, EachKitesTailTakesTheColourOfItsDesign) {
    KiteFlyTuning t = kite_fly::default_tuning();
    load(t, 1, 12);
    w.step(kDt);
    w.step(kDt);  // rivals spawned on the first frame start on the second
    // The tail is the second submesh and so uses the second material. A kite with only one
    // material gives null, which cannot match a tail and so fails the comparison.
    auto tail_of = [&](GameObject* kite) {
        const auto& mats = kite->get_component<engine::MeshRenderer>()->shared_materials();
        return mats.size() > 1 ? mats[1] : nullptr;
    };
    GameObject* player = w.find(n::kPlayerKite);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(tail_of(player), kite_fly::shared_art().kite_tails[11]) << "kite number 12 flies tail 12";
    int rivals = 0;
    for (GameObject* rival : all_named(w, n::kRivalKite)) {
        const int shown = rival->get_component<Texture_Change>()->shown_index();
        ASSERT_GE(shown, 0);
        EXPECT_EQ(tail_of(rival), kite_fly::shared_art().kite_tails[static_cast<std::size_t>(shown)]);
        ++rivals;
    }
    // Without at least one rival the loop above would have compared nothing.
    EXPECT_GT(rivals, 0);
}

// A run that draws nothing paints nothing; the first frame drawn paints what it shows, and of
// the kite designs only the ones in the air.
TEST_F(KiteFlyScene, PicturesArePaintedWhenAFrameFirstShowsThem) {
    // This test needs art that nothing has drawn yet. shared_art() is used by the other tests in
    // this program too, so some of its pictures might already be painted.
    const kite_fly::KiteFlyArt art = kite_fly::make_scene_art();
    const KiteFlyTuning t = kite_fly::default_tuning();
    w.random().seed(kSeed);
    w.prefs().set_int(keys::SelectedWeather, 2);
    w.prefs().set_int(keys::SELECTED_KITE, 12);
    // The builder keeps references to the local tuning and art, so both have to outlive each load
    // of the scene made through it.
    w.register_scene("Kite_Fly", 2, [&](World& world) { kite_fly::build_kite_fly(world, t, art); });
    ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
    w.run_frames(120);

    // Gives the positions of the materials whose texture is ready, so that the same lists can be
    // compared before and after the first drawing.
    auto painted = [](const std::vector<engine::MaterialPtr>& mats) {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < mats.size(); ++i)
            if (mats[i]->texture->ready()) out.push_back(i);
        return out;
    };
    EXPECT_TRUE(painted(art.kite_materials).empty());
    EXPECT_TRUE(painted(art.kite_tails).empty());
    EXPECT_TRUE(painted(art.facades).empty());
    for (const auto& ui : art.ui_images) EXPECT_FALSE(ui->ready()) << ui->name;
    EXPECT_FALSE(art.skies[1]->texture->ready());

    // Building the draw list is the step that makes pictures ready; the 120 frames stepped above
    // must not have done it. Two seconds have also given the rivals time to spawn.
    engine::build_draw_list(w, 1280, 720);
    // Starts with the player's design: kite 12 is entry 11. The designs the rivals show are added
    // to it.
    std::vector<std::size_t> flown{11};
    for (GameObject* rival : all_named(w, n::kRivalKite))
        flown.push_back(static_cast<std::size_t>(rival->get_component<Texture_Change>()->shown_index()));
    const std::vector<std::size_t> designs = painted(art.kite_materials);
    EXPECT_NE(std::find(designs.begin(), designs.end(), 11u), designs.end()) << "the player's kite is drawn";
    // Each painted design has to be in the air, but not the other way round: a rival outside the
    // view may stay unpainted, so the two lists are not required to be equal.
    for (std::size_t d : designs) EXPECT_NE(std::find(flown.begin(), flown.end(), d), flown.end()) << d;
    EXPECT_LE(designs.size(), flown.size());
    EXPECT_TRUE(art.skies[1]->texture->ready()) << "the evening sky is up";
    EXPECT_FALSE(art.skies[0]->texture->ready());
    EXPECT_FALSE(art.skies[2]->texture->ready());
    EXPECT_TRUE(art.ui_images[static_cast<std::size_t>(art::UiImage::RoundButton)]->ready());
}

TEST_F(KiteFlyScene, SliderTouchSetsTheStringLengthTheKiteHolds) {
    load_without_rivals();
    Rig rig(w);
    w.step(kDt);
    w.run_seconds(6.0, kDt);
    // One unit of distance_val is 20 metres, so a string of 800 m reads as 40. The seconds before
    // this let the kite settle at the slider's length.
    EXPECT_NEAR(rig.fly->distance_val() * 20.0f, tuning.slider.start_metres, 2.0f);

    set_slider_by_touch(w, rig.slider, 800.0f);
    EXPECT_NEAR(rig.slider->value(), 800.0f, 1.0f);
    w.run_seconds(8.0, kDt);
    const float m = rig.fly->distance_val() * 20.0f;
    // Compared with what the slider really holds instead of 800, because a touch sets it only to
    // within a metre or so.
    EXPECT_NEAR(m, rig.slider->value(), 2.0f);
    const std::string& shown = find_component<engine::Text>(w, n::kDistanceText)->text;
    // The label shows whole metres, rounded: 799.6 becomes "800" followed by the unit in small
    // type. The test rounds in the same way, so a label that cut off the fraction would fail here.
    EXPECT_EQ(shown, std::to_string(std::lround(m)) + "<size=20>mtr</size>");
    // The kite flies out over the city in front, above the terraces.
    EXPECT_GT(rig.kite->transform().position().z, 20.0f);
    EXPECT_GT(rig.kite->transform().position().y, 5.0f);
}

TEST_F(KiteFlyScene, KeysOrShouldersHoldALongerOrShorterString) {
    load_without_rivals();
    Rig rig(w);
    w.run_seconds(6.0, kDt);
    const float start = rig.slider->value();
    w.input().key_event(engine::Key::E, true);  // the pad's right shoulder arrives as E
    w.run_seconds(1.0, kDt);
    w.input().key_event(engine::Key::E, false);
    // Holding the key for one second should add one second's worth of the tuned rate. The 6 m of
    // slack covers the frames at which the hold begins and ends.
    EXPECT_NEAR(rig.slider->value(), start + tuning.slider.key_metres_per_second, 6.0f);
    w.run_seconds(8.0, kDt);
    EXPECT_NEAR(rig.fly->distance_val() * 20.0f, rig.slider->value(), 2.0f) << "the kite lets out to it";
    w.input().key_event(engine::Key::Q, true);
    w.run_seconds(0.5, kDt);
    w.input().key_event(engine::Key::Q, false);
    EXPECT_LT(rig.slider->value(), start + tuning.slider.key_metres_per_second);
}

struct SteerCase {
    const char* name;
    Vec2 stick;  // knob offset, x right, y down, in stick radii
    Vec3 moves;  // world direction the kite should go
    // Angle of the arrow about z in degrees, positive counter-clockwise: up is 0, left 90 and
    // right -90.
    float indicator_z;
};

class KiteFlySteering : public KiteFlyScene, public ::testing::WithParamInterface<SteerCase> {};

TEST_P(KiteFlySteering, HoldingTheStickMovesTheKiteThatWayAndTheCameraKeepsIt) {
    const SteerCase c = GetParam();
    load_without_rivals();
    Rig rig(w);
    w.step(kDt);
    w.run_seconds(5.0, kDt);
    const Vec3 before = rig.kite->transform().position();
    const Vec3 cam_pos = rig.camera->transform().position();
    // The finger lands 0.8 of a radius from the middle, a strong push that is still inside the
    // stick. Screen y runs down while world y runs up, which is why the "up" case has a stick of
    // (0, -1) and a movement of (0, 1, 0).
    const Vec2 at = rect_center(rig.stick) + c.stick * rig.stick->radius * 0.8f;
    pointer(w, engine::PointerPhase::Down, 5, at);
    for (int i = 0; i < 60; ++i) {
        w.step(kDt);
        EXPECT_TRUE(in_view(rig.camera, tuning.camera.field_of_view, rig.kite->transform().position())) << i;
    }
    // Both sides are wrapped because the same angle can be read as 270 or as -90.
    EXPECT_NEAR(engine::wrap_degrees(rig.fly->Joystic_Rotation.get()->transform().euler_angles().z),
                engine::wrap_degrees(c.indicator_z), 0.5f);
    pointer(w, engine::PointerPhase::Up, 5, at);
    w.step(kDt);
    const Vec3 moved = rig.kite->transform().position() - before;
    // The dot product keeps only the part of the movement in the expected direction, so drift in
    // other directions neither helps nor hurts.
    EXPECT_GT(glm::dot(moved, c.moves), 2.0f) << c.name;
    EXPECT_EQ(w.input().axis("Horizontal"), 0.0f);
    // Watches for two more seconds after the finger is lifted, while the camera still has to
    // follow what the kite does on its own.
    for (int i = 0; i < 120; ++i) {
        w.step(kDt);
        ASSERT_TRUE(in_view(rig.camera, tuning.camera.field_of_view, rig.kite->transform().position())) << i;
    }
    EXPECT_EQ(rig.camera->transform().position(), cam_pos) << "the camera turns, it never moves";
}

INSTANTIATE_TEST_SUITE_P(Directions, KiteFlySteering,
                         ::testing::Values(SteerCase{"right", {1, 0}, {1, 0, 0}, -90.0f},
                                           SteerCase{"left", {-1, 0}, {-1, 0, 0}, 90.0f},
                                           SteerCase{"up", {0, -1}, {0, 1, 0}, 0.0f}),
                         [](const ::testing::TestParamInfo<SteerCase>& p) { return std::string(p.param.name); });

// ---------------------------------------------------------------- crossing strings

// Each designed rooftop alone: with the player holding the starting length and not steering,
// the rival's first let-out sweeps its string up through the player's, out in the air.
class KiteFlySpawnSlot : public KiteFlyScene, public ::testing::WithParamInterface<int> {};

TEST_P(KiteFlySpawnSlot, RivalStringSweepsAcrossThePlayersString) {
    KiteFlyTuning t = tuning;
    ASSERT_LT(GetParam(), static_cast<int>(t.spawn_slots.size()));
    // The list is cut down to the slot under test, so the single spawn point uses it whatever its
    // position in the full list.
    t.spawn_slots = {t.spawn_slots[static_cast<std::size_t>(GetParam())]};
    t.spawn_point_count = 1;
    // A rival's routine is drawn at random; this seed gives each designed spot a crossing
    // within the two minutes (the level's own draws come first in the stream).
    load(t, 1, 1, kSpawnSlotSeed);
    Rig rig(w);
    std::vector<Contact> contacts;
    attach_probe(rig, contacts);
    w.step(kDt);
    set_slider_by_touch(w, rig.slider, 500.0f);
    int taps = 0;
    // Runs until the first rival is cut or two minutes of world time have passed. Six taps are
    // spent, one per frame, as soon as a fight runs; the counter is not reset, so a later fight
    // would get only what is left.
    while (w.time() < 120.0 && PlayArea::Cut_Kites < 1.0f) {
        w.step(kDt);
        if (Kite_Fly::Kite_Patch == 1.0f && taps < 6) {
            rig.tap->press();
            rig.tap->release();
            ++taps;
        }
    }
    // Fatal, since front() below must not be called on an empty list.
    ASSERT_FALSE(contacts.empty()) << "no string crossed in two minutes";
    const Contact& c = contacts.front();
    EXPECT_TRUE(c.rival_string);
    EXPECT_LT(c.gap, 0.2f);
    EXPECT_GT(c.along_player, 0.2f) << "met well away from the player's hand";
    EXPECT_LT(c.along_player, 0.95f);
    EXPECT_GT(c.along_rival, 0.05f);
    EXPECT_GT(c.height, tuning.city.player_roof_y + 3.0f) << "up in the air, over the terraces";
    // The game logs one such line per contact, so equal numbers show that the probe and the game
    // saw the same entries.
    EXPECT_EQ(w.log().count("Patch Enter"), static_cast<int>(contacts.size()));
    EXPECT_EQ(PlayArea::Cut_Kites, 1.0f) << "six taps win the fight";
}

INSTANTIATE_TEST_SUITE_P(DesignedRooftops, KiteFlySpawnSlot, ::testing::Values(0, 1, 2, 3));

// ---------------------------------------------------------------- minutes of play

// A player who holds a string length with the slider, keeps the kite high in the sky with
// short pushes of the stick and swings it sideways now and then, and taps through two fights
// out of three; after losing the kite they restart the level.
class ScriptedPlayer {
public:
    // String lengths in metres, each held for 40 seconds. Six of them fill 240 seconds, then the
    // list begins again: at 245 s the slot is 6, which wraps to entry 0 and 450 m.
    static constexpr std::array<float, 6> kLengths{450.0f, 600.0f, 380.0f, 520.0f, 700.0f, 420.0f};
    static constexpr double kLengthEvery = 40.0;
    static constexpr double kSteerEvery = 5.0;
    static constexpr double kSteerFor = 0.5;
    // The band in which the kite is left to sideways swings. Below or above it, the next push goes
    // straight up or down instead, which keeps the strings off the roofs.
    static constexpr float kLowest = 24.0f;  // degrees above the hand
    static constexpr float kHighest = 34.0f;
    static constexpr double kTapEvery = 0.2;

    // Input for the coming frame.
    void before(World& w, const Rig& rig, double now) {
        const int length_slot = static_cast<int>(now / kLengthEvery);
        // Runs once per length slot: the finger goes down in this frame and, through the branch
        // below, comes up in the next. The world is stepped in between, so the slider sees a full
        // touch.
        if (length_slot != length_slot_) {
            length_slot_ = length_slot;
            slider_at_ = slider_point(rig.slider, kLengths[static_cast<std::size_t>(length_slot) % kLengths.size()]);
            pointer(w, engine::PointerPhase::Down, 8, slider_at_);
            slider_held_ = true;
        } else if (slider_held_) {
            pointer(w, engine::PointerPhase::Up, 8, slider_at_);
            slider_held_ = false;
        }
        const int steer_slot = static_cast<int>(now / kSteerEvery);
        // True during the first half second of each five. At 10.4 s the slot is 2 and 0.4 s of it
        // have passed, so the stick is pushed; at 12.3 s it is 2.3 s and the stick is free.
        const bool steering = now - steer_slot * kSteerEvery < kSteerFor;
        if (steering && !stick_held_) {
            const Vec3 d = rig.kite->transform().position() - rig.anchor->transform().position();
            const float elevation = engine::rad_to_deg(std::atan2(d.y, std::sqrt(d.x * d.x + d.z * d.z)));
            // Even slots push left and odd ones right, so the swings cancel out over time. The
            // direction is chosen once at the press and kept until release.
            Vec2 push{steer_slot % 2 == 0 ? -1.0f : 1.0f, 0.0f};  // y down on screen
            if (elevation < kLowest) push = {0, -1};
            else if (elevation > kHighest) push = {0, 1};
            stick_at_ = rect_center(rig.stick) + push * rig.stick->radius * 0.6f;
            pointer(w, engine::PointerPhase::Down, 7, stick_at_);
            stick_held_ = true;
        } else if (!steering && stick_held_) {
            pointer(w, engine::PointerPhase::Up, 7, stick_at_);
            stick_held_ = false;
        }
    }
    // Taps the button every 0.2 s from 0.1 s into a fight, while it lasts.
    void tap_if_fighting(const Rig& rig, double now, double fight_start, bool tapping) {
        if (!tapping || Kite_Fly::Kite_Patch != 1.0f) return;
        // At the earliest 0.1 s into the fight, then 0.2 s apart: a fight starting at 10.0 is
        // tapped at about 10.1, 10.3 and 10.5. Both times are on the world's clock, so now must
        // come from the same clock as fight_start.
        if (now - fight_start < 0.1 || now < next_tap_) return;
        rig.tap->press();
        rig.tap->release();
        next_tap_ = now + kTapEvery;
    }
    void lift_fingers(World& w) {
        // Each touch still held is ended where it began. This must happen before a restart, while
        // the widgets that were touched still exist.
        if (slider_held_) pointer(w, engine::PointerPhase::Up, 8, slider_at_);
        if (stick_held_) pointer(w, engine::PointerPhase::Up, 7, stick_at_);
        slider_held_ = stick_held_ = false;
    }
    // After a restart the widgets are new: set the wanted length again.
    void forget_touches() { length_slot_ = -1; }
    // Fights 0 and 1 are tapped, 2 is not, 3 and 4 are, 5 is not, so a run of some length produces
    // both winners.
    static bool taps_in_fight(int index) { return index % 3 != 2; }

private:
    // No real slot is -1, so the first call of before(), and the first after a restart, always
    // sets the slider.
    int length_slot_ = -1;
    bool slider_held_ = false, stick_held_ = false;
    Vec2 slider_at_{0, 0}, stick_at_{0, 0};
    double next_tap_ = 0;
};

// One fight, from the rise of Kite_Patch to its fall. contacts includes the one that began it, so
// a plain fight has exactly 1.
struct FightRecord {
    double start = 0;
    bool tapped = false;
    int contacts = 0;
    bool rival_cut = false;
    bool player_cut = false;
    bool finished = false;
};

TEST_F(KiteFlyScene, FiveMinutesOfPlayHaveRealFightsAndBothKindsOfCut) {
    int patch_enter = 0;
    // Counts the game's own contact lines as they are written. The total runs on over restarts,
    // unlike anything kept in the scene.
    w.log().set_sink([&](std::string_view line) { patch_enter += line == "Patch Enter" ? 1 : 0; });
    KiteFlyTuning long_level = tuning;
    long_level.levels.targets = {1000.0f};  // five minutes of fights inside one level
    load(long_level);
    const float coins_before = static_cast<float>(w.prefs().get_int(keys::M_TOTAL_COINS));

    Rig rig(w);
    ASSERT_TRUE(rig.complete());
    std::vector<Contact> probed;
    attach_probe(rig, probed);
    ScriptedPlayer player;
    std::vector<FightRecord> fights;
    int rival_cuts = 0, player_cuts = 0, restarts = 0, cuts_between_fights = 0, fights_after_restart = 0;
    int coin_popups = 0;
    // Values from the previous frame. Starts, ends and cuts are recognised by comparing with them,
    // so each is updated only after the checks that need the old value.
    float last_cut_kites = 0.0f, last_patch = 0.0f;
    int last_enter = 0;
    double restart_at = -1.0, fall_check_at = -1.0;
    bool kite_down = false;

    constexpr double kPlaySeconds = 300.0;
    while (w.time() < kPlaySeconds) {
        const double now = w.time();
        player.before(w, rig, now);
        w.step(kDt);
        const double t = w.time();
        // A fight starts: the flag rises in the frame of a contact.
        if (Kite_Fly::Kite_Patch == 1.0f && last_patch == 0.0f) {
            // last_enter still holds the count from before this step, so a higher number means the
            // contact came in this very frame.
            ASSERT_GT(patch_enter, last_enter) << "a fight began without a contact at " << t;
            FightRecord f;
            f.start = t;
            f.tapped = ScriptedPlayer::taps_in_fight(static_cast<int>(fights.size()));
            fights.push_back(f);
            if (restarts > 0) ++fights_after_restart;
        }
        // Placed after a new fight is added and before last_enter moves on, so the contact that
        // began the fight is counted in it.
        if (!fights.empty() && !fights.back().finished) fights.back().contacts += patch_enter - last_enter;
        last_enter = patch_enter;

        // A rival cut: counted, stored, paid and shown.
        if (PlayArea::Cut_Kites > last_cut_kites) {
            // Adds the difference and not 1, because two rivals could be cut within one frame.
            rival_cuts += static_cast<int>(PlayArea::Cut_Kites - last_cut_kites);
            last_cut_kites = PlayArea::Cut_Kites;
            if (!fights.empty()) fights.back().rival_cut = true;
            // find() skips hidden objects, so a hit means the pop-up is showing.
            if (w.find(n::kCoinPopup)) ++coin_popups;
        }
        // The player's kite is cut: it falls without its string; a moment later, restart.
        if (Kite_Fly::Cut_PlayerKite == 1 && !kite_down) {
            kite_down = true;
            ++player_cuts;
            // The fight counts as lost when the cut comes in the same frame in which Kite_Patch
            // drops from 1 to 0. This relies on finished and last_patch still being those of the
            // frame before; both are updated further down. kite_down keeps one cut from being
            // counted again on each frame until the restart.
            if (!fights.empty() && !fights.back().finished && last_patch == 1.0f && Kite_Fly::Kite_Patch == 0.0f)
                fights.back().player_cut = true;
            else ++cuts_between_fights;  // a second contact's sequence, resolved after the first
            // Half a second lets the fall build up speed before it is checked, and the restart
            // waits another second so that the check comes first.
            fall_check_at = t + 0.5;
            restart_at = t + 1.5;
        }
        if (kite_down && fall_check_at > 0 && t >= fall_check_at) {
            fall_check_at = -1.0;
            EXPECT_FALSE(rig.fly->Kite_LINE.get()->enabled()) << "string hidden once cut";
            // A collider of no size means a cut string can no longer start fights with the rivals
            // still flying.
            EXPECT_EQ(rig.anchor->get_component<engine::BoxCollider>()->size, Vec3(0));
            EXPECT_TRUE(rig.kite->get_component<engine::Rigidbody>()->use_gravity);
            EXPECT_EQ(PlayArea::IS_Gameover, 1);
            EXPECT_LT(rig.kite->get_component<engine::Rigidbody>()->velocity.y, -1.0f) << "falling";
        }
        // Closes the fight after the cut checks above, which need it open, and before last_patch
        // takes the new value.
        if (Kite_Fly::Kite_Patch == 0.0f && last_patch == 1.0f && !fights.empty()) fights.back().finished = true;
        last_patch = Kite_Fly::Kite_Patch;

        if (!fights.empty() && !fights.back().finished)
            player.tap_if_fighting(rig, t, fights.back().start, fights.back().tapped);

        if (kite_down && t >= restart_at) {
            // The finger leaves the stick to press restart; the new level controller clears the
            // flags on its first frame.
            player.lift_fingers(w);
            // Gives the lifted fingers a frame in the old scene before it is replaced.
            w.step(kDt);
            rig.fly->Restart();
            // The count of cut kites begins again with the new level. If this stayed at, say, 2,
            // the next cut would raise the count to 1 and go unnoticed.
            last_cut_kites = 0.0f;
            w.step(kDt);
            ASSERT_EQ(w.scene_name(), "Kite_Fly");
            // The old pointers lead to objects of the scene that has gone, so all of them are
            // looked up again before anything else uses the Rig.
            rig = Rig(w);
            ASSERT_TRUE(rig.complete());
            attach_probe(rig, probed);
            player.forget_touches();
            w.step(kDt);
            EXPECT_EQ(Kite_Fly::Cut_PlayerKite, 0) << "a new kite on the restarted level";
            // Taken fresh so that a value from the old scene is not read as a fight starting or
            // ending.
            last_patch = Kite_Fly::Kite_Patch;
            kite_down = false;
            restart_at = -1.0;
            ++restarts;
        }
    }

    int contacts = 0, rival_contacts = 0, in_air = 0;
    for (const Contact& c : probed) {
        ++contacts;
        rival_contacts += c.rival_string ? 1 : 0;
        // Near enough to be a true crossing and at least 3 units above the player's roof.
        // Unmeasured contacts fall out here through their huge gap.
        in_air += (c.gap < 0.25f && c.height > tuning.city.player_roof_y + 3.0f) ? 1 : 0;
    }
    int single_tapped = 0, single_untapped = 0, several_contacts = 0;
    for (const FightRecord& f : fights) {
        several_contacts += f.contacts > 1 ? 1 : 0;
        // With a second contact the taps start again from nothing; only one-contact fights
        // have an outcome the taps alone decide.
        if (!f.finished || f.contacts != 1) continue;
        if (f.tapped) {
            ++single_tapped;
            EXPECT_TRUE(f.rival_cut) << "fight at " << f.start << " was tapped through";
        } else {
            ++single_untapped;
            EXPECT_TRUE(f.player_cut) << "fight at " << f.start << " had no taps";
        }
    }
    RecordProperty("fights", static_cast<int>(fights.size()));
    RecordProperty("patch_enter", patch_enter);
    RecordProperty("rival_cuts", rival_cuts);
    RecordProperty("player_cuts", player_cuts);
    std::printf(
        "[ play ] %zu fights (%d with more than one contact), %d contacts (%d from rival strings, %d in "
        "the air), %d rival cuts, %d player cuts (%d after a fight had ended), %d restarts, %d coin "
        "pop-ups\n",
        fights.size(), several_contacts, patch_enter, rival_contacts, in_air, rival_cuts, player_cuts,
        cuts_between_fights, restarts, coin_popups);

    EXPECT_GE(fights.size(), 10u);
    // Holds over the whole run, restarts included, because each new scene's probe writes to the
    // same list.
    EXPECT_EQ(contacts, patch_enter) << "every contact is a rival string and gives one log line";
    EXPECT_EQ(rival_contacts, patch_enter);
    // Whole-number arithmetic that rounds down: of 15 contacts, at least 45 / 4 = 11 have to be in
    // the air.
    EXPECT_GE(in_air, patch_enter * 3 / 4) << "strings meet in the air, away from the hands";
    EXPECT_GE(single_tapped, 3);
    EXPECT_GE(single_untapped, 1);
    EXPECT_GE(rival_cuts, 3);
    EXPECT_GE(player_cuts, 1);
    EXPECT_GE(restarts, 1);
    EXPECT_GE(fights_after_restart, 1) << "play goes on after a restart";
    // The stored total carries on over restarts while the level's own count starts again, so it is
    // compared with the sum kept by this test.
    EXPECT_FLOAT_EQ(w.prefs().get_float(keys::TOTAL_KITE_CUT_COUNT), static_cast<float>(rival_cuts));
    EXPECT_GE(coin_popups, 1);
    EXPECT_GE(static_cast<float>(w.prefs().get_int(keys::M_TOTAL_COINS)) - coins_before, 15.0f);
    // The sink refers to a local counter, and the world belongs to the fixture and lives longer
    // than this function, so the sink is removed before the counter goes.
    w.log().set_sink(nullptr);
}

}  // namespace
