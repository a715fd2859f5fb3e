#include "scenes/kite_fly/camera_follow.h"

#include <algorithm>
#include <cmath>

namespace kite_fly {

engine::Quat CameraFollow::aim_rotation(engine::Vec2 pitch_yaw) {
    // Euler x turns +Z downwards for positive angles, so pitch up is negative x.
    return engine::euler(-pitch_yaw.x, pitch_yaw.y, 0.0f);
}

engine::Vec2 CameraFollow::wanted_pitch_yaw() const {
    const engine::GameObject* k = kite.get();
    if (!k || !k->active_in_hierarchy()) return aim_;
    const engine::Vec3 from = transform().position();
    const engine::Vec3 kite_pos = k->transform().position();
    const engine::Vec3 start = anchor.get() ? anchor.get()->transform().position() : from;
    const engine::Vec3 target = start + (kite_pos - start) * tuning.aim_along_string - engine::Vec3(0, tuning.aim_drop, 0);
    const engine::Vec3 d = target - from;
    const float flat = std::sqrt(d.x * d.x + d.z * d.z);
    if (flat < 1e-4f && std::fabs(d.y) < 1e-4f) return aim_;
    const float pitch = engine::rad_to_deg(std::atan2(d.y, flat));
    const float yaw = engine::rad_to_deg(std::atan2(d.x, d.z));
    return {std::clamp(pitch, tuning.min_pitch, tuning.max_pitch), std::clamp(yaw, -tuning.max_yaw, tuning.max_yaw)};
}

void CameraFollow::start() {
    // The first frame looks straight at the kite; easing from an arbitrary pose would swing.
    aim_ = wanted_pitch_yaw();
    transform().set_rotation(aim_rotation(aim_));
}

void CameraFollow::update() {
    const engine::Vec2 want = wanted_pitch_yaw();
    const float k = 1.0f - std::exp(-tuning.ease_per_second * std::max(0.0f, delta_time()));
    aim_ += (want - aim_) * k;
    transform().set_rotation(aim_rotation(aim_));
}

}  // namespace kite_fly
