#pragma once
// The widget model: rects under a canvas laid out for 1280x720 (y down, origin top-left),
// text with the <size=N> tag, images with a fill amount, buttons, sliders, an on-screen
// joystick and particle bursts. Pointers are routed to the topmost interactable widget.
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "engine/input/input.h"
#include "engine/math/math.h"
#include "engine/render/image.h"

namespace engine {

constexpr float kCanvasWidth = 1280.0f;
constexpr float kCanvasHeight = 720.0f;

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

class Canvas final : public Component {
public:
    int sort_order = 0;

private:
    void attached() override;
    void detached() override;
};

class RectTransform final : public Component {
public:
    Vec2 anchor{0.5f, 0.5f};  // point of the parent rect, (0,0) top-left, (1,1) bottom-right
    Vec2 pivot{0.5f, 0.5f};   // point of this rect placed at the anchor
    Vec2 size{100, 100};
    Vec2 anchored_position{0, 0};  // offset from the anchor, canvas units
    bool stretch = false;          // fill the parent rect instead (size ignored)

    // Rect in canvas units with the scales of this object and its parents applied about pivots.
    Rect rect() const;
    // Rect before this object's own scale and rotation (children lay out inside it).
    Rect layout_rect() const;
    Vec2 pivot_point() const;
    // Rotation about the axis out of the screen, degrees, counter-clockwise positive.
    float rotation_z() const;
};

class Graphic : public Behaviour {
public:
    Color color{1, 1, 1, 1};
    bool raycast_target = true;
};

enum class TextAlign { Left, Center, Right };

struct TextSpan {
    std::string text;
    int size = 0;
};
// Splits "12<size=20>mtr</size>" into spans with their sizes. Unclosed or malformed tags are
// shown as plain text, as a player would read them.
std::vector<TextSpan> parse_rich_text(std::string_view text, int base_size);

class Text final : public Graphic {
public:
    std::string text;
    int font_size = 32;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    bool shadow = true;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

class UiImage final : public Graphic {
public:
    TexturePtr texture;
    FillMethod fill_method = FillMethod::None;
    float fill_amount = 1.0f;  // 0..1, used when fill_method is not None
};

class RawImage final : public Graphic {
public:
    TexturePtr texture;
    Vec4 uv_rect{0, 0, 1, 1};
};

// Anything the pointer can press.
class Selectable : public Behaviour {
public:
    bool interactable = true;
    bool has_hotkey = false;
    Key hotkey = Key::Space;  // a key that presses it like a pointer

    bool pressed() const { return pressed_; }

    virtual void pointer_down(Vec2 p);
    virtual void pointer_move(Vec2 p);
    virtual void pointer_up(Vec2 p, bool inside);
    void on_disable() override;

protected:
    bool pressed_ = false;

private:
    void attached() override;
    void detached() override;
};

class Button final : public Selectable {
public:
    std::vector<std::function<void()>> on_press;    // pointer goes down on it
    std::vector<std::function<void()>> on_release;  // pointer comes up after pressing it
    std::vector<std::function<void()>> on_click;    // released over it

    void pointer_down(Vec2 p) override;
    void pointer_up(Vec2 p, bool inside) override;
    // What a tap does, for scripted players and hotkeys.
    void press();
    void release(bool click = true);
};

class Slider final : public Selectable {
public:
    float min_value = 0.0f;
    float max_value = 1.0f;
    bool whole_numbers = false;
    std::vector<std::function<void(float)>> on_value_changed;
    Ref<RectTransform> fill_rect;    // widened with the value
    Ref<RectTransform> handle_rect;  // moved with the value
    // Keys (or pad buttons mapped to them) that move the value while held, for players
    // without a pointer. key_speed is in value units per second of real time.
    bool has_keys = false;
    Key decrease_key = Key::Q;
    Key increase_key = Key::E;
    float key_speed = 1.0f;

    float value() const { return value_; }
    void set_value(float v);  // clamps; handlers hear only real changes
    float normalized_value() const;

    void pointer_down(Vec2 p) override;
    void pointer_move(Vec2 p) override;
    void update() override;

private:
    void set_from_pointer(Vec2 p);
    void follow_keys();
    float value_ = 0.0f;
    float key_carry_ = 0.0f;  // movement too small for a whole-number step yet
};

// The on-screen stick. While held it writes its named axes; its direction indicator turns
// to whatever the axes say, from any source, so keys and pads steer the same.
class VirtualJoystick final : public Selectable {
public:
    std::string horizontal_axis = "Horizontal";
    std::string vertical_axis = "Vertical";
    float radius = 90.0f;
    Ref<RectTransform> knob;
    Ref<GameObject> direction_indicator;

    Vec2 value() const { return value_; }  // x right, y up, length <= 1

    void pointer_down(Vec2 p) override;
    void pointer_move(Vec2 p) override;
    void pointer_up(Vec2 p, bool inside) override;
    void update() override;
    void on_disable() override;  // a stick that goes away lets go of its axes

private:
    void set_from_pointer(Vec2 p);
    void release_axes();
    Vec2 value_{0, 0};
};

// A short burst of small squares flying out of a point (coins, confetti).
class ParticleBurst final : public Behaviour {
public:
    struct Particle {
        Vec2 pos, vel;
        float age = 0, life = 1;
        Color color;
        float size = 8;
    };
    int count = 24;
    float speed = 300.0f;
    float lifetime = 0.8f;
    std::vector<Color> colors{{1, 0.85f, 0.1f, 1}};

    void play();
    void update() override;
    const std::vector<Particle>& particles() const { return particles_; }

private:
    std::vector<Particle> particles_;
};

class UiSystem {
public:
    void add(Selectable* s) { selectables_.push_back(s); }
    void remove(Selectable* s);
    void add(Canvas* c) { canvases_.push_back(c); }
    void remove(Canvas* c);
    const std::vector<Canvas*>& canvases() const { return canvases_; }

    // Routes this frame's pointer events and hotkeys to widgets.
    void dispatch(Input& input);
    // The interactable widget a pointer at p would press, or null.
    Selectable* hit_test(Vec2 p) const;

private:
    std::vector<Selectable*> selectables_;
    std::vector<Canvas*> canvases_;
    std::map<int, Ref<Selectable>> captured_;
    std::vector<Ref<Selectable>> hotkey_pressed_;
    std::vector<Selectable*> hotkey_scan_;  // dispatch's copy of selectables_
};

}  // namespace engine
