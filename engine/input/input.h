#pragma once
// Named axes, keys, the back key and pointer events. Backends feed it; the UI system and
// scripts read it. Axes are the strongest of their sources (keys, controller, on-screen stick).
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.h"

namespace engine {

enum class Key : std::uint8_t {
    Left,
    Right,
    Up,
    Down,
    W,
    A,
    S,
    D,
    Space,
    Escape,
    Enter,
    F11,
    F12,
    Back,
    P,
    Q,
    E,
    Count
};

enum class AxisSource : std::uint8_t { Keyboard, Controller, OnScreen, Script, Count };

enum class PointerPhase : std::uint8_t { Down, Move, Up };

struct PointerEvent {
    PointerPhase phase = PointerPhase::Down;
    int id = 0;      // mouse 0, touches 1.., a script or bot may use its own ids
    Vec2 pos{0, 0};  // canvas units (1280x720 layout), y down
};

class Input {
public:
    // Backend side.
    void key_event(Key k, bool down);
    void pointer_event(PointerEvent e) { pending_pointer_.push_back(e); }
    void set_axis(std::string_view name, AxisSource src, float value);
    void back_pressed() { back_pending_ = true; }

    // Script side.
    float axis(std::string_view name) const;
    bool key_held(Key k) const { return held_[static_cast<std::size_t>(k)]; }
    bool key_down_this_frame(Key k) const { return down_now_[static_cast<std::size_t>(k)]; }
    bool back_key_this_frame() const { return back_now_; }
    const std::vector<PointerEvent>& pointer_events() const { return pointer_now_; }

    // Frame loop: moves pending events into "this frame" and derives key axes.
    void begin_frame();

private:
    std::array<bool, static_cast<std::size_t>(Key::Count)> held_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_pending_{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> down_now_{};
    bool back_pending_ = false;
    bool back_now_ = false;
    std::vector<PointerEvent> pending_pointer_;
    std::vector<PointerEvent> pointer_now_;
    std::map<std::string, std::array<float, static_cast<std::size_t>(AxisSource::Count)>, std::less<>> axes_;
};

}  // namespace engine
