#include "engine/math/math.h"

#include <cmath>

namespace engine {

float wrap_degrees(float deg) {
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;  // fmod of a tiny negative can round up to 360
    return w;
}

Quat euler(float x, float y, float z) {
    // Applied z, then x, then y: q = qy * qx * qz.
    return angle_axis(y, kUp) * angle_axis(x, kRight) * angle_axis(z, kForward);
}

Vec3 euler_angles(const Quat& qin) {
    const Quat q = glm::normalize(qin);
    // Rotation matrix of Ry * Rx * Rz; m[col][row] in GLM.
    const glm::mat3 m = glm::mat3_cast(q);
    // Row 1, column 2 of R = -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    if (sx > 0.99999f || sx < -0.99999f) {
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

Quat look_rotation(Vec3 forward, Vec3 up) {
    const float len = glm::length(forward);
    if (len < 1e-6f) return identity_rotation();
    const Vec3 f = forward / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right axis will do; pick one that keeps yaw stable.
        r = glm::cross(Vec3(0, 0, 1), f);
        if (glm::length(r) < 1e-6f) r = Vec3(1, 0, 0);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;  // local X
    m[1] = u;  // local Y
    m[2] = f;  // local Z
    return glm::normalize(glm::quat_cast(m));
}

}  // namespace engine
