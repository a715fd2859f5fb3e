// SDL events as a player makes them, through the backend's translation, into the engine:
// keys, mouse and touch in canvas units, the game controller, window focus and minimise.
#include <gtest/gtest.h>

#include "engine/backend/sdl/input_router.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Records the application callbacks as words in the order they arrive, so that order and repeats
// can be compared in one go.
struct AppEvents : Behaviour {
    std::vector<std::string> seen;
    void on_application_focus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void on_application_pause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Holds a world and a router that start afresh for each test. Events go in through send, and frame
// then steps the world so that the input state for that frame can be read. Several events sent
// before one frame arrive together in it.
class RouterTest : public ::testing::Test {
protected:
    World w;
    InputRouter router;
    // Nothing here clears the requests between events, so a flag once set stays set for the rest
    // of the test.
    AppRequests req;

    void send(const SyntheticEvent& e) { handle(router, e, w, req); }
    void frame() { w.step(); }
};

}  // namespace

TEST_F(RouterTest, KeysMapToTheEngineKeys) {
    struct Case {
        const char* sdl_name;
        Key key;
    };
    const Case cases[] = {
        {"Left", Key::Left},    {"Right", Key::Right},  {"Up", Key::Up}, {"Down", Key::Down},   {"W", Key::W},
        {"A", Key::A},          {"S", Key::S},          {"D", Key::D},   {"Space", Key::Space}, {"Escape", Key::Escape},
        {"Return", Key::Enter}, {"AC Back", Key::Back}, {"Q", Key::Q},   {"E", Key::E},         {"P", Key::P}};
    for (const auto& c : cases) {
        send(synth_key(c.sdl_name, true));
        frame();
        EXPECT_TRUE(w.input().key_held(c.key)) << c.sdl_name;
        // Held and pressed this frame are separate states, and both must be true in the first
        // frame after the press.
        EXPECT_TRUE(w.input().key_down_this_frame(c.key)) << c.sdl_name;
        // Each key is released before the next case, so a key left down cannot be mistaken for the
        // following one.
        send(synth_key(c.sdl_name, false));
        frame();
        EXPECT_FALSE(w.input().key_held(c.key)) << c.sdl_name;
    }
}

TEST_F(RouterTest, ArrowsAndWasdSteerTheNamedAxes) {
    struct Case {
        const char* key;
        float h, v;
    };
    const Case cases[] = {{"Left", -1, 0}, {"Right", 1, 0}, {"Up", 0, 1}, {"Down", 0, -1},
                          {"A", -1, 0},    {"D", 1, 0},     {"W", 0, 1},  {"S", 0, -1}};
    for (const auto& c : cases) {
        send(synth_key(c.key, true));
        frame();
        // Right and up are positive, left and down negative. Checking both axes also shows that a
        // key does not leak into the other direction.
        EXPECT_EQ(w.input().axis("Horizontal"), c.h) << c.key;
        EXPECT_EQ(w.input().axis("Vertical"), c.v) << c.key;
        send(synth_key(c.key, false));
        frame();
        EXPECT_EQ(w.input().axis("Horizontal"), 0.0f) << c.key;
    }
}

TEST_F(RouterTest, EscapeAndAndroidBackAreTheBackKeyRepeatsAreNotPresses) {
    for (const char* k : {"Escape", "AC Back"}) {
        send(synth_key(k, true));
        frame();
        EXPECT_TRUE(w.input().back_key_this_frame()) << k;
        // The system repeats a held key as further down events. The repeat flag must keep them
        // from counting as new presses, or holding back would leave several screens in a row.
        send(synth_key(k, true, /*repeat=*/true));
        frame();
        EXPECT_FALSE(w.input().back_key_this_frame()) << k;  // holding it is one press
        send(synth_key(k, false));
        frame();
    }
}

TEST_F(RouterTest, FullScreenScreenshotAndQuitAreTheAppsToHandle) {
    // These are read straight after send, with no frame between, so handling the event must set
    // the request itself.
    send(synth_key("F11", true));
    EXPECT_TRUE(req.toggle_fullscreen);
    send(synth_key("F12", true));
    EXPECT_TRUE(req.screenshot);
    EXPECT_FALSE(req.quit);
    send(synth_quit());
    EXPECT_TRUE(req.quit);
    // A fresh set of requests is needed, because req.quit is already true and would hide a window
    // close that did nothing.
    AppRequests closing;
    handle(router, synth_window(WindowChange::Close), w, closing);
    EXPECT_TRUE(closing.quit);
}

