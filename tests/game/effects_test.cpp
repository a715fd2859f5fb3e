// The level-complete screen's star row and celebration bursts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/effects/star_fx_controller.h"
#include "game/effects/vfx_controller.h"
#include "game/state/prefs_keys.h"

using engine::GameObject;
using engine::World;

namespace {

// Steps a small world frame by frame and checks which effect objects are active, for the star row
// and for the rotating celebration. The stars light at 0.3, 0.7 and 1.1 s of game time after Play,
// so the run lengths below are chosen to stop just before, on or after those moments. The
// celebration shows one effect at a time and moves on by itself until stopped. Both controllers
// only switch on objects handed to them, which start inactive.
constexpr double kFrame = 1.0 / 60.0;

GameObject* effect(World& w, const char* name) {
    GameObject* o = w.create(name);
    o->add_component<engine::RectTransform>();
    o->add_component<engine::ParticleBurst>()->count = 10;
    o->set_active(false);
    return o;
}

class StarFxTest : public ::testing::Test {
protected:
    // The stars and the sound are wired up between begin_build and end_build, so the controller
    // has its full row before the first step.
    StarFxTest() {
        w.begin_build();
        fx = w.create("Stars")->add_component<starFxController>();
        for (const char* n : {"Star1", "Star2", "Star3"}) fx->starFX.emplace_back(effect(w, n));
        auto clip = std::make_shared<engine::AudioClip>();
        clip->samples.assign(4410, 0.1f);
        sound = w.create("Star_Sound")->add_component<engine::AudioSource>();
        sound->clip = clip;
        fx->Star_Sound = sound;
        w.end_build();
        w.step();
    }
    // Counts active objects directly, as a check independent of the controller's own lit().
    int lit_objects() const {
        int n = 0;
        for (auto& s : fx->starFX) n += s->active_self();
        return n;
    }
    // Steps until `seconds` of game time have gone by.
    void run(double seconds) {
        // The target lies half a frame early, so rounding in the summed time cannot add or lose a
        // frame. For one frame the target is half a frame ahead and a single step passes it.
        const double end = w.time() + seconds - 0.5 * kFrame;
        while (w.time() < end) w.step();
    }
    World w;
    starFxController* fx = nullptr;
    engine::AudioSource* sound = nullptr;
};

}  // namespace

TEST_F(StarFxTest, LightsTheStarsInTurnEachWithItsSound) {
    fx->Play(3);
    EXPECT_EQ(lit_objects(), 0);
    struct Step {
        double after;
        int lit;
    };
    // The first two steps are 17 frames and 1 frame, which pins the first star to the frame at 0.3
    // s. The next two do the same for 0.7 s, and the last ends on 1.1 s.
    const Step steps[] = {{0.3 - kFrame, 0}, {kFrame, 1}, {0.4 - kFrame, 1}, {kFrame, 2}, {0.4, 3}};
    int sounds = 0;
    for (const Step& s : steps) {
        // Stopped before each stretch, so a sound heard at its end was started within it. Each
        // star lights on the last frame of its stretch, so even a short clip is still playing.
        sound->stop();
        run(s.after);
        if (sound->is_playing()) ++sounds;
        EXPECT_EQ(fx->lit(), s.lit);
        EXPECT_EQ(lit_objects(), s.lit);
        if (s.lit > 0) {  // the newest star bursts as it lights
            EXPECT_FALSE(fx->starFX[static_cast<std::size_t>(s.lit - 1)]
                             ->get_component<engine::ParticleBurst>()
                             ->particles()
                             .empty());
        }
    }
    EXPECT_EQ(sounds, 3);
    EXPECT_FALSE(fx->playing());
}

