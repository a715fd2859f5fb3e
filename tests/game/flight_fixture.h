#pragma once
// Small hand-made gameplay rigs for the flight and string-fight tests: the player's kite with
// its anchor, camera, slider, read-out and joystick indicator, and a rival template.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/flight/ai_kite.h"
#include "game/flight/detect_patch.h"
#include "game/flight/drow_line.h"
#include "game/flight/kite_fly.h"
#include "game/flight/look_kite.h"
#include "game/level/playarea.h"
#include "game/shell/scale_animation.h"
#include "game/state/prefs_keys.h"
#include "support/fresh_level.h"

namespace flight_test {

using engine::GameObject;
using engine::Quat;
using engine::Vec3;
using engine::World;

constexpr float kDt = 1.0f / 60.0f;
constexpr const char* kRivalTag = "AI_Kite_Dori";

// The level's flags are process-wide; every test starts from a fresh level.
using fresh_level::reset_level_flags;

inline void expect_vec_near(Vec3 actual, Vec3 expected, float tol, const std::string& what = "") {
    EXPECT_NEAR(actual.x, expected.x, tol) << what << " (x)";
    EXPECT_NEAR(actual.y, expected.y, tol) << what << " (y)";
    EXPECT_NEAR(actual.z, expected.z, tol) << what << " (z)";
}

// Difference of two angles in degrees, in [0, 180].
inline float angle_gap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return d > 180.0f ? 360.0f - d : d;
}

// Runs one frame and returns how far the object moved, in the frame it had before the frame.
inline Vec3 local_step(World& w, GameObject* obj) {
    const Quat before_rot = obj->transform().rotation();
    const Vec3 before_pos = obj->transform().position();
    w.step();
    return glm::inverse(before_rot) * (obj->transform().position() - before_pos);
}

inline engine::AudioClipPtr make_clip(const std::string& name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->sample_rate = 1000;
    clip->samples.assign(static_cast<std::size_t>(seconds * 1000.0), 0.0f);
    return clip;
}

// Objects named `name` that are still alive, active or not.
inline int count_named(const World& w, const std::string& name) {
    int n = 0;
    for (auto& o : w.objects())
        if (o->is_alive() && o->name() == name) ++n;
    return n;
}

// The player's side of the gameplay scene. The kite is reset to (0, 0, 2) on its first frame,
// so the anchor's position sets the starting distance.
struct PlayerRig {
    GameObject* cam = nullptr;
    GameObject* anchor = nullptr;
    GameObject* kite = nullptr;
    GameObject* line_obj = nullptr;
    GameObject* stick = nullptr;
    GameObject* fill_obj = nullptr;
    GameObject* tap_button = nullptr;
    Kite_Fly* fly = nullptr;
    engine::Rigidbody* body = nullptr;
    engine::BoxCollider* box = nullptr;
    Look_Kite* look = nullptr;
    Detect_Patch* detect = nullptr;
    engine::LineRenderer* line = nullptr;
    Drow_Line* drow = nullptr;
    engine::Slider* slider = nullptr;
    engine::Text* text = nullptr;
    engine::UiImage* fill = nullptr;
    Scale_Animation* pulse = nullptr;
};