TEST_F(RouterTest, MouseLandsInCanvasUnitsThroughTheLetterbox) {
    GameObject* canvas = w.create("Canvas");
    canvas->add_component<Canvas>();
    GameObject* o = w.create("Button", canvas);
    auto* rt = o->add_component<RectTransform>();
    rt->size = {100, 100};  // centred on (640, 360)
    auto* b = o->add_component<Button>();
    int clicks = 0;
    b->on_click.push_back([&] { ++clicks; });
    // A 1920x1200 window shows the 1280x720 layout at 1.5x, with 60-pixel bars above and below.
    router.set_window_size(1920, 1200);
    // The bars take 60 pixels from the height before scaling: 960 / 1.5 = 640 and (600 - 60) / 1.5
    // = 360.
    EXPECT_NEAR(router.window_to_canvas({960, 600}).x, 640, 1e-3f);
    EXPECT_NEAR(router.window_to_canvas({960, 600}).y, 360, 1e-3f);
    send(synth_mouse_button(960, 600, true));
    frame();
    EXPECT_TRUE(b->pressed());
    // The pointer moves about 3.3 canvas units each way, to roughly (643.3, 363.3). That is still
    // on the button, so the release must count as a click.
    send(synth_mouse_motion(965, 605));
    send(synth_mouse_button(965, 605, false));
    frame();
    EXPECT_EQ(clicks, 1);
    // A strip along the top of the layout: above it is the bar, which is not the game.
    GameObject* top = w.create("Top", canvas);
    auto* trt = top->add_component<RectTransform>();
    // Anchor and pivot are both at the top centre, so the strip covers x 440 to 840 and y 0 to 60
    // in canvas units.
    trt->anchor = {0.5f, 0};
    trt->pivot = {0.5f, 0};
    trt->size = {400, 60};
    auto* tb = top->add_component<Button>();
    // The true mapping gives (30 - 60) / 1.5 = -20, above the layout. Stretching 1200 pixels over
    // 720 units would give 18, which is on the strip.
    send(synth_mouse_button(960, 30, true));  // in the bar (a stretched mapping would hit the strip)
    frame();
    EXPECT_FALSE(tb->pressed());
    send(synth_mouse_button(960, 30, false));
    send(synth_mouse_button(960, 90, true));  // 20 canvas units down: on the strip
    frame();
    EXPECT_TRUE(tb->pressed());
    send(synth_mouse_button(960, 90, false));
    frame();
    // SDL's mouse echo of a touch is dropped; the finger itself counts.
    send(synth_touch_mouse_button(960, 600, true));
    frame();
    // The point is the one that pressed this button earlier, so only dropping the echo keeps it
    // unpressed. Otherwise one touch would act twice.
    EXPECT_FALSE(b->pressed());
}

TEST_F(RouterTest, FingersGetTheirOwnPointersAndGiveThemBack) {
    // At this size one window pixel is one canvas unit. Finger positions are fractions of the
    // window, so 0.25 across is 320 and 0.5 down is 360.
    router.set_window_size(1280, 720);
    // The first argument is the kind of event: 0 puts the finger down, 1 moves it and 2 lifts it.
    // The second is SDL's finger id, which the router replaces with a small pointer id.
    send(synth_finger(0, 1001, 0.25f, 0.5f));
    send(synth_finger(0, 1002, 0.75f, 0.5f));
    frame();
    auto events = w.input().pointer_events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].id, 1);
    EXPECT_EQ(events[1].id, 2);
    EXPECT_NEAR(events[0].pos.x, 320, 1e-3f);
    EXPECT_NEAR(events[1].pos.y, 360, 1e-3f);
    send(synth_finger(1, 1002, 0.8f, 0.5f));
    send(synth_finger(2, 1001, 0.25f, 0.5f));
    frame();
    events = w.input().pointer_events();
    ASSERT_EQ(events.size(), 2u);
    // Events keep the order in which they were sent, so the second finger's move comes before the
    // first finger's lift.
    EXPECT_EQ(events[0].phase, PointerPhase::Move);
    EXPECT_EQ(events[0].id, 2);
    EXPECT_EQ(events[1].phase, PointerPhase::Up);
    // The lifting finger still carries its pointer id in the Up event. The id becomes free only
    // after that.
    EXPECT_EQ(events[1].id, 1);
    send(synth_finger(0, 1003, 0.5f, 0.5f));  // the freed id is used again
    frame();
    ASSERT_EQ(w.input().pointer_events().size(), 1u);
    EXPECT_EQ(w.input().pointer_events()[0].id, 1);
    send(synth_finger(1, 9999, 0.5f, 0.5f));  // a finger never seen going down
    frame();
    // A move without a known finger has no pointer id to go with, so it must produce no event at
    // all.
    EXPECT_TRUE(w.input().pointer_events().empty());
}

