#pragma once
// The one place that fixes the conventions: Y up, Z forward, X right, angles in degrees.
// euler(x, y, z) applies z first, then x, then y. euler_angles() returns each in [0, 360).
#include <cstring>
#include <type_traits>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

constexpr float kPi = 3.14159265358979323846f;
inline float deg_to_rad(float d) { return d * (kPi / 180.0f); }
inline float rad_to_deg(float r) { return r * (180.0f / kPi); }

// Wraps an angle into [0, 360).
float wrap_degrees(float deg);

inline Quat identity_rotation() { return Quat(1, 0, 0, 0); }
inline Quat angle_axis(float deg, Vec3 axis) { return glm::angleAxis(deg_to_rad(deg), glm::normalize(axis)); }

Quat euler(float x, float y, float z);
inline Quat euler(Vec3 e) { return euler(e.x, e.y, e.z); }
Vec3 euler_angles(const Quat& q);

// Turns local +Z to `forward` with local +Y as close to `up` as possible.
Quat look_rotation(Vec3 forward, Vec3 up = Vec3(0, 1, 0));

// The rules that keep a roll while they turn are stated in Euler angles; these give the same
// rotations without converting out and back.
// euler_angles(q).z alone.
float roll_degrees(const Quat& q);
// euler(x, y, roll) where (x, y, _) = euler_angles(q): q with its roll replaced.
Quat with_roll(const Quat& q, float roll_deg);
// euler(x, y, roll) where (x, y, _) = euler_angles(look_rotation(forward, world up)).
Quat look_rotation_with_roll(Vec3 forward, float roll_deg);
// look_rotation_with_roll(forward, roll_degrees(now)): turned to `forward`, keeping the roll of
// `now`. Built straight from the pitch, yaw and roll, whose sines and cosines the direction and
// `now` already hold: no angle is worked out.
Quat facing_keeping_roll(const Quat& now, Vec3 forward);

inline Vec3 rotate(const Quat& q, Vec3 v) { return q * v; }
inline float distance(Vec3 a, Vec3 b) { return glm::length(a - b); }
// Equal to the last bit, -0 apart from 0: for keeping a result worked out from these values, where
// == would let a different sign of zero through.
template <class T>
bool same_bits(const T& a, const T& b) {
    static_assert(std::is_trivially_copyable_v<T>);
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

constexpr Vec3 kForward{0, 0, 1};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kRight{1, 0, 0};

}  // namespace engine
