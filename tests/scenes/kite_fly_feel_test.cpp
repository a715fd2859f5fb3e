// The gameplay scene as a new player's hands feel it: held Khech and Dhil, the tap button
// between and at the start of fights, and the back key or a lost window pausing the level.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/flight/kite_fly.h"
#include "game/shell/scale_animation.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/hud_controls.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/tuning.h"
#include "scenes/registry.h"
#include "support/fresh_level.h"

namespace {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::World;

constexpr double kDt = 1.0 / 60.0;

template <class T>
T* find_component(World& w, const std::string& name) {
    GameObject* o = w.find(name);
    return o ? o->get_component<T>() : nullptr;
}

bool same_color(engine::Color a, engine::Color b) { return a == b; }

class FeelScene : public ::testing::Test {
protected:
    void SetUp() override {
        fresh_level::reset_level_flags();
        kite_fly::KiteFlyTuning t = kite_fly::default_tuning();
        t.spawn_point_count = 0;  // the controls alone
        w.random().seed(7);
        w.prefs().set_int(keys::SelectedWeather, 1);
        w.prefs().set_int(keys::SELECTED_KITE, 1);
        register_scenes(w, t);
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
        fly = find_component<Kite_Fly>(w, n::kPlayerKite);
        slider = find_component<engine::Slider>(w, n::kSlider);
        khech = find_component<engine::Button>(w, n::kKhechButton);
        dhil = find_component<engine::Button>(w, n::kDhilButton);
        ASSERT_TRUE(fly && slider && khech && dhil);
    }
    void TearDown() override { fresh_level::reset_level_flags(); }
    float metres() const { return fly->distance_val() * 20.0f; }

    World w;
    const kite_fly::HudTuning hud = kite_fly::default_tuning().hud;
    const float speed = kite_fly::default_tuning().slider.key_metres_per_second;
    Kite_Fly* fly = nullptr;
    engine::Slider* slider = nullptr;
    engine::Button* khech = nullptr;
    engine::Button* dhil = nullptr;
};

// ---------------------------------------------------------------- Khech and Dhil held

TEST_F(FeelScene, HeldDhilLengthensTheStringAndTheKiteFollows) {
    w.run_seconds(6.0, kDt);  // out to the starting length
    const float start = slider->value();
    ASSERT_NEAR(metres(), start, 1.0f);
    dhil->press();
    w.run_seconds(1.0, kDt);
    EXPECT_NEAR(slider->value(), start + speed, speed * 0.02f);
    auto* img = dhil->game_object().get_component<engine::UiImage>();
    EXPECT_TRUE(same_color(img->color, hud.pressed_tint)) << "looks pressed while held";
    EXPECT_FLOAT_EQ(dhil->transform().local_scale().x, hud.pressed_scale);
    dhil->release();
    w.step(kDt);
    EXPECT_TRUE(same_color(img->color, engine::Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(dhil->transform().local_scale().x, 1.0f);
    const float held = slider->value();
    w.run_seconds(8.0, kDt);
    EXPECT_NEAR(metres(), held, 1.0f) << "the kite lets out to the new length and holds it";
}

TEST_F(FeelScene, KhechPressedFarBelowTheWantedLengthPullsInAtOnce) {
    w.run_seconds(2.0, kDt);
    slider->set_value(1500.0f);  // asked for long ago; the kite is still far short of it
    w.step(kDt);
    const float m = metres();
    ASSERT_LT(m, 1000.0f);
    khech->press();
    w.step(kDt);
    EXPECT_LE(slider->value(), m) << "the press starts from the kite";
    EXPECT_TRUE(fly->Kite_Forward) << "and the slider's rule pulls in";
    w.run_seconds(0.5, kDt);
    EXPECT_LT(metres(), m);
    auto* img = khech->game_object().get_component<engine::UiImage>();
    EXPECT_TRUE(same_color(img->color, hud.pressed_tint));
    khech->release();
    w.step(kDt);
    EXPECT_TRUE(same_color(img->color, engine::Color{1, 1, 1, 1}));
}

TEST_F(FeelScene, BothHeldCancelOut) {
    w.run_seconds(6.0, kDt);
    khech->press();
    w.step(kDt);
    dhil->press();
    w.step(kDt);
    const float both = slider->value();
    w.run_seconds(1.0, kDt);
    EXPECT_FLOAT_EQ(slider->value(), both);
}

// ---------------------------------------------------------------- the tap button

TEST_F(FeelScene, TapButtonIsDimAndStillBetweenFightsAndLightsUpWhenOneStarts) {
    auto* tap_img = find_component<engine::UiImage>(w, n::kTapButton);
    auto* pulse = find_component<Scale_Animation>(w, n::kTapButton);
    auto* cue = find_component<engine::AudioSource>(w, n::kTapButton);
    GameObject* tap = w.find(n::kTapButton);
    ASSERT_TRUE(tap_img && pulse && cue);
    auto bar_shown = [&] { return w.find(n::kTapFillBar) != nullptr; };

    w.run_seconds(1.0, kDt);
    EXPECT_TRUE(same_color(tap_img->color, hud.tap_dim));
    EXPECT_FALSE(pulse->enabled());
    EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f);
    EXPECT_FALSE(bar_shown());
    EXPECT_FALSE(cue->is_playing());

    for (int fight = 0; fight < 2; ++fight) {
        Kite_Fly::Kite_Patch = 1.0f;
        w.step(kDt);
        EXPECT_TRUE(same_color(tap_img->color, engine::Color{1, 1, 1, 1})) << fight;
        EXPECT_TRUE(bar_shown()) << fight;
        EXPECT_TRUE(cue->is_playing()) << "a cue sounds at the start of fight " << fight;
        w.run_seconds(0.3, kDt);
        EXPECT_TRUE(pulse->enabled());
        EXPECT_NE(tap->transform().local_scale().x, 1.0f) << "it pulses during the fight";

        Kite_Fly::Kite_Patch = 0.0f;
        w.step(kDt);
        EXPECT_TRUE(same_color(tap_img->color, hud.tap_dim)) << fight;
        EXPECT_FALSE(bar_shown()) << fight;
        EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f) << "still again";
        w.run_seconds(1.0, kDt);
        EXPECT_FALSE(cue->is_playing());
        EXPECT_FLOAT_EQ(tap->transform().local_scale().x, 1.0f);
    }
}

// ---------------------------------------------------------------- back key and focus

// A level's pause button and its menu with the resume button, as the level controller
// builds them: pausing stops the clock and shows the menu.
struct PauseRig {
    World w;
    GameObject* menu = nullptr;
    engine::Button* pause = nullptr;
    engine::Button* resume = nullptr;
    int pauses = 0, resumes = 0;

