#include "scenes/kite_fly/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "game/flight/kite_fly.h"

namespace kite_fly {

namespace {

// Pitch up and yaw right, degrees, of the direction `d`.
engine::Vec2 pitch_yaw_of(engine::Vec3 d) {
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    return {engine::rad_to_deg(std::atan2(d.y, flat)), engine::rad_to_deg(std::atan2(d.x, d.z))};
}

}  // namespace

engine::Quat CameraFollow::aim_rotation(engine::Vec2 pitch_yaw) {
    // Euler x turns +Z downwards for positive angles, so pitch up is negative x.
    return engine::euler(-pitch_yaw.x, pitch_yaw.y, 0.0f);
}

bool CameraFollow::following() const {
    const engine::GameObject* k = kite.get();
    // A cut kite is not followed down: the camera stays on the sky where the fight was.
    return k && k->active_in_hierarchy() && Kite_Fly::Cut_PlayerKite != 1;
}

engine::Vec2 CameraFollow::wanted_pitch_yaw() const {
    if (!following()) return aim_;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 kite_pos = kite.get()->transform().position();
    const engine::Vec3 start = anchor.get() ? anchor.get()->transform().position() : from;
    const engine::Vec3 target =
        start + (kite_pos - start) * tuning.aim_along_string - engine::Vec3(0, tuning.aim_drop, 0);
    const engine::Vec3 d = target - from;
    if (glm::length(d) < 1e-4f) return aim_;
    const engine::Vec2 py = pitch_yaw_of(d);
    return {std::clamp(py.x, tuning.min_pitch, tuning.max_pitch), std::clamp(py.y, -tuning.max_yaw, tuning.max_yaw)};
}

engine::Vec2 CameraFollow::keep_in_view(engine::Vec2 aim) const {
    if (!following()) return aim;
    const engine::Vec3 d = kite.get()->transform().position() - transform().position();
    if (glm::length(d) < 1e-4f) return aim;
    const engine::Vec2 k = pitch_yaw_of(d);
    const float half_v = field_of_view * 0.5f;
    const float half_h = engine::rad_to_deg(std::atan(std::tan(engine::deg_to_rad(half_v)) * tuning.aspect));
    // The kite at pitch k.x is seen if the aim lies between these.
    const float lo = k.x - (half_v - tuning.edge_margin);
    const float hi = k.x + (half_v - tuning.bottom_margin);
    aim.x = std::clamp(aim.x, std::min(lo, hi), std::max(lo, hi));
    const float side = std::max(0.0f, half_h - tuning.edge_margin);
    float dy = std::remainder(aim.y - k.y, 360.0f);
    dy = std::clamp(dy, -side, side);
    aim.y = k.y + dy;
    aim.x = std::clamp(aim.x, tuning.lowest_pitch, tuning.highest_pitch);
    return aim;
}

void CameraFollow::start() {
    if (const auto* cam = game_object().get_component<engine::Camera>()) field_of_view = cam->field_of_view;
    // The first frame looks straight at the kite; easing from an arbitrary pose would swing.
    aim_ = keep_in_view(wanted_pitch_yaw());
    transform().set_rotation(aim_rotation(aim_));
}

void CameraFollow::update() {
    const engine::Vec2 want = wanted_pitch_yaw();
    const float k = 1.0f - std::exp(-tuning.ease_per_second * std::max(0.0f, delta_time()));
    aim_ = keep_in_view(aim_ + (want - aim_) * k);
    transform().set_rotation(aim_rotation(aim_));
}

}  // namespace kite_fly
