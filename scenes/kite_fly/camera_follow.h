#pragma once
// Keeps the player's kite in view from the terrace: the camera stays where it stands and turns,
// easing its aim towards a point on the string a little before the kite. The kite faces the
// camera's position, so turning never disturbs the flight.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"

namespace kite_fly {

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> kite;
    engine::Ref<engine::GameObject> anchor;
    float aim_along_string = 0.8f;  // 0 anchor, 1 kite
    float aim_drop = 1.5f;          // world units below that point
    float ease_per_second = 2.5f;
    float min_pitch = -15.0f;       // degrees, positive up
    float max_pitch = 65.0f;
    float max_yaw = 80.0f;          // either side of straight ahead (+Z)

    void start() override;
    void update() override;

    // Where the camera wants to look now, as (pitch up, yaw right) in degrees, held to the limits.
    engine::Vec2 wanted_pitch_yaw() const;
    // The rotation for a pitch (up) and yaw (right) in degrees.
    static engine::Quat aim_rotation(engine::Vec2 pitch_yaw);

private:
    engine::Vec2 aim_{0, 0};  // current pitch and yaw
};

}  // namespace kite_fly
