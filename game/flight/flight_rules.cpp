/*
 * Holds the movement, string and facing steps that kite scripts call from their own updates. The
 * string is a box collider on the anchor, stretched to the measured distance while the kite flies
 * and shrunk to zero once it is cut. Facing goes through a KeptFacing that the caller owns, one
 * for each turning object, so unchanged turns are skipped.
 */
#include "game/flight/flight_rules.h"

#include "engine/core/game_object.h"
#include "engine/math/math.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"

namespace flight_rules {

float measure(const engine::GameObject* anchor, const engine::Transform& kite, float kept) {
    return anchor ? engine::distance(anchor->transform().position(), kite.position()) : kept;
}

engine::BoxCollider* StringCollider::of(const engine::GameObject* anchor) {
    if (!anchor) return nullptr;
    engine::BoxCollider* box = box_.get();
    // The owner check catches a changed anchor, whose old collider may still be alive.
    if (box && &box->game_object() == anchor) return box;
    box = anchor->get_component<engine::BoxCollider>();
    box_ = box;
    return box;
}

void collapse_when_cut(engine::Transform& kite, float step_back, engine::BoxCollider* string,
                       engine::LineRenderer* line) {
    kite.translate({0, 0, -step_back});
    if (string) {
        string->size = engine::Vec3(0);
        string->center = engine::Vec3(0);
    }
    if (line) line->set_enabled(false);
}

void stretch_string(engine::BoxCollider* string, float length) {
    if (!string) return;
    string->size = {kStringThickness, kStringThickness, length};
    // The centre sits half way along: length 10 puts it at z 5, so the box spans 0 to 10.
    string->center = {0, 0, length * 0.5f};
}

namespace {
engine::Quat turn_above(const engine::Transform& t) {
    return t.parent() ? t.parent()->rotation() : engine::identity_rotation();
}
}  // namespace

// The world turn set is made local against the turn above, so both are part of what is kept.
bool KeptFacing::holds(const engine::Transform& t, engine::Quat from, engine::Vec3 direction) const {
    using engine::same_bits;
    return kept_ && same_bits(from, from_) && same_bits(direction, direction_) &&
           same_bits(t.local_rotation(), local_) && same_bits(turn_above(t), above_);
}

void KeptFacing::keep(const engine::Transform& t, engine::Quat from, engine::Vec3 direction) {
    kept_ = true;
    from_ = from;
    direction_ = direction;
    local_ = t.local_rotation();
    above_ = turn_above(t);
}

void face_keeping_roll(engine::Transform& kite, const engine::Transform& target, KeptFacing& kept) {
    // Taken before the turn and kept as its starting point, so a skip needs the last turn to have
    // left the rotation unchanged.
    const engine::Quat now = kite.rotation();
    const engine::Vec3 direction = target.position() - kite.position();
    if (kept.holds(kite, now, direction)) return;
    kite.set_rotation(engine::facing_keeping_roll(now, direction));
    // Must follow set_rotation, because keep stores the local rotation that the turn produced.
    kept.keep(kite, now, direction);
}

void set_roll(engine::Transform& kite, float roll_deg) {
    kite.set_rotation(engine::with_roll(kite.rotation(), roll_deg));
}

}  // namespace flight_rules
