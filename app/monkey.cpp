#include "app/monkey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

namespace kite_app {

namespace {

using engine::Vec2;

constexpr float kCanvasW = 1280.0f, kCanvasH = 720.0f;
// A drag moves this far a frame at most, in canvas units; now and then it jumps anywhere.
constexpr float kDragStep = 40.0f;
constexpr float kDragJumpShare = 0.05f;
// Once away, the game comes back to the front soon: most of the run is played in front.
constexpr float kComeBackChance = 0.04f;

Vec2 clamp_to_canvas(Vec2 p) { return {std::clamp(p.x, 0.0f, kCanvasW), std::clamp(p.y, 0.0f, kCanvasH)}; }

}  // namespace

Monkey::Monkey(std::uint64_t seed, double min_frame_time, double max_frame_time)
    : rng_(seed ^ 0x6d6f6e6b6579ull), min_dt_(min_frame_time), max_dt_(max_frame_time) {}

std::optional<double> Monkey::frame_time() {
    if (!chance(kOddFrameChance)) return engine::kDefaultFrameTime;
    ++stats_.odd_frames;
    const float r = rng_.value();
    double dt;
    if (r < 0.6f) dt = rng_.range_float(static_cast<float>(min_dt_), 0.1f);  // the stutters of a real machine
    else if (r < 0.9f)  // anywhere in the bounds, evenly in their logarithm
        dt = std::exp(rng_.range_float(static_cast<float>(std::log(min_dt_)), static_cast<float>(std::log(max_dt_))));
    else dt = r < 0.95f ? min_dt_ : max_dt_;
    return std::clamp(dt, min_dt_, max_dt_);
}

// Each frame, in this order:
// 1. Look again at which widgets the scene shows: after a scene change, and every few frames
//    (dialogs open and close).
// 2. Pointers: a free one may go down (on a widget or anywhere), a held one drags or comes up.
// 3. Keys: one may go down or come up.
// 4. The stick: an axis may move, to a side, to the middle or anywhere between.
// 5. The back key, now and then.
// 6. The application: the focus may go away and come back; the game may be paused (losing the
//    focus first, as on a phone) and resumed.
void Monkey::before_frame(engine::World& w) {
    if (scanned_at_ < 0 || stats_.frames - scanned_at_ >= kRescanFrames) scan_widgets(w);
    pointers(w);
    keys(w);
    stick(w);
    if (chance(kBackChance)) {
        w.input().back_pressed();
        ++stats_.backs;
    }
    application(w);
}

void Monkey::after_frame(engine::World& w) {
    ++stats_.frames;
    if (w.scene_name() != scene_) {
        if (!scene_.empty()) ++stats_.scene_changes;
        scene_ = w.scene_name();
        stats_.scenes.insert(scene_);
        scanned_at_ = -1;
    }
}

void Monkey::on_log(std::string_view line) {
    for (const char c : line)
        stats_.log_digest = (stats_.log_digest ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    stats_.log_digest = (stats_.log_digest ^ '\n') * 1099511628211ull;
}

bool Monkey::start_again_after_quit(engine::World& w) {
    ++stats_.restarts;
    let_go_of_everything(w);
    return true;
}

std::string Monkey::summary() const {
    std::string scenes;
    for (const auto& s : stats_.scenes) scenes += (scenes.empty() ? "" : ",") + s;
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(stats_.log_digest));
    auto n = [](long long v) { return std::to_string(v); };
    return "monkey: frames=" + n(stats_.frames) + " scenes=" + scenes + " scene_changes=" + n(stats_.scene_changes) +
           " restarts=" + n(stats_.restarts) + " presses=" + n(stats_.presses) + " drags=" + n(stats_.drags) +
           " releases=" + n(stats_.releases) + " keys=" + n(stats_.keys) + " axes=" + n(stats_.axes) +
           " backs=" + n(stats_.backs) + " focus=" + n(stats_.focus_changes) + " pause=" + n(stats_.pause_changes) +
           " odd_frames=" + n(stats_.odd_frames) + " log=" + digest;
}

void Monkey::scan_widgets(engine::World& w) {
    widgets_.clear();
    for (const auto& o : w.objects()) {
        if (!o->active_in_hierarchy()) continue;
        auto* s = o->get_component<engine::Selectable>();
        if (!s || !s->interactable || !s->is_active_and_enabled()) continue;
        if (auto* rt = o->get_component<engine::RectTransform>()) {
            const engine::Rect r = rt->rect();
            widgets_.push_back({r.x, r.y, r.w, r.h});
        }
    }
    scanned_at_ = stats_.frames;
}

Vec2 Monkey::anywhere() { return {rng_.range_float(0.0f, kCanvasW), rng_.range_float(0.0f, kCanvasH)}; }

Vec2 Monkey::press_point() {
    if (widgets_.empty() || !chance(kOnWidgetShare)) return anywhere();
    const Target& t = widgets_[static_cast<std::size_t>(rng_.range_int(0, static_cast<int>(widgets_.size()) - 1))];
    return clamp_to_canvas({t.x + rng_.value() * t.w, t.y + rng_.value() * t.h});
}

void Monkey::pointers(engine::World& w) {
    for (Pointer& p : pointers_) {
        if (!p.down) {
            if (!chance(kPressChance)) continue;
            p.at = press_point();
            p.down = true;
            w.input().pointer_event({engine::PointerPhase::Down, p.id, p.at});
            ++stats_.presses;
        } else if (chance(kReleaseChance)) {
            w.input().pointer_event({engine::PointerPhase::Up, p.id, p.at});
            p.down = false;
            ++stats_.releases;
        } else if (chance(0.7f)) {
            p.at = chance(kDragJumpShare) ? anywhere()
                                          : clamp_to_canvas(p.at + Vec2{rng_.range_float(-kDragStep, kDragStep),
                                                                        rng_.range_float(-kDragStep, kDragStep)});
            w.input().pointer_event({engine::PointerPhase::Move, p.id, p.at});
            ++stats_.drags;
        }
    }
}

void Monkey::keys(engine::World& w) {
    if (!chance(kKeyChance)) return;
    const int k = rng_.range_int(0, static_cast<int>(engine::Key::Count) - 1);
    const auto held = std::find(held_keys_.begin(), held_keys_.end(), k);
    const bool down = held == held_keys_.end();
    if (down) held_keys_.push_back(k);
    else held_keys_.erase(held);
    w.input().key_event(static_cast<engine::Key>(k), down);
    ++stats_.keys;
}

void Monkey::stick(engine::World& w) {
    if (!chance(kAxisChance)) return;
    const char* axis = chance(0.5f) ? "Horizontal" : "Vertical";
    const float r = rng_.value();
    const float value = r < 0.3f ? 0.0f : r < 0.5f ? (chance(0.5f) ? -1.0f : 1.0f) : rng_.range_float(-1.0f, 1.0f);
    w.input().set_axis(axis, engine::AxisSource::Controller, value);
    ++stats_.axes;
}

void Monkey::application(engine::World& w) {
    auto focus = [&](bool on) {
        focused_ = on;
        w.send_application_focus(on);
        ++stats_.focus_changes;
    };
    auto pause = [&](bool on) {
        paused_ = on;
        w.send_application_pause(on);
        ++stats_.pause_changes;
    };
    if (paused_) {
        if (chance(kComeBackChance)) pause(false);
        return;
    }
    if (chance(kPauseChance)) {
        if (focused_) focus(false);
        pause(true);
        return;
    }
    if (chance(focused_ ? kFocusChance : kComeBackChance)) focus(!focused_);
}

void Monkey::let_go_of_everything(engine::World& w) {
    for (Pointer& p : pointers_)
        if (p.down) {
            w.input().pointer_event({engine::PointerPhase::Up, p.id, p.at});
            p.down = false;
            ++stats_.releases;
        }
    for (const int k : held_keys_) w.input().key_event(static_cast<engine::Key>(k), false);
    held_keys_.clear();
    w.input().set_axis("Horizontal", engine::AxisSource::Controller, 0.0f);
    w.input().set_axis("Vertical", engine::AxisSource::Controller, 0.0f);
    if (paused_) {
        paused_ = false;
        w.send_application_pause(false);
    }
    if (!focused_) {
        focused_ = true;
        w.send_application_focus(true);
    }
}

}  // namespace kite_app
