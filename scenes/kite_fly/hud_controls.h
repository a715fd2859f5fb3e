#pragma once
// How the HUD answers the player's hands: held Khech and Dhil walk the string-length slider
// and look pressed, the tap button sleeps between fights and wakes up loudly when one starts,
// and the back key or a lost window pauses the level through its own pause button.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/ui/ui.h"
#include "game/flight/kite_fly.h"
#include "scenes/kite_fly/names.h"

namespace kite_fly {

// While Khech is held the wanted length shrinks, while Dhil is held it grows, as Q and E do;
// the first frame of a press brings the slider to the kite, so the kite answers at once.
class LengthButtons : public engine::Behaviour {
public:
    engine::Ref<engine::Button> khech;  // shorter
    engine::Ref<engine::Button> dhil;   // longer
    engine::Ref<engine::Slider> slider;
    engine::Ref<Kite_Fly> kite;
    float metres_per_second = 300.0f;
    engine::Color pressed_tint{0.7f, 0.7f, 0.7f, 1};
    float pressed_scale = 0.92f;

    void update() override;

private:
    // What a button was last made to look like.
    struct Look {
        engine::Ref<engine::Button> button;  // absent once that button is gone
        engine::Ref<engine::UiImage> image;
        bool down = false;
    };
    void look(engine::Button* b, Look& shown);
    bool khech_was_ = false, dhil_was_ = false;
    Look khech_look_, dhil_look_;
};

// Between fights the tap button is dimmed and still and its bar is hidden; the frame a fight
// starts it lights up (the pulse is the fight script's), the bar appears and a cue sounds.
class FightCue : public engine::Behaviour {
public:
    engine::Ref<engine::UiImage> tap_image;
    engine::Ref<engine::Text> tap_label;
    engine::Ref<engine::GameObject> bar;
    engine::Ref<engine::AudioSource> cue;
    engine::Color dim{0.45f, 0.45f, 0.5f, 0.75f};
    engine::Color lit{1, 1, 1, 1};

    void start() override;
    void update() override;

    bool fighting() const { return fighting_; }

private:
    void show(bool fight);
    bool fighting_ = false;
};

// The device's back key (Escape on a desktop) presses the level's pause button, and while
// the pause menu is up its resume button. Losing the window or being minimised pauses too,
// while the level is in play: after its end the end screens have the say.
class BackKeyPause : public engine::Behaviour {
public:
    std::string pause_button = kite_fly_names::kPauseButton;
    std::string resume_button = kite_fly_names::kResumeButton;

    void update() override;
    void on_application_focus(bool focused) override;
    void on_application_pause(bool paused) override;

private:
    // Presses the named button if it is on screen and can be pressed.
    bool press(const std::string& name);
    // Presses the pause button while the level is in play and not paused yet.
    bool pause_level();
};

}  // namespace kite_fly
