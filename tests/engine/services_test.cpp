/*
 * Covers the smaller services around the World: sound playback, random numbers, input, the device
 * layer and materials. Each test builds its own objects and shares no state with the others. Time
 * moves only when a test runs frames, and input becomes readable only after begin_frame.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "engine/input/input.h"
#include "engine/render/render.h"

using namespace engine;

namespace {
// At 1000 samples a second, 0.5 s becomes 500 samples, so playing time follows directly from the
// sample count.
AudioClipPtr clip_of(double seconds) {
    auto c = std::make_shared<AudioClip>();
    c->sample_rate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.1f);
    return c;
}
}  // namespace

TEST(Audio, PlayingStateFollowsClipLengthInUnscaledTime) {
    World w;
    auto* src = w.create("s")->add_component<AudioSource>();
    src->clip = clip_of(0.5);
    src->play();
    w.set_time_scale(0);  // pause does not stop sound
    // 29 frames of 1/60 s make 0.483 s, inside the 0.5 s clip; two more make 0.517 s, past its
    // end.
    w.run_frames(29);
    EXPECT_TRUE(src->is_playing());
    w.run_frames(2);
    EXPECT_FALSE(src->is_playing());
    src->loop = true;
    src->play();
    // Two seconds is four times the clip, so playback_time must wrap to stay below 0.5.
    w.run_frames(120);
    EXPECT_TRUE(src->is_playing());
    EXPECT_LT(src->playback_time(), 0.5);
}

TEST(Audio, PlayOnAwakeAndStopOnDeactivation) {
    World w;
    w.begin_build();
    GameObject* o = w.create("music");
    auto* src = o->add_component<AudioSource>();
    // The clip and the flag are set before end_build, so they are in place when the object wakes.
    src->clip = clip_of(10);
    src->play_on_awake = true;
    w.end_build();
    EXPECT_TRUE(src->is_playing());
    EXPECT_EQ(w.audio().playing_count(), 1);
    o->set_active(false);
    EXPECT_FALSE(src->is_playing());
}

TEST(Random, RangeIntIncludesBothEnds) {
    Random r(7);
    bool lo = false, hi = false;
    // With five possible values, 2000 draws make missing either end practically impossible, and
    // the fixed seed repeats the same draws on each run.
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range_int(10, 14);
        ASSERT_GE(v, 10);
        ASSERT_LE(v, 14);
        lo |= v == 10;
        hi |= v == 14;
    }
    EXPECT_TRUE(lo && hi);
    EXPECT_EQ(r.range_int(3, 3), 3);
}

TEST(Random, SameSeedSameSequence) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.range_int(0, 1000), b.range_int(0, 1000));
}

TEST(Input, StrongestSourceWinsAndKeysMakeAxes) {
    Input in;
    in.key_event(Key::A, true);
    in.begin_frame();
    EXPECT_EQ(in.axis("Horizontal"), -1.0f);
    in.key_event(Key::A, false);
    in.set_axis("Horizontal", AxisSource::Controller, 0.4f);
    in.set_axis("Horizontal", AxisSource::OnScreen, -0.6f);
    in.begin_frame();
    // Strength is the absolute value, so -0.6 beats 0.4 and keeps its sign. The A key was released
    // first, or its -1 would win.
    EXPECT_FLOAT_EQ(in.axis("Horizontal"), -0.6f);
    EXPECT_EQ(in.axis("Nope"), 0.0f);
}

TEST(Input, EscapeIsTheBackKeyForOneFrame) {
    Input in;
    in.key_event(Key::Escape, true);
    in.begin_frame();
    EXPECT_TRUE(in.back_key_this_frame());
    // The key is never released, yet a new frame clears the flag: it marks the press, not the
    // holding.
    in.begin_frame();
    EXPECT_FALSE(in.back_key_this_frame());
}

TEST(Device, TestDoubleRecordsAndWorldUsesIt) {
    World w;
    // device() and test_device() reach the same object, so calls made through one show up in the
    // other.
    w.device().vibrate();
    w.device().vibrate();
    EXPECT_EQ(w.test_device().vibrations, 2);
    w.test_device().network = Reachability::NotReachable;
    EXPECT_EQ(w.device().reachability(), Reachability::NotReachable);
    w.test_device().clock.weekday = 1;
    EXPECT_EQ(w.device().now().weekday_name(), "Monday");
}

TEST(Device, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    };
    // Store links with market: pass as well as https:. A space is enough to refuse an otherwise
    // good address.
    const Case cases[] = {
        {"https://example.org/app", true}, {"market://details?id=com.kitegame", true},
        {"file:///etc/passwd", false},     {"javascript:alert(1)", false},
        {"https://x.org/a b", false},      {"; rm -rf /", false},
    };
    for (const auto& c : cases) EXPECT_EQ(is_openable_url(c.url), c.ok) << c.url;
    DesktopDevice d;
    std::vector<std::string> opened;
    d.set_url_handler([&](std::string_view u) {
        // Copied into a string, as the view need not outlive the call. A refused address never
        // gets here, so opened ends with one entry.
        opened.emplace_back(u);
        return true;
    });
    EXPECT_FALSE(d.open_url("file:///etc/passwd"));
    EXPECT_TRUE(d.open_url("https://example.org"));
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org"}));
}

TEST(Materials, OwnCopyLeavesTheSharedOneAlone) {
    World w;
    auto shared = std::make_shared<Material>();
    shared->set_color("_Color", {1, 0, 0, 1});
    auto* a = w.create("a")->add_component<MeshRenderer>();
    auto* b = w.create("b")->add_component<MeshRenderer>();
    a->set_materials({shared});
    b->set_materials({shared});
    // material() gives this renderer its own copy and puts it in the slot, so shared_materials()
    // of a now returns the green copy while b still holds the red original.
    a->material().set_color("_Color", {0, 1, 0, 1});
    EXPECT_EQ(b->shared_materials()[0]->color(), (Color{1, 0, 0, 1}));
    EXPECT_EQ(a->shared_materials()[0]->color(), (Color{0, 1, 0, 1}));
}
