/*
 * Collects input between frames and publishes it in one go at the Input phase, so what counts as
 * current stays fixed until the next begin_frame(). Axes keep one value per source, and reading an
 * axis picks among them.
 */
#include "engine/input/input.h"

#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {
// This frame's events become current before the UI routes them (phase 4).
struct InputSlot final : Subsystem {
    Input input;
    void frame(FramePhase phase, World&, double) override {
        if (phase == FramePhase::Input) input.begin_frame();
    }
};
}  // namespace

Input& World::input() { return subsystem<InputSlot>(SubsystemSlot::Input).input; }

void Input::key_event(Key k, bool down) {
    auto i = static_cast<std::size_t>(k);
    // Only a change from up to down counts as a press; repeated down events while the key is held
    // add nothing.
    if (down && !held_[i]) down_pending_[i] = true;
    held_[i] = down;
    if (down && (k == Key::Escape || k == Key::Back)) back_pending_ = true;
}

void Input::set_axis(std::string_view name, AxisSource src, float value) {
    auto it = axes_.find(name);
    if (it == axes_.end())
        it = axes_.emplace(std::string(name), std::array<float, static_cast<std::size_t>(AxisSource::Count)>{}).first;
    it->second[static_cast<std::size_t>(src)] = value;
}

float Input::axis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it == axes_.end()) return 0.0f;
    float best = 0.0f;
    // The largest magnitude wins with its sign kept: 0.4 and -1 give -1. On a tie the earlier
    // source stays, as the comparison is strict.
    for (float v : it->second)
        if (std::fabs(v) > std::fabs(best)) best = v;
    return best;
}

void Input::begin_frame() {
    // Presses are latched apart from held_, so a key pressed and released between two frames still
    // shows as down for one frame.
    down_now_ = down_pending_;
    down_pending_ = {};
    back_now_ = back_pending_;
    back_pending_ = false;
    pointer_now_.swap(pending_pointer_);
    pending_pointer_.clear();
    auto held = [&](Key k) { return held_[static_cast<std::size_t>(k)] ? 1.0f : 0.0f; };
    // Opposite keys cancel to 0, and Right with D still gives 1, not 2.
    set_axis("Horizontal", AxisSource::Keyboard,
             (held(Key::Right) > 0 || held(Key::D) > 0 ? 1.0f : 0.0f) -
                 (held(Key::Left) > 0 || held(Key::A) > 0 ? 1.0f : 0.0f));
    set_axis("Vertical", AxisSource::Keyboard,
             (held(Key::Up) > 0 || held(Key::W) > 0 ? 1.0f : 0.0f) -
                 (held(Key::Down) > 0 || held(Key::S) > 0 ? 1.0f : 0.0f));
}

}  // namespace engine