TEST_F(RouterTest, ControllerStickAndPadSteerButtonsPress) {
    struct Case {
        const char* axis;
        int value;
        float h, v;
    };
    // Both ends of the uneven 16-bit range must reach full deflection. A value of 3000 is about 9
    // percent and counts as rest, and the right stick does not steer.
    const Case cases[] = {{"leftx", 32767, 1, 0},  {"leftx", -32768, -1, 0}, {"leftx", 3000, 0, 0},  // dead zone
                          {"lefty", -32768, 0, 1},  // SDL's y points down: pushing up steers up
                          {"lefty", 32767, 0, -1}, {"rightx", 32767, 0, 0}};
    for (const auto& c : cases) {
        send(synth_controller_axis(c.axis, c.value));
        frame();
        EXPECT_NEAR(w.input().axis("Horizontal"), c.h, 1e-3f) << c.axis << " " << c.value;
        EXPECT_NEAR(w.input().axis("Vertical"), c.v, 1e-3f) << c.axis << " " << c.value;
        // The stick is centred before the next case, because the router remembers each axis and an
        // old leftx would still steer while lefty is tested. The following frame picks the change
        // up.
        send(synth_controller_axis(c.axis, 0));
    }
    send(synth_controller_axis("leftx", 16384));
    frame();
    const float half = w.input().axis("Horizontal");
    // Half deflection must give a partial value, neither zero nor full. The wide limits leave room
    // for how the dead zone is taken out of the range.
    EXPECT_GT(half, 0.2f);
    EXPECT_LT(half, 0.6f);
    send(synth_controller_button("dpleft", true));  // the pad wins over the stick while held
    frame();
    EXPECT_EQ(w.input().axis("Horizontal"), -1.0f);
    send(synth_controller_button("dpleft", false));
    frame();
    // The stick sends no new event after the pad is released, so its earlier value must have been
    // kept while the pad overrode it.
    EXPECT_NEAR(w.input().axis("Horizontal"), half, 1e-6f);
    send(synth_controller_button("dpup", true));
    frame();
    EXPECT_EQ(w.input().axis("Vertical"), 1.0f);

    send(synth_controller_button("a", true));
    frame();
    // The controller's buttons appear as ordinary keys, so game code that asks for Space needs no
    // separate controller check.
    EXPECT_TRUE(w.input().key_held(Key::Space));
    send(synth_controller_button("a", false));
    send(synth_controller_button("b", true));
    frame();
    EXPECT_TRUE(w.input().back_key_this_frame());
    // Button b is let go first, so the back key seen in the next frame has to come from the back
    // button's own press.
    send(synth_controller_button("b", false));
    send(synth_controller_button("back", true));
    frame();
    EXPECT_TRUE(w.input().back_key_this_frame());
    send(synth_controller_button("leftshoulder", true));
    send(synth_controller_button("rightshoulder", true));
    frame();
    EXPECT_TRUE(w.input().key_held(Key::Q));
    EXPECT_TRUE(w.input().key_held(Key::E));
}

TEST_F(RouterTest, UnpluggedControllerStopsSteering) {
    send(synth_controller_axis("leftx", 32767));
    send(synth_controller_button("dpup", true));
    frame();
    ASSERT_EQ(w.input().axis("Horizontal"), 1.0f);
    ASSERT_EQ(w.input().axis("Vertical"), 1.0f);
    // No centring or release events are sent for the stick and pad. Removal itself must clear
    // both, or the last direction would go on steering.
    send(synth_controller_removed());
    frame();
    EXPECT_EQ(w.input().axis("Horizontal"), 0.0f);
    EXPECT_EQ(w.input().axis("Vertical"), 0.0f);
}

TEST_F(RouterTest, FocusAndMinimiseReachTheScripts) {
    GameObject* o = w.create("Listener");
    auto* app = o->add_component<AppEvents>();
    frame();
    send(synth_window(WindowChange::FocusLost));
    send(synth_window(WindowChange::Minimized));
    // The repeated Minimized and Restored must each be reported once, so the router has to
    // remember its state and act only on a change.
    send(synth_window(WindowChange::Minimized));  // said twice, paused once
    EXPECT_TRUE(router.minimized());
    send(synth_window(WindowChange::Restored));
    send(synth_window(WindowChange::Restored));
    send(synth_window(WindowChange::FocusGained));
    // No frame runs after the events, so the callbacks must already have been made while the
    // events were handled.
    EXPECT_EQ(app->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    AppRequests r;
    // The event carries the new size, so the router must take it over without a call to
    // set_window_size. At 1920 by 1080 the scale is 1.5 with no bars, and the right edge maps to
    // 1920 / 1.5 = 1280.
    handle(router, synth_window(WindowChange::Resized, 1920, 1080), w, r);
    EXPECT_TRUE(r.resized);
    EXPECT_NEAR(router.window_to_canvas({1920, 1080}).x, 1280, 1e-3f);
}
