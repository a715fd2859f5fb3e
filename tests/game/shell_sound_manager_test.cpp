// The long-lived sound manager: switches, music volumes, one copy, the video free spin.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"

using engine::AudioClip;
using engine::AudioClipPtr;
using engine::AudioSource;
using engine::GameObject;
using engine::World;

namespace {

// Builds a constant, non-silent clip without any asset. At 1000 samples a second the default half
// second gives 500 samples, long enough that a source is still playing after the few frames a test
// runs.
AudioClipPtr clip(const std::string& name, double seconds = 0.5) {
    auto c = std::make_shared<AudioClip>();
    c->name = name;
    c->sample_rate = 1000;
    c->samples.assign(static_cast<std::size_t>(seconds * 1000), 0.25f);
    return c;
}

// A "SOUND" object wired the way the scenes wire it, with a named clip per source.
Sound_Manager* make_sound(World& w) {
    // All sources are wired inside one build, so the manager has its full set of references when
    // it is enabled at end_build.
    w.begin_build();
    GameObject* root = w.create("SOUND");
    auto* m = root->add_component<Sound_Manager>();
    // Each source sits on its own child of SOUND, so the sources belong to the manager's object
    // and stay with it when that object outlives a scene.
    auto src = [&](const char* name, bool loop = false) {
        auto* s = w.create(name, root)->add_component<AudioSource>();
        s->clip = clip(name);
        s->loop = loop;
        return s;
    };
    // Only the menu music starts by itself. The gameplay source loops as well but waits for
    // PlayareaBG_Sound, and tests below rely on that difference.
    AudioSource* menu = src("BG_Sound", true);
    menu->play_on_awake = true;
    m->BG_Sound = menu;
    m->BT_Sound = src("BT_Sound");
    m->BT_Sound_2 = src("BT_Sound_2");
    m->BT_Buy_Sound = src("BT_Buy_Sound");
    m->BT_SpinWheel = src("BT_SpinWheel");
    m->LVL_Complete = src("LVL_Complete");
    m->GAME_OVER = src("GAME_OVER");
    m->Clock = src("Clock");
    m->Playarea_BG = src("Playarea_BG", true);
    // The three clips are separate objects, so a test can tell which track was picked by comparing
    // pointers. The source's first clip, named Playarea_BG, is not one of them.
    m->Playarea_Clip = {clip("track0"), clip("track1"), clip("track2")};
    m->Horn_S = src("Horn_S");
    m->POINT_Collect_S = src("POINT_Collect_S");
    w.end_build();
    return m;
}

// Pairs an effect method with the one source it should play. The lambdas in the table capture
// nothing, so they convert to these plain function pointers, and op only names the row in a
// failure message.
struct EffectCase {
    const char* op;
    void (*call)(Sound_Manager&);
    AudioSource* (*source)(Sound_Manager&);
};
// An effect missing from this table is not covered by the switch test. The method and source names
// do not always match: Alert_Open_Sound plays BT_Sound_2.
const EffectCase kEffects[] = {
    {"BT_CLICK_Sound", [](Sound_Manager& m) { m.BT_CLICK_Sound(); }, [](Sound_Manager& m) { return m.BT_Sound.get(); }},
    {"Alert_Open_Sound", [](Sound_Manager& m) { m.Alert_Open_Sound(); },
     [](Sound_Manager& m) { return m.BT_Sound_2.get(); }},
    {"BT_BUY_CLICK_Sound", [](Sound_Manager& m) { m.BT_BUY_CLICK_Sound(); },
     [](Sound_Manager& m) { return m.BT_Buy_Sound.get(); }},
    {"BT_Spin_CLICK_Sound", [](Sound_Manager& m) { m.BT_Spin_CLICK_Sound(); },
     [](Sound_Manager& m) { return m.BT_SpinWheel.get(); }},
    {"LVL_Complete_Sound", [](Sound_Manager& m) { m.LVL_Complete_Sound(); },
     [](Sound_Manager& m) { return m.LVL_Complete.get(); }},
    {"GameOver_Sound", [](Sound_Manager& m) { m.GameOver_Sound(); },
     [](Sound_Manager& m) { return m.GAME_OVER.get(); }},
    {"PointCollect_Sound", [](Sound_Manager& m) { m.PointCollect_Sound(); },
     [](Sound_Manager& m) { return m.POINT_Collect_S.get(); }},
    {"Horn_Sound", [](Sound_Manager& m) { m.Horn_Sound(); }, [](Sound_Manager& m) { return m.Horn_S.get(); }},
    {"ClockAlert_Sound", [](Sound_Manager& m) { m.ClockAlert_Sound(); },
     [](Sound_Manager& m) { return m.Clock.get(); }},
};

// The instance is static and shared by every test in the process, so it is cleared before
// make_sound; the manager built here then becomes the instance instead of a surplus copy. The step
// runs the first frame, which sets the starting volumes and clears the cool-down.
class SoundManagerTest : public ::testing::Test {
protected:
    SoundManagerTest() {
        Sound_Manager::instance.reset();
        m = make_sound(w);
        w.step();  // first frame
    }
    engine::Prefs& prefs() { return w.prefs(); }
    World w;
    Sound_Manager* m = nullptr;
};

}  // namespace

