#include "engine/math/math.h"

#include <cmath>

namespace engine {

float wrap_degrees(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
    return w;
}

namespace {
// Past this, pitch is taken as straight up or down and the roll folds into the yaw.
constexpr float kGimbalSine = 0.99999f;

// A turn about one unit axis, built as glm::angleAxis builds it but without normalising the axis.
Quat about_x(float deg) {
    const float h = deg_to_rad(deg) * 0.5f;
    return Quat(std::cos(h), std::sin(h), 0, 0);
}
Quat about_y(float deg) {
    const float h = deg_to_rad(deg) * 0.5f;
    return Quat(std::cos(h), 0, std::sin(h), 0);
}
Quat about_z(float deg) {
    const float h = deg_to_rad(deg) * 0.5f;
    return Quat(std::cos(h), 0, 0, std::sin(h));
}
// sin(x) of a unit quaternion's angles, as euler_angles reads it from the matrix.
float pitch_sine(const Quat& q) { return -(2.0f * (q.y * q.z - q.w * q.x)); }
bool near_vertical(float sx) { return sx > kGimbalSine || sx < -kGimbalSine; }
}  // namespace

Quat euler(float x, float y, float z) {
    // Applied z, then x, then y: q = qy * qx * qz.
    return about_y(y) * about_x(x) * about_z(z);
}

Vec3 euler_angles(const Quat& qin) {
    const Quat q = glm::normalize(qin);
    // Rotation matrix of Ry * Rx * Rz; m[col][row] in GLM.
    const glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 of R = -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (near_vertical(sx)) {
        // Gimbal lock: put all yaw into y, roll 0.
        x = sx > 0 ? kPi / 2 : -kPi / 2;
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    } else {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    }
    return {wrap_degrees(rad_to_deg(x)), wrap_degrees(rad_to_deg(y)), wrap_degrees(rad_to_deg(z))};
}

namespace {
bool level_facing(Vec3 forward, Quat& out);
}  // namespace

Quat look_rotation(Vec3 forward, Vec3 up) {
    // Runs for every kite and string every frame: towards world up it is a pitch and a yaw,
    // made straight from the direction.
    if (Quat level; up == kUp && level_facing(forward, level)) return level;
    const float len2 = glm::dot(forward, forward);
    if (len2 < 1e-12f) return identity_rotation();
    const Vec3 f = forward * (1.0f / std::sqrt(len2));
    Vec3 r = glm::cross(up, f);
    float r2 = glm::dot(r, r);
    if (r2 < 1e-12f) {
        // Looking straight along up: any right axis will do; pick one that keeps yaw stable.
        r = glm::cross(Vec3(0, 0, 1), f);
        r2 = glm::dot(r, r);
        if (r2 < 1e-12f) {
            r = Vec3(1, 0, 0);
            r2 = 1.0f;
        }
    }
    r *= 1.0f / std::sqrt(r2);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;  // local X
    m[1] = u;  // local Y
    m[2] = f;  // local Z
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine

namespace engine {

float roll_degrees(const Quat& qin) {
    // The entries of euler_angles' matrix that its roll reads, straight from the quaternion.
    const Quat q = glm::normalize(qin);
    if (near_vertical(pitch_sine(q))) return 0.0f;
    const float m01 = 2.0f * (q.x * q.y + q.w * q.z);
    const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
    return wrap_degrees(rad_to_deg(std::atan2(m01, m11)));
}

Quat with_roll(const Quat& qin, float roll_deg) {
    // q = qy * qx * qz(roll now), so q * qz(new - now) = qy * qx * qz(new).
    const Quat q = glm::normalize(qin);
    if (near_vertical(pitch_sine(q))) {
        const Vec3 e = euler_angles(q);
        return euler(e.x, e.y, roll_deg);
    }
    return glm::normalize(q * about_z(roll_deg - roll_degrees(q)));
}

Quat look_rotation_with_roll(Vec3 forward, float roll_deg) {
    // A look rotation towards world up has no roll of its own (its right axis stays level), so
    // the roll is one more turn about its forward axis; straight up or down needs the angles.
    const Quat look = look_rotation(forward, kUp);
    if (near_vertical(pitch_sine(look))) {
        const Vec3 e = euler_angles(look);
        return euler(e.x, e.y, roll_deg);
    }
    return glm::normalize(look * about_z(roll_deg));
}

namespace {
// cos and sin of half an angle known by its cosine and sine (a point on the unit circle), the
// half in (-90, 90]: the formula that stays exact on each side is taken.
Vec2 half_angle(float c, float s) {
    if (c >= 0.0f) {
        const float ch = std::sqrt(0.5f * (1.0f + c));
        return {ch, s / (2.0f * ch)};
    }
    const float sh = std::copysign(std::sqrt(0.5f * (1.0f - c)), s);
    return {s / (2.0f * sh), sh};
}
// The fold's band: inside it the angles are worked out as the rule states them, so that a
// direction near straight up or down folds exactly where it did.
constexpr float kNearFold = 0.99998f;

// The turn that faces `forward` with no roll (qy * qx), from the sines and cosines the direction
// holds. False for no direction and within the fold's band, where the angles decide.
bool level_facing(Vec3 forward, Quat& out) {
    const float len2 = glm::dot(forward, forward);
    if (!(len2 >= 1e-12f)) return false;
    const float inv_len = 1.0f / std::sqrt(len2);
    const float sin_pitch = -forward.y * inv_len;  // positive looks down
    if (!(std::fabs(sin_pitch) <= kNearFold)) return false;
    const float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    const Vec2 pitch = half_angle(flat * inv_len, sin_pitch);
    const Vec2 yaw = half_angle(forward.z / flat, forward.x / flat);
    // (cos, 0, sin, 0) * (cos, sin, 0, 0), multiplied out.
    out = Quat(yaw.x * pitch.x, yaw.x * pitch.y, yaw.y * pitch.x, -yaw.y * pitch.y);
    return true;
}
}  // namespace

Quat facing_keeping_roll(const Quat& now_in, Vec3 forward) {
    Quat look;
    if (!level_facing(forward, look)) return look_rotation_with_roll(forward, roll_degrees(now_in));
    // Roll kept from `now`: the entries of its matrix that roll_degrees reads.
    const Quat now = glm::normalize(now_in);
    if (near_vertical(pitch_sine(now))) return look;
    const float m01 = 2.0f * (now.x * now.y + now.w * now.z);
    const float m11 = 1.0f - 2.0f * (now.x * now.x + now.z * now.z);
    const float inv_r = 1.0f / std::sqrt(m01 * m01 + m11 * m11);
    const Vec2 roll = half_angle(m11 * inv_r, m01 * inv_r);
    return look * Quat(roll.x, 0, 0, roll.y);
}

}  // namespace engine
