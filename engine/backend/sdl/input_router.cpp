/*
 * Translates SDL events into key, pointer, axis, focus and pause calls on the World, and raises
 * flags in AppRequests for what the front end must do itself. The router remembers what a single
 * event cannot tell: which fingers are down, whether the mouse button is held, where the stick and
 * D-pad stand, and whether the application is paused. Mouse and finger positions go through the
 * current window size, so that size must be set before positions are right. The synth functions
 * build real SDL events as plain bytes, and the free handle() unpacks them into the same router
 * method.
 */
#include "engine/backend/sdl/input_router.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/world.h"
#include "engine/render/render_pass.h"

namespace engine::sdl {

// pack() and the free handle() copy sizeof(SDL_Event) bytes to and from this buffer, so a smaller
// buffer would be overrun.
static_assert(sizeof(SDL_Event) <= sizeof(SyntheticEvent::bytes), "a synthetic event must hold an SDL_Event");

namespace {

// Physical positions, so WASD sits under the left hand on any keyboard layout.
bool key_for(SDL_Scancode sc, Key& out) {
    // On an unlisted key `out` stays unset, so callers may read it only after a true result.
    switch (sc) {
        case SDL_SCANCODE_LEFT: out = Key::Left; return true;
        case SDL_SCANCODE_RIGHT: out = Key::Right; return true;
        case SDL_SCANCODE_UP: out = Key::Up; return true;
        case SDL_SCANCODE_DOWN: out = Key::Down; return true;
        case SDL_SCANCODE_W: out = Key::W; return true;
        case SDL_SCANCODE_A: out = Key::A; return true;
        case SDL_SCANCODE_S: out = Key::S; return true;
        case SDL_SCANCODE_D: out = Key::D; return true;
        case SDL_SCANCODE_SPACE: out = Key::Space; return true;
        case SDL_SCANCODE_ESCAPE: out = Key::Escape; return true;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: out = Key::Enter; return true;
        case SDL_SCANCODE_F11: out = Key::F11; return true;
        case SDL_SCANCODE_F12: out = Key::F12; return true;
        case SDL_SCANCODE_AC_BACK: out = Key::Back; return true;
        case SDL_SCANCODE_P: out = Key::P; return true;
        case SDL_SCANCODE_Q: out = Key::Q; return true;
        case SDL_SCANCODE_E: out = Key::E; return true;
        default: return false;
    }
}

// Pad buttons become keyboard keys, so a press reaches the input as the same key event. The D-pad
// is absent because handle() takes it first and turns it into axes.
bool key_for_button(Uint8 button, Key& out) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: out = Key::Space; return true;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK: out = Key::Back; return true;
        case SDL_CONTROLLER_BUTTON_START: out = Key::Enter; return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = Key::Q; return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = Key::E; return true;
        default: return false;
    }
}

float stick_value(Sint16 raw) {
    // Sint16 runs from -32768 to 32767, so each side is divided by its own limit and both ends
    // reach exactly 1.
    float v = static_cast<float>(raw) / (raw < 0 ? 32768.0f : 32767.0f);
    if (std::fabs(v) < kStickDeadZone) return 0.0f;
    // Rescale past the dead zone so a small push still starts gently from zero.
    const float s = (std::fabs(v) - kStickDeadZone) / (1.0f - kStickDeadZone);
    // Half travel, about 0.5, gives (0.5 - 0.2) / 0.8 = 0.375, and full travel gives 1. copysign
    // puts back the direction that fabs removed.
    return std::copysign(std::min(1.0f, s), v);
}

}  // namespace

InputRouter::InputRouter() = default;

// The controllers in the map were opened by handle() and are owned here, which is also why the
// router cannot be copied: two copies would close the same handles.
InputRouter::~InputRouter() {
    for (auto& [id, c] : controllers_)
        if (c) SDL_GameControllerClose(c);
}

// A window reported as zero-sized is kept as 1 by 1, so the canvas fit is not asked to work with
// an empty window.
void InputRouter::set_window_size(int w, int h) {
    window_w_ = std::max(1, w);
    window_h_ = std::max(1, h);
}

Vec2 InputRouter::window_to_canvas(Vec2 p) const { return output_to_canvas(fit_canvas(window_w_, window_h_), p); }

// Gives -1 for an unknown finger when `create` is false. If fingers 1 and 2 are down and the first
// lifts, the next touch becomes 1 while the other stays 2.
int InputRouter::pointer_id_for(std::int64_t finger, bool create) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = 1;  // mouse is 0; fingers take the smallest free id
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& kv) { return kv.second == id; })) ++id;
    fingers_[finger] = id;
    return id;
}