    PauseRig() {
        w.begin_build();
        GameObject* canvas = w.create("Canvas");
        canvas->add_component<engine::Canvas>();
        canvas->add_component<kite_fly::BackKeyPause>();
        GameObject* p = w.create("BT_Pause", canvas);
        pause = p->add_component<engine::Button>();
        menu = w.create("Pause_Can", canvas);
        GameObject* r = w.create("BT_Resume", menu);
        resume = r->add_component<engine::Button>();
        pause->on_click.push_back([this] {
            ++pauses;
            w.set_time_scale(0.0f);
            menu->set_active(true);
        });
        resume->on_click.push_back([this] {
            ++resumes;
            w.set_time_scale(1.0f);
            menu->set_active(false);
        });
        menu->set_active(false);
        w.end_build();
        w.step(kDt);
    }
    bool paused() const { return menu->active_self() && w.time_scale() == 0.0f; }
    void key(engine::Key k) {
        w.input().key_event(k, true);
        w.step(kDt);
        w.input().key_event(k, false);
        w.step(kDt);
    }
};

}  // namespace

TEST(BackKeyPause, EscapeAndTheBackKeyPauseAndResume) {
    for (engine::Key k : {engine::Key::Escape, engine::Key::Back}) {
        PauseRig r;
        r.key(k);
        EXPECT_TRUE(r.paused());
        r.w.run_frames(30);
        EXPECT_TRUE(r.paused()) << "stays paused until asked";
        r.key(k);
        EXPECT_FALSE(r.paused());
        EXPECT_EQ(r.w.time_scale(), 1.0f);
        EXPECT_EQ(r.pauses, 1);
        EXPECT_EQ(r.resumes, 1);
    }
}

TEST(BackKeyPause, LosingTheWindowPausesAndComingBackDoesNotResume) {
    struct Case {
        const char* what;
        void (*leave)(World&);
        void (*come_back)(World&);
    };
    const Case cases[] = {
        {"focus", [](World& w) { w.send_application_focus(false); }, [](World& w) { w.send_application_focus(true); }},
        {"minimised", [](World& w) { w.send_application_pause(true); }, [](World& w) { w.send_application_pause(false); }},
        {"both", [](World& w) {
             w.send_application_pause(true);
             w.send_application_focus(false);
         },
         [](World& w) {
             w.send_application_focus(true);
             w.send_application_pause(false);
         }},
    };
    for (const Case& c : cases) {
        PauseRig r;
        c.leave(r.w);
        r.w.step(kDt);
        EXPECT_TRUE(r.paused()) << c.what;
        c.come_back(r.w);
        r.w.step(kDt);
        EXPECT_TRUE(r.paused()) << c.what << ": the player resumes by hand";
        EXPECT_EQ(r.pauses, 1) << c.what << ": pressed once";
        EXPECT_EQ(r.resumes, 0) << c.what;
    }
}

TEST(BackKeyPause, NothingHappensWithoutAPauseButtonOnScreen) {
    PauseRig r;
    r.pause->game_object().set_active(false);  // an end screen is up
    r.key(engine::Key::Escape);
    r.w.send_application_focus(false);
    r.w.step(kDt);
    EXPECT_FALSE(r.paused());
    EXPECT_EQ(r.pauses, 0);
}
