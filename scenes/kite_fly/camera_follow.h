#pragma once
// Keeps the player's kite in view from the terrace: the camera stays where it stands and turns,
// easing its aim towards a point on the string a little before the kite, and never so far
// behind that the kite leaves the picture. A cut kite is not followed down to the floor. The
// kite faces the camera's position, so turning never disturbs the flight.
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
    // `aim` moved as little as needed to keep the kite inside the picture's margins.
    engine::Vec2 keep_in_view(engine::Vec2 aim) const;
    engine::Vec2 aim() const { return aim_; }

private:
    bool following() const;
    float field_of_view = 60.0f;  // the camera's, read on the first frame
    engine::Vec2 aim_{0, 0};      // current pitch and yaw
};

}  // namespace kite_fly
