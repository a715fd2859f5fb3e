#include "game/flight/kite_fly.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/world.h"
#include "engine/physics/physics.h"
#include "game/flight/flight_rules.h"
#include "game/level/playarea.h"
#include "game/state/scenes.h"

float Kite_Fly::Kite_Patch = 0.0f;
int Kite_Fly::Cut_PlayerKite = 0;

namespace {
using namespace flight_rules;
constexpr float kKeepOut = 120.0f;
constexpr float kSliderLetOutLimit = 1998.0f;
constexpr float kSliderPullInLimit = 125.0f;
constexpr float kDeadBand = 1.0f;
const engine::Vec3 kStartPosition{0, 0, 2};
}  // namespace

void Kite_Fly::start() {
    // The flags outlive the scene; a new level starts with no fight and an uncut kite.
    Kite_Patch = 0.0f;
    Cut_PlayerKite = 0;
    Kite_RESET();
}

void Kite_Fly::Restart() { world().load_scene(scenes::Kite_Fly); }

void Kite_Fly::Kite_RESET() {
    transform().set_position(kStartPosition);
    transform().set_euler_angles({0, 0, 0});
}

namespace {

// How much of the step from `from` by `step` can be taken before the kite's distance from
// `anchor` passes `radius`, going out (`outward`) or in. 1 when the step does not pass it;
// 0 when the kite already stands at or past it.
float share_before_passing(engine::Vec3 anchor, engine::Vec3 from, engine::Vec3 step, float radius, bool outward) {
    const engine::Vec3 r = from - anchor;
    const float c = glm::dot(r, r) - radius * radius;
    const engine::Vec3 end = r + step;
    const float end_c = glm::dot(end, end) - radius * radius;
    if (outward ? end_c <= 0.0f : end_c >= 0.0f) return 1.0f;
    if (outward ? c >= 0.0f : c <= 0.0f) return 0.0f;
    const float a = glm::dot(step, step);
    const float b = 2.0f * glm::dot(r, step);
    const float root = std::sqrt(std::max(0.0f, b * b - 4.0f * a * c));
    // Going out from inside is the larger root; coming in from outside, the smaller one.
    const float s = (outward ? -b + root : -b - root) / (2.0f * a);
    return std::clamp(s, 0.0f, 1.0f);
}

}  // namespace

template <class Move>
void Kite_Fly::slider_move(const Move& move, bool outward) {
    engine::Transform& t = transform();
    const engine::GameObject* anchor = StartPOS.get();
    const engine::Vec3 from = t.position();
    move();
    // A request the slider made stops at the slider's value: a whole frame's step is wider
    // than the dead band, and overshooting would swing the kite in and out for ever.
    if (!slider_target_ || !anchor) return;
    const engine::Vec3 step = t.position() - from;
    const float s =
        share_before_passing(anchor->transform().position(), from, step, *slider_target_ / kMetresPerUnit, outward);
    if (s < 1.0f) t.set_position(from + step * s);
}

void Kite_Fly::update() {
    engine::Transform& t = transform();
    const float dt = delta_time();
    engine::GameObject* anchor = StartPOS.get();

    // 1. Distance and its read-out; every later step uses this one measurement.
    Distance_Val = measure(anchor, t, Distance_Val);
    const float m = Distance_Val * kMetresPerUnit;
    if (auto* txt = Distance_TXT.get())
        txt->text = std::to_string(static_cast<long long>(std::round(m))) + "<size=20>mtr</size>";

    engine::BoxCollider* box = string_.of(anchor);

    // 2. Cut: drift back without a string and fall; the level controller ends the game.
    if (Cut_PlayerKite == 1) {
        if (PlayArea::IS_Comp_Fail) return;
        collapse_when_cut(t, Speed * dt, box, Kite_LINE.get());
        if (auto* body = game_object().get_component<engine::Rigidbody>()) body->use_gravity = true;
        PlayArea::IS_Gameover = 1;
        return;
    }

    // 3. Pull in; no climbing during a string fight.
    const auto pull_in = [&] {
        t.translate({0, 0, Speed * dt});
        if (Kite_Patch == 0.0f) t.translate({0, kClimbPulling * dt, 0});
    };
    if (Kite_Forward && m > kPullInFloor) slider_move(pull_in, false);
    // 4. Let out. 5. Keep-out drift: both may apply in one frame.
    const auto let_out = [&] {
        t.translate({0, 0, -Speed * dt});
        if (Kite_Patch == 0.0f) t.translate({0, kClimbLettingOut * dt, 0});
    };
    if (Kite_Backward && m <= kLetOutCeiling) slider_move(let_out, true);
    if (m < kKeepOut) let_out();

    // 6. The string collider runs along the anchor's forward axis to the kite.
    stretch_string(box, Distance_Val);

    // 7. Face the camera, keeping the current roll.
    if (engine::GameObject* cam = Cam.get()) face_keeping_roll(t, cam->transform(), facing_);

    // 8. Steering tilts the kite by the joystick's angle and moves it along its own up.
    const engine::Input& input = world().input();
    if ((input.axis(moveHorzAxis) != 0.0f || input.axis(moveVertAxis) != 0.0f) && Kite_Patch == 0.0f) {
        if (engine::GameObject* stick = Joystic_Rotation.get())
            set_roll(t, -engine::roll_degrees(stick->transform().rotation()));
        t.translate({0, Speed * dt, 0});
    }

    // 9. The slider holds a string length: it writes both requests every frame.
    if (auto* slider = KiteFly_Slider.get()) {
        const float v = slider->value();
        slider_target_ = v;
        if (m < kSliderLetOutLimit && v > m + kDeadBand) {
            Kite_Forward = false;
            Kite_Backward = true;
        } else if (m > kSliderPullInLimit && v < m - kDeadBand) {
            Kite_Forward = true;
            Kite_Backward = false;
        } else {
            Kite_Forward = false;
            Kite_Backward = false;
        }
    }
}
