/*
 * Checks the rich text parser on its own, then the widgets inside a running world. The widget
 * tests place objects under one canvas, feed pointer, key or axis events to the world's input and
 * step frames before they read the result, since widgets act on input during a step. Expected
 * positions assume a 1280 by 720 screen with y growing downwards, so a widget anchored at one half
 * is centred on (640, 360). The fixture gives each test a fresh world and canvas.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

using namespace engine;

TEST(RichText, SizeTagSplitsSpans) {
    struct Case {
        const char* in;
        std::vector<TextSpan> want;
    };
    // The base size is 40. In the nested case each closing tag goes back to the size around it,
    // not to the base: a is 10, b is 5, c is 10 again and d is 40.
    const Case cases[] = {
        {"63<size=20>mtr</size>", {{"63", 40}, {"mtr", 20}}},
        {"plain", {{"plain", 40}}},
        {"<size=10>a<size=5>b</size>c</size>d", {{"a", 10}, {"b", 5}, {"c", 10}, {"d", 40}}},
        {"<size=x>odd", {{"<size=x>odd", 40}}},  // malformed: shown as typed
        {"a</size>b", {{"a</size>b", 40}}},      // stray close tag
        {"<size=20>open", {{"open", 20}}},       // unclosed keeps the size
        {"", {}},
    };
    for (const auto& c : cases) {
        const auto got = parse_rich_text(c.in, 40);
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.want.size()) << c.in;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].text, c.want[i].text) << c.in;
            EXPECT_EQ(got[i].size, c.want[i].size) << c.in;
        }
    }
}

namespace {

class UiTest : public ::testing::Test {
protected:
    // Must stay above `canvas`: members are initialized in the order they are declared, and the
    // canvas is created in this world.
    World w;
    GameObject* canvas = w.create("Canvas");
    void SetUp() override { canvas->add_component<Canvas>(); }

    // Without a parent the widget goes straight under the canvas. The pivot keeps its default,
    // which puts the widget's centre on the anchor.
    GameObject* widget(const char* name, Vec2 anchor, Vec2 size, GameObject* parent = nullptr) {
        GameObject* o = w.create(name, parent ? parent : canvas);
        auto* rt = o->add_component<RectTransform>();
        rt->anchor = anchor;
        rt->size = size;
        return o;
    }
    // Steps once after each event, so that the press and the release are handled in separate
    // frames. `id` tells one finger from another.
    void tap(Vec2 p, int id = 0) {
        w.input().pointer_event({PointerPhase::Down, id, p});
        w.step();
        w.input().pointer_event({PointerPhase::Up, id, p});
        w.step();
    }
};

}  // namespace

TEST_F(UiTest, RectsFollowAnchorPivotAndScale) {
    GameObject* o = widget("b", {1, 1}, {200, 100});
    auto* rt = o->get_component<RectTransform>();
    rt->pivot = {1, 1};
    rt->anchored_position = {-10, -20};
    Rect r = rt->rect();
    // The anchor is the screen's far corner (1280, 720), moved by (-10, -20). A pivot of (1, 1)
    // puts the widget's own far corner there, so its left edge is at 1070 and its top at 600.
    EXPECT_FLOAT_EQ(r.x, 1280 - 10 - 200);
    EXPECT_FLOAT_EQ(r.y, 720 - 20 - 100);
    o->transform().set_local_scale({1.5f, 1.5f, 1});
    // The rectangle is a copy, so it has to be asked for again after the rescale. The width grows
    // to 300 and the left edge moves to 970.
    r = rt->rect();
    EXPECT_FLOAT_EQ(r.w, 300);
    EXPECT_FLOAT_EQ(r.x + r.w, 1270) << "scaled about the pivot, here the bottom-right corner";
    GameObject* child = widget("c", {0, 0}, {10, 10}, o);
    child->get_component<RectTransform>()->pivot = {0, 0};
    const Rect cr = child->get_component<RectTransform>()->rect();
    EXPECT_FLOAT_EQ(cr.x, r.x);
    EXPECT_FLOAT_EQ(cr.w, 15) << "children take their parent's scale";
}

TEST_F(UiTest, ButtonPressReleaseAndClick) {
    GameObject* o = widget("btn", {0.5f, 0.5f}, {100, 100});
    auto* b = o->add_component<Button>();
    int press = 0, release = 0, click = 0;
    b->on_press.push_back([&] { ++press; });
    b->on_release.push_back([&] { ++release; });
    b->on_click.push_back([&] { ++click; });
    tap({640, 360});
    EXPECT_EQ(press, 1);
    EXPECT_EQ(release, 1);
    EXPECT_EQ(click, 1);
    // Released outside: a release but no click.
    w.input().pointer_event({PointerPhase::Down, 0, {640, 360}});
    w.step();
    // Between the two events the button counts as held; this is the state that the release outside
    // must end.
    EXPECT_TRUE(b->pressed());
    // The button spans 590 to 690 across, so (10, 10) is well outside. The button that took the
    // press still hears the release.
    w.input().pointer_event({PointerPhase::Up, 0, {10, 10}});
    w.step();
    EXPECT_EQ(release, 2);
    EXPECT_EQ(click, 1);
    // Outside the rect nothing happens.
    tap({100, 100});
    // Still two presses: one from the first tap and one from the press that was released outside.
    EXPECT_EQ(press, 2);
}

TEST_F(UiTest, NonInteractableOrHiddenButtonsIgnoreThePointer) {
    GameObject* o = widget("btn", {0.5f, 0.5f}, {100, 100});
    auto* b = o->add_component<Button>();
    int click = 0;
    b->on_click.push_back([&] { ++click; });
    // The two switches are tried one at a time, each with the other left on, so either alone must
    // be enough to stop the click.
    b->interactable = false;
    tap({640, 360});
    b->interactable = true;
    o->set_active(false);
    tap({640, 360});
    EXPECT_EQ(click, 0);
    o->set_active(true);
    // Shows that the same button works once both are on, so the zero above was not down to a
    // misplaced tap.
    tap({640, 360});
    EXPECT_EQ(click, 1);
}

TEST_F(UiTest, TopmostWidgetTakesTheTouchAndAPanelOnTopBlocks) {
    GameObject* under = widget("under", {0.5f, 0.5f}, {200, 200});
    auto* bu = under->add_component<Button>();
    GameObject* over = widget("over", {0.5f, 0.5f}, {100, 100});
    auto* bo = over->add_component<Button>();
    int u = 0, ov = 0;
    bu->on_click.push_back([&] { ++u; });
    bo->on_click.push_back([&] { ++ov; });
    // Both buttons cover this point. The one created later lies on top, and only it gets the
    // click.
    tap({640, 360});
    EXPECT_EQ(ov, 1);
    EXPECT_EQ(u, 0);
    tap({560, 360});  // only the lower one is there
    EXPECT_EQ(u, 1);
    // Spans 440 to 840 across and is created last, so it covers (560, 360). It has no button of
    // its own and is not a child of one, so the touch ends there.
    GameObject* panel = widget("panel", {0.5f, 0.5f}, {400, 400});
    panel->add_component<UiImage>();
    tap({560, 360});
    EXPECT_EQ(u, 1) << "a picture drawn on top takes the touch";
}

TEST_F(UiTest, ChildGraphicPassesTheTouchToItsButton) {
    GameObject* o = widget("btn", {0.5f, 0.5f}, {100, 100});
    auto* b = o->add_component<Button>();
    // The label covers the tapped point and lies over the button. Being its child, it hands the
    // touch up instead of blocking it as a separate panel would.
    GameObject* label = widget("label", {0.5f, 0.5f}, {80, 40}, o);
    label->add_component<Text>()->text = "Khech";
    int click = 0;
    b->on_click.push_back([&] { ++click; });
    tap({640, 360});
    EXPECT_EQ(click, 1);
}

TEST_F(UiTest, HotkeyPressesAndReleasesItsButton) {
    GameObject* o = widget("tap", {0.5f, 0.5f}, {100, 100});
    auto* b = o->add_component<Button>();
    b->has_hotkey = true;
    b->hotkey = Key::Space;
    int press = 0, click = 0;
    b->on_press.push_back([&] { ++press; });
    b->on_click.push_back([&] { ++click; });
    w.input().key_event(Key::Space, true);
    w.step();
    EXPECT_EQ(press, 1);
    // No new key event comes in here: the key is simply still down for a second frame.
    w.step();
    EXPECT_EQ(press, 1) << "holding is one press";
    w.input().key_event(Key::Space, false);
    w.step();
    // The hotkey clicks on release, as a pointer does.
    EXPECT_EQ(click, 1);
    EXPECT_FALSE(b->pressed());
}

TEST_F(UiTest, SliderFollowsPointerClampsAndReportsChanges) {
    GameObject* o = widget("slider", {0.5f, 0.5f}, {400, 40});
    auto* s = o->add_component<Slider>();
    s->min_value = 100;
    s->max_value = 2100;
    s->whole_numbers = true;
    std::vector<float> heard;
    s->on_value_changed.push_back([&](float v) { heard.push_back(v); });
    // Below the range, so it is held to 100. That changes the value, and this makes the first
    // entry in `heard`.
    s->set_value(50);
    EXPECT_EQ(s->value(), 100);
    w.input().pointer_event({PointerPhase::Down, 0, {640, 360}});  // middle
    w.step();
    // The slider spans 440 to 840, so 640 is halfway: 100 + 0.5 * 2000 = 1100.
    EXPECT_EQ(s->value(), 1100);
    // Far outside the rectangle, but the slider keeps following the finger that began on it and
    // stops at its maximum.
    w.input().pointer_event({PointerPhase::Move, 0, {2000, 360}});  // dragged far right
    w.step();
    EXPECT_EQ(s->value(), 2100);
    w.input().pointer_event({PointerPhase::Up, 0, {2000, 360}});
    w.step();
    s->set_value(2100);  // no change, no report
    EXPECT_EQ(heard, (std::vector<float>{100, 1100, 2100}));
}

TEST_F(UiTest, SliderKeysMoveTheValueWhileHeldEvenWhenPaused) {
    GameObject* o = widget("slider", {0.5f, 0.5f}, {400, 40});
    auto* s = o->add_component<Slider>();
    s->min_value = 0;
    s->max_value = 1000;
    s->whole_numbers = true;
    s->set_value(500);
    s->has_keys = true;
    // At 60 frames a second this is 0.5 a frame, and `whole_numbers` would round that away if the
    // fraction were not carried over.
    s->key_speed = 30;  // half a unit a frame: the carry must not be lost to rounding
    w.step();
    // With the time scale at 0 the game clock stands still, so the keys have to move the value by
    // unscaled time.
    w.set_time_scale(0);
    w.input().key_event(Key::E, true);
    w.run_frames(60);
    // 60 frames are one second, so 500 rises by 30; the 120 frames below then take 60 off. The
    // tolerance of 1 leaves room for rounding to whole numbers.
    EXPECT_NEAR(s->value(), 530, 1);
    w.input().key_event(Key::E, false);
    w.input().key_event(Key::Q, true);
    w.run_frames(120);
    EXPECT_NEAR(s->value(), 470, 1);
    w.input().key_event(Key::Q, false);
    const float held = s->value();
    w.run_frames(30);
    EXPECT_EQ(s->value(), held);
    // About 1667 a frame, more than the whole range, so a single step has to run into the maximum.
    s->key_speed = 100000;
    w.input().key_event(Key::E, true);
    w.step();
    EXPECT_EQ(s->value(), 1000) << "held to its range";
}

TEST_F(UiTest, JoystickWritesAxesAndTurnsItsIndicatorForAnySource) {
    GameObject* o = widget("stick", {0.5f, 0.5f}, {200, 200});
    auto* j = o->add_component<VirtualJoystick>();
    j->radius = 100;
    GameObject* ind = w.create("Joystic_Rotation", o);
    j->direction_indicator = Ref<GameObject>(ind);
    // 100 to the right of the centre, which equals the radius, so the axis reads a full 1.
    w.input().pointer_event({PointerPhase::Down, 3, {740, 360}});  // full right
    w.step();
    EXPECT_NEAR(w.input().axis("Horizontal"), 1.0f, 1e-5f);
    EXPECT_NEAR(w.input().axis("Vertical"), 0.0f, 1e-5f);
    // The indicator is read one step after the axes, so it need not turn in the same frame in
    // which they change.
    w.step();
    EXPECT_NEAR(ind->transform().local_euler_angles().z, 270.0f, 1e-3f) << "right is -90";
    w.input().pointer_event({PointerPhase::Up, 3, {740, 360}});
    w.step();
    EXPECT_EQ(w.input().axis("Horizontal"), 0.0f);
    // Keys steer the same indicator: up is 0.
    w.input().key_event(Key::Up, true);
    w.step();
    w.step();
    EXPECT_EQ(w.input().axis("Vertical"), 1.0f);
    // Brings the angle into -180 to 180 first, since an angle just under a full turn is also close
    // to 0: 359.9995 becomes -0.0005.
    EXPECT_NEAR(std::fmod(ind->transform().local_euler_angles().z + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    w.input().key_event(Key::Up, false);
    // Half a push still gives the full 90 degrees: the indicator shows the direction, not the
    // strength.
    w.input().set_axis("Horizontal", AxisSource::Controller, -0.5f);
    w.step();
    w.step();
    EXPECT_NEAR(ind->transform().local_euler_angles().z, 90.0f, 1e-3f) << "left is +90";
}

TEST_F(UiTest, JoystickLetsGoOfItsAxesWhenItGoesAway) {
    GameObject* o = widget("stick", {0.5f, 0.5f}, {200, 200});
    o->add_component<VirtualJoystick>()->radius = 100;
    w.input().pointer_event({PointerPhase::Down, 1, {640, 260}});  // full up, finger still down
    w.step();
    EXPECT_NEAR(w.input().axis("Vertical"), 1.0f, 1e-5f);
    // No release is ever sent for the finger, so the stick itself has to clear its axis as it
    // goes.
    w.destroy(o);  // e.g. the scene reloads under the finger
    w.step();
    EXPECT_EQ(w.input().axis("Vertical"), 0.0f);
}

TEST_F(UiTest, ParticleBurstLivesAndFades) {
    GameObject* o = widget("burst", {0.5f, 0.5f}, {10, 10});
    auto* p = o->add_component<ParticleBurst>();
    p->count = 10;
    p->lifetime = 0.5f;
    w.step();
    p->play();
    EXPECT_EQ(p->particles().size(), 10u);
    // 40 frames are about 0.67 seconds, past the lifetime of 0.5, so every particle must be gone.
    w.run_frames(40);
    EXPECT_TRUE(p->particles().empty());
}