inline PlayerRig make_player(World& w, Vec3 anchor_pos = {0, 0, 0}, Vec3 cam_pos = {0, 0, -10}) {
    PlayerRig r;
    w.begin_build();
    r.cam = w.create("Main Camera");
    r.cam->add_component<engine::Camera>();
    r.cam->transform().set_position(cam_pos);

    r.kite = w.create("Player_Kite");
    r.body = r.kite->add_component<engine::Rigidbody>();
    r.body->use_gravity = false;  // flown by the script until it is cut

    r.anchor = w.create("Player_StartPOS");
    r.anchor->transform().set_position(anchor_pos);
    r.box = r.anchor->add_component<engine::BoxCollider>();
    r.box->is_trigger = true;
    r.look = r.anchor->add_component<Look_Kite>();
    r.look->Look_Obj = r.kite;
    r.detect = r.anchor->add_component<Detect_Patch>();

    r.line_obj = w.create("Player_Line");
    r.line = r.line_obj->add_component<engine::LineRenderer>();
    r.drow = r.line_obj->add_component<Drow_Line>();
    r.drow->Start_POS = r.anchor;
    r.drow->End_POS = r.kite;

    r.stick = w.create("Joystick_Direction");

    GameObject* slider_obj = w.create("KiteFly_Slider");
    r.slider = slider_obj->add_component<engine::Slider>();
    r.slider->min_value = 0.0f;
    r.slider->max_value = 2100.0f;

    GameObject* text_obj = w.create("Distance_TXT");
    r.text = text_obj->add_component<engine::Text>();

    r.fill_obj = w.create("Patch_FillBar");
    r.fill = r.fill_obj->add_component<engine::UiImage>();
    r.fill->fill_method = engine::FillMethod::Horizontal;

    r.tap_button = w.create("Patch_BT");
    r.pulse = r.tap_button->add_component<Scale_Animation>();

    r.fly = r.kite->add_component<Kite_Fly>();
    r.fly->Cam = r.cam;
    r.fly->StartPOS = r.anchor;
    r.fly->Joystic_Rotation = r.stick;
    r.fly->Distance_TXT = r.text;
    r.fly->KiteFly_Slider = r.slider;
    r.fly->Kite_LINE = r.line;

    r.detect->Patch_FillBar = r.fill;
    r.detect->Patch_BT = r.pulse;
    w.end_build();
    return r;
}

// A rival template: root, tagged anchor at the root with the string box and Look_Kite, the kite
// at `kite_local` from the anchor, and its drawn string.
inline engine::Template rival_template(Vec3 kite_local = {0, 0, 13}) {
    return [kite_local](World& w) {
        GameObject* root = w.create("AI_Kite_Root");
        GameObject* anchor = w.create("AI_StartPOS", root);
        anchor->set_tag(kRivalTag);
        auto* box = anchor->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        GameObject* kite = w.create("AI_Kite", root);
        kite->transform().set_local_position(kite_local);
        GameObject* line_obj = w.create("AI_Line", root);
        auto* line = line_obj->add_component<engine::LineRenderer>();
        auto* drow = line_obj->add_component<Drow_Line>();
        drow->Start_POS = anchor;
        drow->End_POS = kite;
        auto* look = anchor->add_component<Look_Kite>();
        look->Look_Obj = kite;
        auto* ai = kite->add_component<AI_Kite>();
        ai->StartPOS = anchor;
        ai->AI_LINE = line;
        return root;
    };
}

struct RivalRig {
    GameObject* root = nullptr;
    GameObject* anchor = nullptr;
    GameObject* kite = nullptr;
    AI_Kite* ai = nullptr;
    engine::BoxCollider* box = nullptr;
    engine::LineRenderer* line = nullptr;
};

inline RivalRig rival_parts(GameObject* root) {
    RivalRig r;
    r.root = root;
    r.anchor = &root->transform().find_child("AI_StartPOS")->game_object();
    r.kite = &root->transform().find_child("AI_Kite")->game_object();
    r.ai = r.kite->get_component<AI_Kite>();
    r.box = r.anchor->get_component<engine::BoxCollider>();
    r.line = root->transform().find_child("AI_Line")->game_object().get_component<engine::LineRenderer>();
    return r;
}

inline RivalRig make_rival(World& w, Vec3 at, Vec3 kite_local = {0, 0, 13}) {
    return rival_parts(w.instantiate(rival_template(kite_local), at, engine::identity_rotation()));
}

class FlightTest : public ::testing::Test {
protected:
    FlightTest() { reset_level_flags(); }
    ~FlightTest() override { reset_level_flags(); }
    World w;
};

}  // namespace flight_test