TEST_F(SoundManagerTest, EffectSwitchHasInvertedSense) {
    // Missing key reads 0 = on; any other value, even negative, is off.
    struct Case {
        bool write;
        int value;
        bool plays;
    };
    // The row that writes nothing has to come first, since the stored value stays in place between
    // rows and the missing key can be tested only before the first write.
    const Case cases[] = {{false, 0, true}, {true, 0, true}, {true, 1, false}, {true, -1, false}, {true, 100, false}};
    for (const Case& c : cases) {
        if (c.write) prefs().set_int(keys::SOUND, c.value);
        for (const EffectCase& e : kEffects) {
            AudioSource* s = e.source(*m);
            // An earlier row may have left the source playing, so it is stopped first. What
            // is_playing says afterwards then depends on this call alone.
            s->stop();
            e.call(*m);
            EXPECT_EQ(s->is_playing(), c.plays) << e.op << " with SOUND=" << c.value;
        }
    }
}

TEST_F(SoundManagerTest, EffectRestartsItsSourceFromTheBeginning) {
    AudioSource* click = m->BT_Sound.get();
    m->BT_CLICK_Sound();
    // Twelve frames at 60 a second are 0.2 s, past the 0.15 s asked for and well inside the 0.5 s
    // clip, so the second click lands while the first is still sounding.
    w.run_frames(12);
    ASSERT_GT(click->playback_time(), 0.15);
    m->BT_CLICK_Sound();
    // No frame runs between the call and this check, so the position must be exactly zero and
    // needs no tolerance.
    EXPECT_EQ(click->playback_time(), 0.0);
    EXPECT_TRUE(click->is_playing());
}

TEST_F(SoundManagerTest, EffectSwitchLeavesMusicAlone) {
    // Only SOUND is written; MUSIC has no stored value and so reads 0, which means on.
    prefs().set_int(keys::SOUND, 1);
    m->PlayareaBG_Sound();
    EXPECT_TRUE(m->Playarea_BG->is_playing());
    EXPECT_FLOAT_EQ(m->Playarea_BG->volume, 0.3f);
}

TEST_F(SoundManagerTest, FirstFrameRaisesMenuMusicAndSilencesGameplayMusic) {
    EXPECT_TRUE(m->BG_Sound->is_playing());
    EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.7f);
    EXPECT_FLOAT_EQ(m->Playarea_BG->volume, 0.0f);
}

TEST_F(SoundManagerTest, MusicOperationsChangeVolumesOnly) {
    // Stopping only turns the volume down to 0 and leaves the source running, so BG_Play has
    // nothing to start: it puts the volume back to 0.7 and the music carries on.
    m->BG_Stop();
    EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.0f);
    EXPECT_TRUE(m->BG_Sound->is_playing());
    m->BG_Play();
    EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.7f);
    EXPECT_FALSE(m->Playarea_BG->is_playing());  // BG_Play starts nothing
}

TEST_F(SoundManagerTest, GameplayMusicPicksEveryTrackOfTheListAndStopsTheMenuMusic) {
    std::vector<int> seen(m->Playarea_Clip.size(), 0);
    // The track is picked anew on each call, so the test needs many rounds. If the three are drawn
    // evenly, the chance of missing a given one in 60 rounds is (2/3)^60, about 3 in 100 billion.
    for (int i = 0; i < 60; ++i) {
        // Raises the menu music to 0.7 again, so the zero volume checked below is the work of this
        // round's PlayareaBG_Sound and not left from the round before.
        m->BG_Play();
        m->PlayareaBG_Sound();
        AudioSource* bg = m->Playarea_BG.get();
        ASSERT_TRUE(bg->is_playing());
        EXPECT_FLOAT_EQ(bg->volume, 0.3f);
        EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.0f);
        for (std::size_t k = 0; k < m->Playarea_Clip.size(); ++k) seen[k] += bg->clip == m->Playarea_Clip[k];
    }
    for (std::size_t k = 0; k < seen.size(); ++k) EXPECT_GT(seen[k], 0) << "track " << k;
}

