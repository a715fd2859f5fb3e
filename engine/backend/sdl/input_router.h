#pragma once
// Turns SDL events into the engine's input and application events: keys, mouse and touch in
// canvas units, game controllers on the named axes, window focus and minimise.
// SDL's types are only named here, so tests and the app can use it without seeing SDL.
#include <cstdint>
#include <map>
#include <string_view>

#include "engine/math/math.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace engine {
class World;
}

namespace engine::sdl {

// What the front end itself has to act on.
struct AppRequests {
    bool quit = false;
    bool toggle_fullscreen = false;
    bool screenshot = false;
    bool resized = false;
};

// Stick travel below this reads as centred, so a worn pad does not steer by itself.
constexpr float kStickDeadZone = 0.2f;

class InputRouter {
public:
    InputRouter();
    ~InputRouter();
    InputRouter(const InputRouter&) = delete;
    InputRouter& operator=(const InputRouter&) = delete;

    // Window size in window coordinates (what mouse and touch positions are measured in).
    void set_window_size(int w, int h);
    Vec2 window_to_canvas(Vec2 window_point) const;

    void handle(const SDL_Event& e, World& world, AppRequests& requests);

    bool minimized() const { return minimized_; }
    int open_controllers() const { return static_cast<int>(controllers_.size()); }

private:
    void update_controller_axes(World& world);
    int pointer_id_for(std::int64_t finger, bool create);

    int window_w_ = 1280, window_h_ = 720;
    bool mouse_down_ = false;
    bool minimized_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id -> pointer id (1..)
    std::map<std::int32_t, SDL_GameController*> controllers_;
    Vec2 stick_{0, 0};  // x right, y up, after the dead zone
    bool dpad_up_ = false, dpad_down_ = false, dpad_left_ = false, dpad_right_ = false;
};

// Real SDL events made from plain words, so tests and scripted players go through the same
// translation as a person at the keyboard.
struct SyntheticEvent {
    alignas(8) unsigned char bytes[64];
};
enum class WindowChange { FocusGained, FocusLost, Minimized, Restored, Resized, Close };
// Key names as SDL spells them: "Left", "W", "Space", "Escape", "F11", "AC Back".
SyntheticEvent synth_key(std::string_view key_name, bool down, bool repeat = false);
// Window coordinates.
SyntheticEvent synth_mouse_button(int x, int y, bool down);
SyntheticEvent synth_mouse_motion(int x, int y);
SyntheticEvent synth_touch_mouse_button(int x, int y, bool down);  // SDL's echo of a touch
// phase 0 down, 1 move, 2 up; x, y as fractions of the window.
SyntheticEvent synth_finger(int phase, std::int64_t finger_id, float x, float y);
// Controller names as SDL spells them: axes "leftx", "lefty"; buttons "a", "b", "back", "dpup".
SyntheticEvent synth_controller_axis(std::string_view axis, int value, std::int32_t which = 0);
SyntheticEvent synth_controller_button(std::string_view button, bool down, std::int32_t which = 0);
SyntheticEvent synth_controller_removed(std::int32_t which = 0);
SyntheticEvent synth_window(WindowChange change, int w = 0, int h = 0);
SyntheticEvent synth_quit();
void handle(InputRouter& router, const SyntheticEvent& e, World& world, AppRequests& requests);

}  // namespace engine::sdl
