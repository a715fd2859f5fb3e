/*
 * Lays out widgets on the 1280x720 canvas, splits sized text into spans, runs the widgets and
 * hands input to them. Rects are not stored: a query works its way up the parents again, so a
 * changed transform shows at the next call. Canvases and selectables enter and leave the UiSystem
 * lists through attached and detached. In the Input phase of a frame dispatch runs, hotkeys first
 * and pointer events after them. A pointer that goes down on a widget stays tied to it through
 * captured_ until it comes up, wherever it moves.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Objects without a RectTransform are skipped when looking for the parent rect, although
// scale_of_chain still counts their scale.
const RectTransform* parent_rect_transform(const GameObject& go) {
    for (GameObject* p = go.parent(); p; p = p->parent())
        if (auto* rt = p->get_component<RectTransform>()) return rt;
    return nullptr;
}

Vec2 scale_of_chain(const GameObject* go) {
    Vec2 s(1, 1);
    for (const GameObject* p = go; p; p = p->parent()) {
        const Vec3 ls = p->transform().local_scale();
        s *= Vec2(ls.x, ls.y);
    }
    return s;
}

// Canvas-space rect of a RectTransform with the given accumulated scale.
Rect place(const RectTransform& rt, bool with_own_scale) {
    const RectTransform* parent = parent_rect_transform(rt.game_object());
    // With no RectTransform above it, a widget is anchored to the whole canvas.
    const Rect pr = parent ? parent->rect() : Rect{0, 0, kCanvasWidth, kCanvasHeight};
    const GameObject* parent_go = rt.game_object().parent();
    const Vec2 parent_scale = parent_go ? scale_of_chain(parent_go) : Vec2(1, 1);
    Vec2 scale = parent_scale;
    if (with_own_scale) {
        const Vec3 ls = rt.transform().local_scale();
        scale *= Vec2(ls.x, ls.y);
    }
    // A stretched rect ignores anchor, pivot, size and offset. pr already carries the parent
    // rect's scale, so just the own scale is applied, about the centre: 1280 wide at scale 0.5
    // becomes 640 wide, starting at x = 320.
    if (rt.stretch) {
        if (!with_own_scale) return pr;
        const Vec3 ls = rt.transform().local_scale();
        const Vec2 c = pr.center();
        return {c.x - pr.w * ls.x * 0.5f, c.y - pr.h * ls.y * 0.5f, pr.w * ls.x, pr.h * ls.y};
    }
    const Vec2 anchor_pt{pr.x + rt.anchor.x * pr.w, pr.y + rt.anchor.y * pr.h};
    // The offset takes the parents' scale but not the own one, so growing a widget leaves its
    // pivot in place. Anchor 0.5 in a 1280 wide parent with offset 100 puts the pivot at x = 740;
    // a width of 200 with pivot 0.5 then starts at 640.
    const Vec2 pivot_pt = anchor_pt + rt.anchored_position * parent_scale;
    const Vec2 sz = rt.size * scale;
    return {pivot_pt.x - rt.pivot.x * sz.x, pivot_pt.y - rt.pivot.y * sz.y, sz.x, sz.y};
}

// Null counts as unusable, so the result of a failed get_component can be passed straight in.
bool usable(const Behaviour* b) { return b && b->is_alive() && b->is_active_and_enabled(); }

}  // namespace

// ---------------------------------------------------------------- layout

Rect RectTransform::rect() const { return place(*this, true); }
Rect RectTransform::layout_rect() const { return place(*this, false); }

Vec2 RectTransform::pivot_point() const {
    const Rect r = rect();
    return {r.x + pivot.x * r.w, r.y + pivot.y * r.h};
}

float RectTransform::rotation_z() const {
    float z = 0;
    // Adding up the z angles gives the true screen rotation as long as nothing in the chain is
    // turned about x or y.
    for (const GameObject* p = &game_object(); p; p = p->parent()) z += p->transform().local_euler_angles().z;
    return wrap_degrees(z);
}

namespace {
// Pointer and key events go to widgets in phase 4, after input has taken them in.
struct UiSlot final : Subsystem {
    UiSystem ui;
    void frame(FramePhase phase, World& world, double) override {
        if (phase == FramePhase::Input) ui.dispatch(world.input());
    }
};
}  // namespace

UiSystem& World::ui() { return subsystem<UiSlot>(SubsystemSlot::Ui).ui; }

void Canvas::attached() { world().ui().add(this); }
void Canvas::detached() { world().ui().remove(this); }

// ---------------------------------------------------------------- rich text

std::vector<TextSpan> parse_rich_text(std::string_view text, int base_size) {
    std::vector<TextSpan> out;
    // A stack of sizes whose bottom entry, base_size, is never popped, so sizes.back() is always
    // valid. With base 32, "12<size=20>mtr</size>" gives {"12", 32} and {"mtr", 20}.
    std::vector<int> sizes{base_size};
    std::string current;
    auto flush = [&] {
        // Empty runs make no span, so neighbouring tags or an empty text add nothing.
        if (!current.empty()) out.push_back({current, sizes.back()});
        current.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                const std::string_view tag = text.substr(i + 1, close - i - 1);
                if (tag.substr(0, 5) == "size=") {
                    const std::string_view num = tag.substr(5);
                    int v = 0;
                    // Four digits at most keep v at 9999 or below, so the sum cannot overflow. An
                    // empty, zero or signed number leaves the tag to be shown as text.
                    bool ok = !num.empty() && num.size() <= 4;
                    for (char c : num) {
                        if (c < '0' || c > '9') ok = false;
                        else v = v * 10 + (c - '0');
                    }
                    if (ok && v > 0) {
                        flush();
                        sizes.push_back(v);
                        i = close + 1;
                        continue;
                    }
                } else if (tag == "/size" && sizes.size() > 1) {
                    flush();
                    sizes.pop_back();
                    i = close + 1;
                    continue;
                }
            }
        }
        // A '<' that opens no valid tag lands here as well. The scan moves on by one character
        // only, so a good tag further along, as in "a < b <size=20>", is still found.
        current.push_back(text[i]);
        ++i;
    }
    flush();
    return out;
}

// ---------------------------------------------------------------- selectables

void Selectable::attached() { world().ui().add(this); }
void Selectable::detached() { world().ui().remove(this); }
void Selectable::pointer_down(Vec2) { pressed_ = true; }
void Selectable::pointer_move(Vec2) {}
void Selectable::pointer_up(Vec2, bool) { pressed_ = false; }
// A widget disabled while held must not come back pressed. For a Button this also means that the
// later release returns early and calls no handlers.
void Selectable::on_disable() { pressed_ = false; }

void Button::pointer_down(Vec2) { press(); }
void Button::pointer_up(Vec2, bool inside) { release(inside); }

void Button::press() {
    if (!interactable || pressed_) return;
    // Set before the handlers run, so a handler that calls press() again returns at once.
    pressed_ = true;
    auto handlers = on_press;  // a handler may change the list
    for (auto& h : handlers) h();
}

void Button::release(bool click) {
    // Without a press that took effect nothing fires, for instance when the button was not
    // interactable as the pointer went down.
    if (!pressed_) return;
    pressed_ = false;
    auto rel = on_release;
    for (auto& h : rel) h();
    // interactable is read after the release handlers, so one of them can still call off the
    // click.
    if (click && interactable) {
        auto clicks = on_click;
        for (auto& h : clicks) h();
    }
}

float Slider::normalized_value() const {
    const float range = max_value - min_value;
    // An empty or reversed range reads as 0 instead of dividing by zero or by a negative number.
    return range > 0 ? (value_ - min_value) / range : 0.0f;
}

void Slider::set_value(float v) {
    // std::clamp is undefined when the lower limit exceeds the upper one, so reversed limits are
    // put in order first, and stay so in the fields.
    if (max_value < min_value) std::swap(max_value, min_value);
    v = std::clamp(v, min_value, max_value);
    if (whole_numbers) v = std::round(v);
    // Also ends the recursion when a handler sets the same value again.
    if (v == value_) return;
    value_ = v;
    auto handlers = on_value_changed;
    for (auto& h : handlers) h(value_);
}

void Slider::set_from_pointer(Vec2 p) {
    auto* rt = game_object().get_component<RectTransform>();
    if (!rt || !interactable) return;
    const Rect r = rt->rect();
    if (r.w <= 0) return;
    // A captured pointer may be dragged past either end, where the clamp holds the value at the
    // limit. On a rect from x = 100, 200 wide, p.x = 150 gives t = 0.25, which is 2 in a range of
    // 0..8.
    const float t = std::clamp((p.x - r.x) / r.w, 0.0f, 1.0f);
    set_value(min_value + t * (max_value - min_value));
}

void Slider::pointer_down(Vec2 p) {
    Selectable::pointer_down(p);
    set_from_pointer(p);
}

void Slider::pointer_move(Vec2 p) {
    if (pressed_) set_from_pointer(p);
}

void Slider::follow_keys() {
    if (!has_keys || !interactable) return;
    const Input& in = world().input();
    const float dir = (in.key_held(increase_key) ? 1.0f : 0.0f) - (in.key_held(decrease_key) ? 1.0f : 0.0f);
    if (dir == 0.0f) {
        // With no key or both keys held the leftover is dropped, so the next press starts from
        // nothing.
        key_carry_ = 0.0f;
        return;
    }
    key_carry_ += dir * key_speed * world().unscaled_delta_time();
    // Whole-number sliders gather movement until it makes a full unit. At key_speed 3 with frames
    // of 0.25 s the carry goes 0.75, then 1.5: the value steps by 1 and 0.5 stays. trunc rounds
    // toward zero, so the decrease key behaves alike.
    const float step = whole_numbers ? std::trunc(key_carry_) : key_carry_;
    if (step == 0.0f) return;
    key_carry_ -= step;
    set_value(value_ + step);
}

void Slider::update() {
    follow_keys();
    auto* rt = game_object().get_component<RectTransform>();
    if (!rt) return;
    const float nv = normalized_value();
    if (auto* f = fill_rect.get()) {
        // Stretching would make place ignore the size set below. The fill hangs from the left
        // middle, so it grows to the right.
        f->stretch = false;
        f->anchor = {0, 0.5f};
        f->pivot = {0, 0.5f};
        f->anchored_position = {0, 0};
        // Uses the unscaled size, because place applies the parents' scale to the fill by itself.
        // A 200 wide slider at 0.25 gives 50.
        f->size = {rt->size.x * nv, f->size.y};
    }
    if (auto* h = handle_rect.get()) {
        h->stretch = false;
        // An anchor is a fraction of the parent rect, so the normalized value serves as it is.
        h->anchor = {nv, 0.5f};
        h->anchored_position = {0, 0};
    }
}

void VirtualJoystick::set_from_pointer(Vec2 p) {
    auto* rt = game_object().get_component<RectTransform>();
    if (!rt) return;
    // The lower bound of 1 keeps a zero radius from dividing by zero. With radius 90, a touch 45
    // right of and 45 above the centre ends as (0.5, 0.5) once y is flipped.
    const Vec2 d = (p - rt->rect().center()) / std::max(1.0f, radius);
    Vec2 v{d.x, -d.y};  // axes are y up
    const float len = glm::length(v);
    // Beyond the rim only the direction counts: (3, 4) becomes (0.6, 0.8). Inside it the length is
    // kept as a partial push.
    if (len > 1.0f) v /= len;
    value_ = v;
    world().input().set_axis(horizontal_axis, AxisSource::OnScreen, v.x);
    world().input().set_axis(vertical_axis, AxisSource::OnScreen, v.y);
}

void VirtualJoystick::pointer_down(Vec2 p) {
    if (!interactable) return;
    Selectable::pointer_down(p);
    set_from_pointer(p);
}

void VirtualJoystick::pointer_move(Vec2 p) {
    if (pressed_) set_from_pointer(p);
}

// Without these zeros the stick's last push would stay on the axes after the finger has left.
void VirtualJoystick::release_axes() {
    value_ = {0, 0};
    world().input().set_axis(horizontal_axis, AxisSource::OnScreen, 0);
    world().input().set_axis(vertical_axis, AxisSource::OnScreen, 0);
}

void VirtualJoystick::pointer_up(Vec2 p, bool inside) {
    Selectable::pointer_up(p, inside);
    release_axes();
}

void VirtualJoystick::on_disable() {
    Selectable::on_disable();
    release_axes();
}

void VirtualJoystick::update() {
    const float h = world().input().axis(horizontal_axis);
    const float v = world().input().axis(vertical_axis);
    Vec2 shown = pressed_ ? value_ : Vec2(h, v);
    // Two full axes make (1, 1), of length 1.41, which is brought back onto the circle at about
    // (0.71, 0.71).
    if (glm::length(shown) > 1.0f) shown = glm::normalize(shown);
    // Canvas y runs down, hence the minus. A full push moves the knob 0.6 of the radius, 54 units
    // at 90.
    if (auto* k = knob.get()) k->anchored_position = Vec2(shown.x, -shown.y) * radius * 0.6f;
    // At rest the indicator keeps its last heading; atan2 of two zeros would turn it back to up.
    if (h != 0.0f || v != 0.0f) {
        if (GameObject* ind = direction_indicator.get()) {
            // Pointing up is 0; right is -90, as a counter-clockwise angle on screen.
            const float z = rad_to_deg(std::atan2(-h, v));
            ind->transform().set_local_rotation(euler(0, 0, z));
        }
    }
}

// ---------------------------------------------------------------- particles

void ParticleBurst::play() {
    auto* rt = game_object().get_component<RectTransform>();
    const Vec2 origin = rt ? rt->rect().center() : Vec2(kCanvasWidth * 0.5f, kCanvasHeight * 0.5f);
    Random& rnd = world().random();
    // New squares join those still in flight from an earlier play().
    for (int i = 0; i < count; ++i) {
        Particle p;
        const float a = rnd.range_float(0.0f, 2.0f * kPi);
        const float s = speed * rnd.range_float(0.4f, 1.0f);
        p.pos = origin;
        // Taking off half the speed throws the whole burst upward, since y grows downward.
        p.vel = {std::cos(a) * s, std::sin(a) * s - speed * 0.5f};
        p.life = lifetime * rnd.range_float(0.7f, 1.0f);
        p.color = colors.empty() ? Color{1, 1, 1, 1} : colors[static_cast<std::size_t>(i) % colors.size()];
        p.size = rnd.range_float(5.0f, 11.0f);
        particles_.push_back(p);
    }
}

void ParticleBurst::update() {
    const float dt = world().unscaled_delta_time();
    for (auto& p : particles_) {
        p.age += dt;
        // Gravity: a positive y speed is a fall.
        p.vel.y += 900.0f * dt;
        p.pos += p.vel * dt;
        // A straight fade that replaces the alpha of the chosen colour: age 0.2 of life 0.8 gives
        // 0.75. The floor on life avoids a division by zero.
        p.color.a = std::max(0.0f, 1.0f - p.age / std::max(0.01f, p.life));
    }
    particles_.erase(
        std::remove_if(particles_.begin(), particles_.end(), [](const Particle& p) { return p.age >= p.life; }),
        particles_.end());
}

// ---------------------------------------------------------------- routing

void UiSystem::remove(Selectable* s) {
    selectables_.erase(std::remove(selectables_.begin(), selectables_.end(), s), selectables_.end());
}
void UiSystem::remove(Canvas* c) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), c), canvases_.end());
}

namespace {

// Topmost object under p that takes pointers: the last one drawn.
const GameObject* topmost_hit(const GameObject& go, Vec2 p) {
    if (!go.active_in_hierarchy()) return nullptr;
    const auto& kids = go.transform().children();
    // Children are asked last to first and before their parent, the reverse of drawing, so the
    // first hit is the topmost. A child may be hit outside its parent's rect.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (const GameObject* hit = topmost_hit((*it)->game_object(), p)) return hit;
    auto* rt = go.get_component<RectTransform>();
    if (!rt) return nullptr;
    bool takes = false;
    if (auto* g = go.get_component<Graphic>()) takes = usable(g) && g->raycast_target && g->color.a > 0.0f;
    // A usable Selectable takes the pointer even if its graphic is fully transparent or not a
    // raycast target.
    if (auto* s = go.get_component<Selectable>()) takes = takes || usable(s);
    if (takes && rt->rect().contains(p)) return &go;
    return nullptr;
}

}  // namespace

Selectable* UiSystem::hit_test(Vec2 p) const {
    std::vector<Canvas*> order = canvases_;
    // A copy is sorted, so canvases_ keeps the order in which canvases were added. Higher
    // sort_order is asked first.
    std::stable_sort(order.begin(), order.end(), [](Canvas* a, Canvas* b) { return a->sort_order > b->sort_order; });
    for (Canvas* c : order) {
        if (!c->is_alive() || !c->game_object().active_in_hierarchy()) continue;
        const GameObject* hit = topmost_hit(c->game_object(), p);
        if (!hit) continue;
        for (const GameObject* g = hit; g; g = g->parent()) {
            // The hit may be a label inside a button, so the nearest usable Selectable up the
            // chain gets the pointer. One that is not interactable ends the search with null, and
            // widgets beneath it are not tried.
            if (auto* s = g->get_component<Selectable>(); usable(s)) return s->interactable ? s : nullptr;
        }
        return nullptr;  // a picture on top takes the touch
    }
    return nullptr;
}

void UiSystem::dispatch(Input& input) {
    // Hotkeys press their widget like a finger would. A press may add or remove widgets, so
    // the loop runs over a copy, kept from frame to frame for its storage.
    hotkey_scan_.assign(selectables_.begin(), selectables_.end());
    for (Selectable* s : hotkey_scan_) {
        if (!s->has_hotkey || !usable(s)) continue;
        // Only a Button reacts to its hotkey, though the fields sit on Selectable.
        auto* b = dynamic_cast<Button*>(s);
        if (b && input.key_down_this_frame(s->hotkey) && !b->pressed()) {
            b->press();
            hotkey_pressed_.emplace_back(s);
        }
    }
    for (auto it = hotkey_pressed_.begin(); it != hotkey_pressed_.end();) {
        auto* b = dynamic_cast<Button*>(it->get());
        if (!b) {
            it = hotkey_pressed_.erase(it);
        } else if (!input.key_held(b->hotkey)) {
            Ref<Selectable> keep = *it;
            it = hotkey_pressed_.erase(it);
            // A key has no position to test, so letting go always counts as a click.
            b->release(true);
        } else {
            ++it;
        }
    }
    for (const PointerEvent& e : input.pointer_events()) {
        switch (e.phase) {
            case PointerPhase::Down: {
                if (Selectable* s = hit_test(e.pos)) {
                    // Tied to the pointer id, so a slider follows a finger that has slid off it,
                    // and two fingers can work two widgets at once.
                    captured_[e.id] = Ref<Selectable>(s);
                    s->pointer_down(e.pos);
                }
                break;
            }
            case PointerPhase::Move: {
                auto it = captured_.find(e.id);
                if (it != captured_.end())
                    if (Selectable* s = it->second.get()) s->pointer_move(e.pos);
                break;
            }
            case PointerPhase::Up: {
                auto it = captured_.find(e.id);
                if (it == captured_.end()) break;
                Ref<Selectable> ref = it->second;
                // The capture ends before pointer_up runs its handlers; the copy in ref still
                // reaches the widget.
                captured_.erase(it);
                if (Selectable* s = ref.get()) {
                    auto* rt = s->game_object().get_component<RectTransform>();
                    const bool inside = rt && rt->rect().contains(e.pos);
                    s->pointer_up(e.pos, inside);
                }
                break;
            }
        }
    }
}

}  // namespace engine
