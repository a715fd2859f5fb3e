#pragma once
// What the player's kite and the rivals fly by alike: the numbers, and the steps both scripts
// take in their own order. Display metres are world units x 20; every threshold below is in
// display metres.
#include "engine/core/ref.h"
#include "engine/math/math.h"

namespace engine {
class BoxCollider;
class GameObject;
class LineRenderer;
class Transform;
}  // namespace engine

namespace flight_rules {

inline constexpr float kMetresPerUnit = 20.0f;
inline constexpr float kPullInFloor = 100.0f;     // pulling in moves a kite only above this
inline constexpr float kLetOutCeiling = 2000.0f;  // letting out moves it only up to this
inline constexpr float kClimbPulling = 1.0f;      // world units a second, own up axis
inline constexpr float kClimbLettingOut = 0.3f;
inline constexpr float kStringThickness = 0.1f;  // the string collider's cross-section

// The kite's distance from its string anchor in world units; `kept` when there is no anchor.
float measure(const engine::GameObject* anchor, const engine::Transform& kite, float kept);

// The string's box collider on the anchor, or none. Kept between frames, and looked for again
// only when the anchor changes or the collider goes: both scripts ask for it every frame.
class StringCollider {
public:
    engine::BoxCollider* of(const engine::GameObject* anchor);

private:
    engine::Ref<engine::BoxCollider> box_;
};

// A cut kite drifts back without a string: it steps back along its own forward axis, its
// string collider shrinks to nothing and its drawn string goes.
void collapse_when_cut(engine::Transform& kite, float step_back, engine::BoxCollider* string,
                       engine::LineRenderer* line);

// The string collider runs along the anchor's forward axis to the kite.
void stretch_string(engine::BoxCollider* string, float length);

// A facing worked out from the same turn and direction comes out the same: an object that
// faces something every frame is turned again only when one of them has changed (a rival
// waiting between moves, its anchor looking at it). Compared to the last bit, so that what is
// skipped is exactly what the turn would have come to.
class KeptFacing {
public:
    // True when `from` and `direction` are the last ones given to keep, and nothing has turned
    // the object, or what it hangs from, since.
    bool holds(const engine::Transform& t, engine::Quat from, engine::Vec3 direction) const;
    // After turning `t` from `from` towards `direction`.
    void keep(const engine::Transform& t, engine::Quat from, engine::Vec3 direction);

private:
    bool kept_ = false;
    engine::Quat from_{}, local_{}, above_{};
    engine::Vec3 direction_{0, 0, 0};
};

// Turns the kite's forward to `target`, keeping the roll it has.
void face_keeping_roll(engine::Transform& kite, const engine::Transform& target, KeptFacing& kept);

// Sets the kite's roll, keeping where it faces.
void set_roll(engine::Transform& kite, float roll_deg);

}  // namespace flight_rules
