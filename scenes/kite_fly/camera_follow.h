#pragma once
// Keeps the player's kite in view from the terrace: the camera stays where it stands and turns,
// easing its aim towards a point on the string a little before the kite. The kite faces the
// camera's position, so turning never disturbs the flight.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

class CameraFollow : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> kite;
    engine::Ref<engine::GameObject> anchor;
    CameraTuning tuning;  // the aim, its easing and its limits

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
