// The objects that outlive every scene: made by whichever scene opens first, never twice.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/core/world.h"
#include "game/shell/sound_manager.h"
#include "scenes/common/long_lived.h"

using engine::World;

namespace {

// Counts objects by name across the whole world. The is_alive() test leaves out any that are
// destroyed but still listed, and each match adds the bool result as 0 or 1.
int live_named(const World& w, const char* name) {
    int n = 0;
    for (auto& o : w.objects()) n += o->is_alive() && o->name() == name;
    return n;
}

class LongLivedTest : public ::testing::Test {
protected:
    LongLivedTest() {
        // The instance is static and outlives each test's World, so it is cleared before a scene
        // builder can run.
        Sound_Manager::instance.reset();
        // Two scenes that each call the shared builder, as every scene builder does.
        for (const char* name : {"First", "Second"})
            w.register_scene(name, 0, [](World& wo) { long_lived::make_long_lived(wo); });
    }
    World w;
};

}  // namespace

TEST_F(LongLivedTest, SoundObjectHasAClipForEverySourceAndMenuMusicLooping) {
    ASSERT_TRUE(w.load_scene_now("First"));
    w.step();
    Sound_Manager* m = Sound_Manager::find(w);
    ASSERT_NE(m, nullptr);
    for (auto* s : {m->BG_Sound.get(), m->BT_Sound.get(), m->BT_Sound_2.get(), m->BT_Buy_Sound.get(),
                    m->BT_SpinWheel.get(), m->LVL_Complete.get(), m->GAME_OVER.get(), m->Clock.get(),
                    m->Playarea_BG.get(), m->Horn_S.get(), m->POINT_Collect_S.get()}) {
        // A fatal check, because the lines after it read through the pointer.
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->clip, nullptr) << s->game_object().name();
        EXPECT_GT(s->clip->length(), 0.02) << s->game_object().name();
    }
    EXPECT_GE(m->Playarea_Clip.size(), 1u);
    EXPECT_TRUE(m->BG_Sound->is_playing());
    EXPECT_TRUE(m->BG_Sound->loop);
    EXPECT_TRUE(m->Playarea_BG->loop);
    EXPECT_FLOAT_EQ(m->BG_Sound->volume, 0.7f);
}

TEST_F(LongLivedTest, LaterScenesLeaveOneSoundObjectTheFirstOne) {
    ASSERT_TRUE(w.load_scene_now("First"));
    w.step();
    Sound_Manager* first = Sound_Manager::find(w);
    // Going back to "First" runs its builder a second time, the case most likely to make a
    // duplicate.
    for (const char* next : {"Second", "First", "Second"}) {
        w.load_scene(next);
        w.run_frames(2);
        EXPECT_EQ(live_named(w, long_lived::kSoundObject), 1) << next;
        // Comparing pointers catches a manager that was destroyed and rebuilt, which the count of
        // one would let through.
        EXPECT_EQ(Sound_Manager::find(w), first) << next;
    }
}