TEST_F(StarFxTest, CountIsClampedToTheRowAndZeroLightsNothing) {
    struct Case {
        int asked;
        int lit;
    };
    // Negative counts act as 0 and 9 is cut to the three stars there are. The cases share one
    // controller, so each Play also has to clear the row left by the one before.
    const Case cases[] = {{0, 0}, {-2, 0}, {1, 1}, {2, 2}, {3, 3}, {9, 3}};
    for (const Case& c : cases) {
        fx->Play(c.asked);
        run(3.0);
        EXPECT_EQ(lit_objects(), c.lit) << c.asked;
        EXPECT_EQ(fx->lit(), c.lit) << c.asked;
    }
}

TEST_F(StarFxTest, PlayingAgainStartsFromADarkRowAndResetEndsTheLighting) {
    fx->Play(3);
    run(1.2);
    ASSERT_EQ(lit_objects(), 3);
    fx->Play(2);
    EXPECT_EQ(lit_objects(), 0);
    // At 0.35 s one star is lit and the second, due at 0.7 s, is pending; Reset has to cancel that
    // as well as darken the row.
    run(0.35);
    EXPECT_EQ(lit_objects(), 1);
    fx->Reset();
    run(2.0);
    EXPECT_EQ(lit_objects(), 0);
}

TEST_F(StarFxTest, SoundSwitchOffLightsTheStarsSilently) {
    // A stored 1 means the sound is off.
    w.prefs().set_int(keys::SOUND, 1);
    fx->Play(3);
    bool heard = false;
    for (int i = 0; i < 120; ++i) {
        w.step();
        heard = heard || sound->is_playing();
    }
    EXPECT_EQ(lit_objects(), 3);
    EXPECT_FALSE(heard);
}

TEST_F(StarFxTest, PausedScreenHoldsTheRowWhereItIs) {
    fx->Play(3);
    run(0.35);
    w.set_time_scale(0.0f);
    // Counted in frames because game time stands still at scale 0, and run() would loop forever
    // waiting for it.
    w.run_frames(300);
    EXPECT_EQ(lit_objects(), 1);
    w.set_time_scale(1.0f);
    run(1.0);
    EXPECT_EQ(lit_objects(), 3);
}

TEST(VfxController, ShowsOneEffectAtATimeAndSwapsRoundTheList) {
    World w;
    w.begin_build();
    auto* c = w.create("Celebration")->add_component<vfxController>();
    std::vector<GameObject*> fx{effect(w, "Confetti"), effect(w, "Fireworks"), effect(w, "Sparkles")};
    for (auto* o : fx) c->vfx.emplace_back(o);
    w.end_build();
    w.step();
    // Gives the index of the active effect when exactly one is active, otherwise minus the number
    // active: two at once give -2, none gives 0.
    const auto shown = [&] {
        int n = 0, which = -1;
        for (int i = 0; i < 3; ++i)
            if (fx[static_cast<std::size_t>(i)]->active_self()) ++n, which = i;
        return n == 1 ? which : -n;
    };
    EXPECT_EQ(shown(), 0);  // none at rest
    c->Play();
    // Each 1.2 s run crosses one swap, and after the last effect the list starts again at the
    // first.
    const int order[] = {0, 1, 2, 0, 1};
    for (int want : order) {
        EXPECT_EQ(shown(), want);
        EXPECT_EQ(c->current(), want);
        EXPECT_FALSE(fx[static_cast<std::size_t>(want)]->get_component<engine::ParticleBurst>()->particles().empty());
        w.run_seconds(1.2);
    }
    c->ChangeVfx(7);  // past the end: the last one
    EXPECT_EQ(shown(), 2);
    c->Stop();
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(c->current(), -1);
    // Time runs on to show that no swap left over from before Stop brings an effect back.
    w.run_seconds(3.0);
    EXPECT_EQ(shown(), 0);
}

TEST(VfxController, EmptyListDoesNothing) {
    World w;
    auto* c = w.create("Celebration")->add_component<vfxController>();
    w.step();
    c->Play();
    // With no effects there is no last one to fall back on, so the index must not be clamped into
    // an empty list; current() stays at -1.
    c->ChangeVfx(0);
    w.run_seconds(3.0);
    EXPECT_EQ(c->current(), -1);
}