TEST_F(SoundManagerTest, MusicSwitchOffStartsNoGameplayMusicButStillStopsTheMenu) {
    // The value 2 shows that the music switch, like the one for effects, is off for more than just
    // 1. The gameplay volume stays at the 0 the first frame gave it.
    prefs().set_int(keys::MUSIC, 2);
    m->PlayareaBG_Sound();
    EXPECT_FALSE(m->Playarea_BG->is_playing());
    EXPECT_FLOAT_EQ(m->Playarea_BG->volume, 0.0f);
    EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.0f);
}

TEST(SoundManagerCopies, SecondSoundObjectRemovesItselfAndLeavesTheFirstInCharge) {
    Sound_Manager::instance.reset();
    World w;
    Sound_Manager* first = make_sound(w);
    Sound_Manager* second = make_sound(w);
    // The first manager is in charge before any frame has run, so the choice between the two is
    // made while the objects are being built.
    EXPECT_EQ(Sound_Manager::instance.get(), first);
    w.prefs().set_int(keys::ENABLE_TIME, 0);
    w.step();
    EXPECT_EQ(Sound_Manager::instance.get(), first);
    EXPECT_EQ(Sound_Manager::find(w), first);
    int sound_objects = 0;
    // The list may still hold objects that were removed, so only living ones are counted.
    for (auto& o : w.objects())
        if (o->is_alive() && o->name() == "SOUND") ++sound_objects;
    EXPECT_EQ(sound_objects, 1);
    (void)second;
}

TEST(SoundManagerCopies, ALaterSceneCopyNeitherClearsTheCoolDownNorGrantsTwice) {
    Sound_Manager::instance.reset();
    World w;
    w.register_scene("A", 0, [](World& wo) { make_sound(wo); });
    w.register_scene("B", 1, [](World& wo) { make_sound(wo); });
    ASSERT_TRUE(w.load_scene_now("A"));
    Sound_Manager* first = Sound_Manager::instance.get();
    w.step();
    // Both flags are written before the scene change, so the first manager has granted one spin
    // and started the cool-down at 150. A copy in scene B that ran its first-frame clearing would
    // bring that to 0, and one that granted again would bring the spins to 2.
    w.prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.prefs().set_int(keys::RWD_VIDEO_CALL, 1);
    w.step();
    ASSERT_EQ(w.prefs().get_int(keys::ENABLE_TIME), 150);
    w.load_scene("B");
    w.run_frames(3);
    EXPECT_EQ(Sound_Manager::instance.get(), first);
    EXPECT_EQ(Sound_Manager::find(w), first);
    EXPECT_EQ(w.prefs().get_int(keys::ENABLE_TIME), 150);  // under a second has passed
    EXPECT_EQ(w.prefs().get_int(keys::TOTAL_SPIN), 1);
    EXPECT_TRUE(first->BG_Sound->is_playing());  // the music ran on through the load
}

TEST_F(SoundManagerTest, FirstFrameClearsACoolDownLeftFromAnEarlierRun) {
    World w2;
    Sound_Manager::instance.reset();
    // The new world has its own stored values, and 77 is put there before its manager exists, as
    // if an earlier run had ended in the middle of a cool-down. No routine is left to count it
    // down, so the first frame sets it to 0.
    w2.prefs().set_int(keys::ENABLE_TIME, 77);
    make_sound(w2);
    w2.step();
    EXPECT_EQ(w2.prefs().get_int(keys::ENABLE_TIME), 0);
}

TEST_F(SoundManagerTest, CompletedWheelVideoGrantsOneSpinAndStartsTheCoolDown) {
    prefs().set_int(keys::TOTAL_SPIN, 2);
    prefs().set_int(keys::RWD_VIDEO_CALL, 1);
    prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.step();
    EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), 3);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 150);
    EXPECT_EQ(prefs().get_int(keys::VIDEO_COMPLETED_CHK), 0);
    EXPECT_EQ(prefs().get_int(keys::RWD_VIDEO_CALL), 0);
    w.step();
    EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), 3);  // handled once
    w.run_seconds(1.0);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 149);
    // The count drops by one each second: 149 after the first, then 0 after 149 more, 150 seconds
    // in all.
    w.run_seconds(149.0);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 0);
    EXPECT_EQ(m->running_routines(), 1);  // one more tick finds 0 and ends the chain
    w.run_seconds(1.0);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 0);
    EXPECT_EQ(m->running_routines(), 0);
}

TEST_F(SoundManagerTest, AFullSpinCountStaysFull) {
    // One more spin would pass the top of int, so the grant has to leave the count where it is
    // rather than wrap to a negative number.
    prefs().set_int(keys::TOTAL_SPIN, std::numeric_limits<int>::max());
    prefs().set_int(keys::RWD_VIDEO_CALL, 1);
    prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.step();
    EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), std::numeric_limits<int>::max());
}