// Works out both axes afresh from the held state, the D-pad overriding the stick on its own axis.
// With the stick at 0.375, holding left gives -1, holding left and right gives 0, and letting go
// of both brings 0.375 back.
void InputRouter::update_controller_axes(World& world) {
    float h = stick_.x, v = stick_.y;
    if (dpad_left_ || dpad_right_) h = (dpad_right_ ? 1.0f : 0.0f) - (dpad_left_ ? 1.0f : 0.0f);
    if (dpad_up_ || dpad_down_) v = (dpad_up_ ? 1.0f : 0.0f) - (dpad_down_ ? 1.0f : 0.0f);
    world.input().set_axis("Horizontal", AxisSource::Controller, h);
    world.input().set_axis("Vertical", AxisSource::Controller, v);
}

// Flags in `req` are set here but not cleared, so a request stays raised until the caller resets
// it.
void InputRouter::handle(const SDL_Event& e, World& world, AppRequests& req) {
    Input& in = world.input();
    switch (e.type) {
        case SDL_QUIT: req.quit = true; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            if (down && e.key.repeat) break;  // held keys are held, not pressed again
            Key k;
            if (!key_for(e.key.keysym.scancode, k)) break;
            // F11 and F12 raise a request and still go on as ordinary key events. Repeats were
            // dropped above, so holding F11 toggles fullscreen once.
            if (down && k == Key::F11) req.toggle_fullscreen = true;
            if (down && k == Key::F12) req.screenshot = true;
            in.key_event(k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                break;  // touches come as fingers
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            // Lets Down and Up strictly alternate for pointer 0: a release whose press was not
            // seen, or a second press in a row, goes no further.
            if (down == mouse_down_) break;
            mouse_down_ = down;
            const Vec2 p = window_to_canvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            in.pointer_event({down ? PointerPhase::Down : PointerPhase::Up, 0, p});
            break;
        }
        case SDL_MOUSEMOTION: {
            // Movement counts only as a drag, so hovering without the button sends nothing.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouse_down_) break;
            const Vec2 p = window_to_canvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            in.pointer_event({PointerPhase::Move, 0, p});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives finger positions as fractions of the window. In a 1280 by 720 window,
            // (0.5, 0.5) becomes (640, 360), which then takes the same path to the canvas as the
            // mouse.
            const Vec2 p = window_to_canvas(
                {e.tfinger.x * static_cast<float>(window_w_), e.tfinger.y * static_cast<float>(window_h_)});
            const std::int64_t f = static_cast<std::int64_t>(e.tfinger.fingerId);
            if (e.type == SDL_FINGERDOWN) {
                in.pointer_event({PointerPhase::Down, pointer_id_for(f, true), p});
            } else {
                const int id = pointer_id_for(f, false);
                // A move or lift from a finger that was not seen going down has no pointer to
                // belong to.
                if (id < 0) break;
                if (e.type == SDL_FINGERMOTION) {
                    in.pointer_event({PointerPhase::Move, id, p});
                } else {
                    in.pointer_event({PointerPhase::Up, id, p});
                    // The id is freed only at the lift, so it stays the same for the whole touch.
                    fingers_.erase(f);
                }
            }
            break;
        }
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index in this event but an instance id in the removal event, so
            // the map is keyed by the instance id asked of the opened controller.
            if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
                const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
                // Opening a controller that is already open only adds a reference, so the extra
                // one is given back and the map keeps a single reference per pad.
                if (controllers_.count(id)) SDL_GameControllerClose(c);
                else controllers_[id] = c;
            }
            break;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                SDL_GameControllerClose(it->second);
                controllers_.erase(it);
            }
            // An unplugged pad must not leave the kite steering.
            stick_ = {0, 0};
            // Stick and D-pad state is shared by all pads, so removing one centres the axes even
            // if another is being held; that one counts again at its next event.
            dpad_up_ = dpad_down_ = dpad_left_ = dpad_right_ = false;
            update_controller_axes(world);
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // Only the left stick steers. Other axes, triggers included, leave before the update.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = stick_value(e.caxis.value);
            else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                stick_.y = -stick_value(e.caxis.value);  // SDL's y points down
            else break;
            update_controller_axes(world);
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
            // D-pad buttons are stored as held flags, so that opposite directions and the fallback
            // to the stick can be worked out; the others go through key_for_button().
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_UP:
                    dpad_up_ = down;
                    update_controller_axes(world);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                    dpad_down_ = down;
                    update_controller_axes(world);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                    dpad_left_ = down;
                    update_controller_axes(world);
                    break;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                    dpad_right_ = down;
                    update_controller_axes(world);
                    break;
                default: {
                    Key k;
                    if (key_for_button(e.cbutton.button, k)) in.key_event(k, down);
                }
            }
            break;
        }
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: world.send_application_focus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: world.send_application_focus(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    // One restore can bring several of the window events below, and the mobile
                    // background events use the same flag, so the world hears of a pause or resume
                    // only when the state really changes.
                    if (!minimized_) {
                        minimized_ = true;
                        world.send_application_pause(true);
                    }
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                case SDL_WINDOWEVENT_SHOWN:
                    if (minimized_) {
                        minimized_ = false;
                        world.send_application_pause(false);
                    }
                    break;
                // SDL sends this for size changes made by the user and by the program alike, with
                // the new width and height in data1 and data2.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    set_window_size(e.window.data1, e.window.data2);
                    req.resized = true;
                    break;
                case SDL_WINDOWEVENT_CLOSE: req.quit = true; break;
                default: break;
            }
            break;
        // On mobile systems these stand in for minimise and restore.
        case SDL_APP_WILLENTERBACKGROUND:
            if (!minimized_) {
                minimized_ = true;
                world.send_application_pause(true);
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (minimized_) {
                minimized_ = false;
                world.send_application_pause(false);
            }
            break;
        default: break;
    }
}

