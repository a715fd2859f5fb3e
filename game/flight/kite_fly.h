#pragma once
// The player's kite: distance read-out, pull in / let out, keep-out drift, steering, facing the
// camera, the string collider and the slider's string-length rule. Falls once cut.
#include <optional>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/flight/flight_rules.h"

class Kite_Fly : public engine::Behaviour {
public:
    bool Kite_Forward = false;   // "Khech": towards the camera
    bool Kite_Backward = false;  // "Dhil": away from the camera
    engine::Ref<engine::GameObject> Cam;
    engine::Ref<engine::GameObject> StartPOS;  // string anchor with the string's box collider
    static float Kite_Patch;                   // a string fight is running
    static int Cut_PlayerKite;                 // the player's kite has been cut
    std::string moveHorzAxis = "Horizontal";
    std::string moveVertAxis = "Vertical";
    engine::Ref<engine::GameObject> Joystic_Rotation;  // its z angle is the steering angle
    engine::Ref<engine::Text> Distance_TXT;
    engine::Ref<engine::Slider> KiteFly_Slider;  // wanted string length, display metres
    engine::Ref<engine::LineRenderer> Kite_LINE;

    void start() override;
    void update() override;

    // A button's request is its own: no slider value stops it.
    void BT_Khech_Down() {
        Kite_Forward = true;
        slider_target_.reset();
    }
    void BT_Khech_UP() { Kite_Forward = false; }
    void BT_Dhil_Down() {
        Kite_Backward = true;
        slider_target_.reset();
    }
    void BT_Dhil_UP() { Kite_Backward = false; }
    void Restart();
    void Kite_RESET();

    float distance_val() const { return Distance_Val; }
    float speed() const { return Speed; }

private:
    template <class Move>
    void slider_move(const Move& move, bool outward);

    float Speed = 5.0f;
    float Distance_Val = 0.0f;
    flight_rules::StringCollider string_;
    flight_rules::KeptFacing facing_;
    std::optional<float> slider_target_;  // the value behind the standing requests, if the slider made them
};