TEST_F(SoundManagerTest, CompletedVideoThatWasNotForTheWheelIsConsumedSilently) {
    struct Case {
        int completed;
        int call;
        int spins_after;
        int completed_after;
    };
    // Both flags must be exactly 1 for a grant. A completed flag of 1 is cleared whatever the call
    // flag says, so 1/0 and 1/2 end at 0, while a 2 is not taken as completed and stays stored.
    const Case cases[] = {{1, 0, 0, 0}, {1, 2, 0, 0}, {2, 1, 0, 2}, {0, 1, 0, 0}};
    for (const Case& c : cases) {
        prefs().set_int(keys::TOTAL_SPIN, 0);
        prefs().set_int(keys::RWD_VIDEO_CALL, c.call);
        prefs().set_int(keys::VIDEO_COMPLETED_CHK, c.completed);
        w.step();
        EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), c.spins_after) << c.completed << "/" << c.call;
        EXPECT_EQ(prefs().get_int(keys::VIDEO_COMPLETED_CHK), c.completed_after) << c.completed << "/" << c.call;
        EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 0);
    }
}

TEST_F(SoundManagerTest, CoolDownTickAtOneOrBelowStoresZeroAndEnds) {
    struct Case {
        int start;
        int after_one;
        int after_two;
    };
    // The first tick comes one second after the start. From 2 the count goes to 1, then 0, and the
    // third second lets the last tick find 0 and end; 1, 0 and -5 all land on 0 at the first tick.
    const Case cases[] = {{1, 0, 0}, {0, 0, 0}, {-5, 0, 0}, {2, 1, 0}};
    for (const Case& c : cases) {
        // Ends a chain still running from an earlier row, since two chains at once would take two
        // off the count each second.
        m->stop_routines();
        prefs().set_int(keys::ENABLE_TIME, c.start);
        m->start_routine(m->Enable_Delay());
        w.run_seconds(1.0);
        EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), c.after_one) << c.start;
        w.run_seconds(1.0);
        EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), c.after_two) << c.start;
        w.run_seconds(1.0);
        EXPECT_EQ(m->running_routines(), 0) << c.start;
    }
}

TEST_F(SoundManagerTest, GrantWhilePausedAddsTheSpinButTheCoolDownStandsStill) {
    // The grant is made in the per-frame work, which runs at time scale 0 too, but the cool-down
    // waits in game time. Once time runs again, three seconds take it from 150 to 147.
    w.set_time_scale(0.0f);
    prefs().set_int(keys::RWD_VIDEO_CALL, 1);
    prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.step();
    EXPECT_EQ(prefs().get_int(keys::TOTAL_SPIN), 1);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 150);
    w.run_frames(600);  // ten unscaled seconds
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 150);
    w.set_time_scale(1.0f);
    w.run_seconds(3.0);
    EXPECT_EQ(prefs().get_int(keys::ENABLE_TIME), 147);
}

TEST(SoundManagerFind, LooksUpTheObjectByItsExactName) {
    Sound_Manager::instance.reset();
    World w;
    EXPECT_EQ(Sound_Manager::find(w), nullptr);
    // The component is there, yet find returns null because the object's name differs in case from
    // SOUND.
    w.create("Sound")->add_component<Sound_Manager>();  // a one-shot's name, not the manager's
    EXPECT_EQ(Sound_Manager::find(w), nullptr);
}

// The flags are looked at again only after a write: a video that was not the wheel's clears
// the flag and grants nothing, and the wheel's video after it still grants its spin.
TEST(SoundManagerVideoSpin, EachWrittenFlagIsSeenOnTheNextFrame) {
    Sound_Manager::instance.reset();
    World w;
    make_sound(w);
    w.step();
    w.prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.step();
    EXPECT_EQ(w.prefs().get_int(keys::VIDEO_COMPLETED_CHK), 0);
    EXPECT_EQ(w.prefs().get_int(keys::TOTAL_SPIN), 0);
    // Five frames without a write come between the two videos, so the second one must be noticed
    // by its own write and not as a leftover of the first.
    w.run_frames(5);
    w.prefs().set_int(keys::RWD_VIDEO_CALL, 1);
    w.prefs().set_int(keys::VIDEO_COMPLETED_CHK, 1);
    w.step();
    EXPECT_EQ(w.prefs().get_int(keys::TOTAL_SPIN), 1);
    EXPECT_EQ(w.prefs().get_int(keys::ENABLE_TIME), 150);
}