// ---------------------------------------------------------------- synthetic events

namespace {

// The zeroed start gives the bytes past the end of SDL_Event a fixed value.
SyntheticEvent pack(const SDL_Event& e) {
    SyntheticEvent s{};
    std::memcpy(s.bytes, &e, sizeof(SDL_Event));
    return s;
}

}  // namespace

SyntheticEvent synth_key(std::string_view key_name, bool down, bool repeat) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    // A string_view need not end in a null character, and SDL's lookup needs one. A name SDL does
    // not know gives the unknown scancode, which key_for() turns down, so the event does nothing.
    const std::string name(key_name);
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.scancode = SDL_GetScancodeFromName(name.c_str());
    e.key.keysym.sym = SDL_GetKeyFromScancode(e.key.keysym.scancode);
    return pack(e);
}

// `which` stays 0, which is not SDL's touch mouse id, so the router takes this for a real mouse.
SyntheticEvent synth_mouse_button(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return pack(e);
}

// The same button event marked as coming from touch. The router drops it, since the finger events
// already carry the touch.
SyntheticEvent synth_touch_mouse_button(int x, int y, bool down) {
    SDL_Event e;
    const SyntheticEvent s = synth_mouse_button(x, y, down);
    std::memcpy(&e, s.bytes, sizeof(SDL_Event));
    e.button.which = SDL_TOUCH_MOUSEID;
    return pack(e);
}

// Has an effect only between a synthetic press and its release, because the router ignores motion
// without the button.
SyntheticEvent synth_mouse_motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return pack(e);
}

SyntheticEvent synth_finger(int phase, std::int64_t finger_id, float x, float y) {
    SDL_Event e{};
    // Any phase other than 0 or 1 is taken as a lift.
    e.type = phase == 0 ? SDL_FINGERDOWN : (phase == 1 ? SDL_FINGERMOTION : SDL_FINGERUP);
    e.tfinger.fingerId = static_cast<SDL_FingerID>(finger_id);
    e.tfinger.x = x;
    e.tfinger.y = y;
    return pack(e);
}

SyntheticEvent synth_controller_axis(std::string_view axis, int value, std::int32_t which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    // An unknown name comes back as -1 and is stored as 255, which matches neither stick axis, so
    // the router ignores it.
    e.caxis.axis = static_cast<Uint8>(SDL_GameControllerGetAxisFromString(std::string(axis).c_str()));
    // Clamping before the narrowing cast keeps the sign: 40000 becomes 32767, where a bare cast
    // would wrap to -25536.
    e.caxis.value = static_cast<Sint16>(std::clamp(value, -32768, 32767));
    return pack(e);
}

SyntheticEvent synth_controller_button(std::string_view button, bool down, std::int32_t which) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = which;
    // As with axes, an unknown name becomes 255 and maps to no key.
    e.cbutton.button = static_cast<Uint8>(SDL_GameControllerGetButtonFromString(std::string(button).c_str()));
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    return pack(e);
}

SyntheticEvent synth_controller_removed(std::int32_t which) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = which;
    return pack(e);
}

// The router reads w and h only for Resized; for the other changes they are carried along unused.
SyntheticEvent synth_window(WindowChange change, int w, int h) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    switch (change) {
        case WindowChange::FocusGained: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
        case WindowChange::FocusLost: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
        case WindowChange::Minimized: e.window.event = SDL_WINDOWEVENT_MINIMIZED; break;
        case WindowChange::Restored: e.window.event = SDL_WINDOWEVENT_RESTORED; break;
        case WindowChange::Resized: e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; break;
        case WindowChange::Close: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    }
    e.window.data1 = w;
    e.window.data2 = h;
    return pack(e);
}

SyntheticEvent synth_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return pack(e);
}

void handle(InputRouter& router, const SyntheticEvent& s, World& world, AppRequests& requests) {
    SDL_Event e;
    // Copying into a real SDL_Event, rather than casting the byte buffer, keeps the access well
    // defined.
    std::memcpy(&e, s.bytes, sizeof(SDL_Event));
    router.handle(e, world, requests);
}

}  // namespace engine::sdl
