// The loading scene: 99 one-frame steps, a bar that stops at 0.99, then the gameplay scene.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/shell/loading_script.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"
#include "game/state/scenes.h"
#include "scenes/common/long_lived.h"
#include "scenes/loading/loading_scene.h"
#include "scenes/registry.h"
#include "sdk/applovin/max_sdk.h"

using engine::World;

namespace {

struct Seen {
    int loading_frames = 0;  // frames that ended with the loading scene up
    float last_fill = -1;
    float max_fill = -1;
    std::string after;
};

// Enters "Loading" from a gameplay-like scene at the given time scale and runs until the
// scene changes, noting what each finished frame left on screen.
Seen run_loading(World& w, float time_scale_before) {
    w.register_scene(std::string(scenes::Kite_Fly), scenes::kKiteFlyBuildIndex, [](World&) {});
    w.register_scene(std::string(scenes::Loading), scenes::kLoadingBuildIndex,
                     [](World& wo) { loading::build_loading(wo); });
    w.set_time_scale(time_scale_before);
    w.load_scene(std::string(scenes::Loading));
    w.step();  // the load happens at the end of this frame
    Seen s;
    for (int i = 0; i < 400 && w.scene_name() == scenes::Loading; ++i) {
        engine::GameObject* fill = w.find(loading::kFillBar);
        if (!fill) break;
        const float f = fill->get_component<engine::UiImage>()->fill_amount;
        s.last_fill = f;
        s.max_fill = std::max(s.max_fill, f);
        ++s.loading_frames;
        w.step();
    }
    s.after = w.scene_name();
    return s;
}

class LoadingSceneTest : public ::testing::Test {
protected:
    LoadingSceneTest() { Sound_Manager::instance.reset(); }
    World w;
};

}  // namespace

TEST_F(LoadingSceneTest, NinetyNineStepsThenGameplayWithTheBarStoppingAtNinetyNinePercent) {
    for (float scale : {1.0f, 0.0f}) {  // 0: entered from the pause menu
        World fresh;
        Sound_Manager::instance.reset();
        const Seen s = run_loading(fresh, scale);
        EXPECT_EQ(s.after, scenes::Kite_Fly) << scale;
        EXPECT_FLOAT_EQ(s.last_fill, 0.99f) << scale;
        EXPECT_FLOAT_EQ(s.max_fill, 0.99f) << scale;  // never 100 %
        // The frame it was built, the first frame (count 0) and the 99 counted ones.
        EXPECT_EQ(s.loading_frames, 101) << scale;
        EXPECT_FLOAT_EQ(fresh.time_scale(), 1.0f) << scale;
    }
}

TEST_F(LoadingSceneTest, EachFrameAddsOneStepWhateverTheFrameTime) {
    w.register_scene(std::string(scenes::Kite_Fly), scenes::kKiteFlyBuildIndex, [](World&) {});
    w.register_scene(std::string(scenes::Loading), 1, [](World& wo) { loading::build_loading(wo); });
    ASSERT_TRUE(w.load_scene_now(scenes::Loading));
    auto* script = w.find(loading::kScript)->get_component<Loading_Script>();
    w.step(1.0 / 240.0);  // first frame
    for (int i = 1; i <= 10; ++i) {
        w.step(i % 2 ? 1.0 / 240.0 : 0.1);  // fast and slow frames alike
        EXPECT_FLOAT_EQ(script->counter, static_cast<float>(i));
    }
    ASSERT_TRUE(script->async);
    EXPECT_FALSE(script->async->allow_scene_activation);  // the gameplay scene waits
}

TEST_F(LoadingSceneTest, MusicSwitchOnRaisesTheListenerAndTheMenuMusicOffLeavesBoth) {
    struct Case {
        int music;
        float listener_after;
        float menu_after;
    };
    const Case cases[] = {{0, 1.0f, 0.7f}, {1, 0.35f, 0.0f}, {-3, 0.35f, 0.0f}};
    for (const Case& c : cases) {
        World fw;
        Sound_Manager::instance.reset();
        fw.register_scene("Level", 2, [](World& wo) { long_lived::make_long_lived(wo); });
        fw.register_scene(std::string(scenes::Loading), 1, [](World& wo) { loading::build_loading(wo); });
        fw.register_scene(std::string(scenes::Kite_Fly), 3, [](World&) {});
        ASSERT_TRUE(fw.load_scene_now("Level"));
        fw.step();
        Sound_Manager* m = Sound_Manager::find(fw);
        ASSERT_NE(m, nullptr);
        m->PlayareaBG_Sound();               // gameplay music on, menu music down
        fw.audio().listener_volume = 0.35f;  // "Set_Volume_Value" 0.7 x 0.5
        fw.prefs().set_int(keys::MUSIC, c.music);
        fw.load_scene(std::string(scenes::Loading));
        fw.run_frames(2);
        ASSERT_EQ(fw.scene_name(), scenes::Loading);
        ASSERT_EQ(Sound_Manager::find(fw), m);
        EXPECT_FLOAT_EQ(fw.audio().listener_volume, c.listener_after) << c.music;
        EXPECT_FLOAT_EQ(m->BG_Sound->volume, c.menu_after) << c.music;
    }
}

TEST(SceneFlow, BuildNumbersAndNamesAreRegistered) {
    World w;
    register_scenes(w);
    EXPECT_TRUE(w.has_scene(scenes::Loading));
    EXPECT_TRUE(w.has_scene(scenes::Kite_Fly));
    EXPECT_EQ(scenes::kHomeBuildIndex, 0);
    EXPECT_EQ(scenes::kLoadingBuildIndex, 1);
    EXPECT_EQ(scenes::kKiteFlyBuildIndex, 2);
    Sound_Manager::instance.reset();
    w.load_scene(scenes::kLoadingBuildIndex);
    w.step();
    EXPECT_EQ(w.scene_name(), scenes::Loading);
}

// The loading screen is where AppLovin's banner and medium rectangle show; the level's first
// frame takes both down again. The game reaches Loading from Home, by then the SDK is up.
TEST(LoadingAppLovin, BannerAndRectangleUpForTheWaitAndDownWithTheLevelsFirstFrame) {
    auto prefs = engine::Prefs::in_memory();
    World w;
    w.set_prefs(prefs.get());
    w.random().seed(3);
    register_scenes(w);
    ASSERT_TRUE(w.load_scene_now(scenes::Home));
    w.run_frames(120);
    auto& max = sdk::max::max_sdk(w);
    ASSERT_FALSE(max.banner_views().empty());
    ASSERT_FALSE(max.mrec_views().empty());
    auto all_shown = [&](bool shown) {
        for (const auto* v : max.banner_views())
            if (v->shown != shown) return false;
        for (const auto* v : max.mrec_views())
            if (v->shown != shown) return false;
        return true;
    };
    EXPECT_TRUE(all_shown(false)) << "nothing of AppLovin's on the home screen";
    w.load_scene(std::string(scenes::Loading));
    w.run_frames(2);
    ASSERT_EQ(w.scene_name(), scenes::Loading);
    EXPECT_TRUE(all_shown(true));
    for (int i = 0; i < 400 && w.scene_name() != scenes::Kite_Fly; ++i) w.step();
    ASSERT_EQ(w.scene_name(), scenes::Kite_Fly);
    w.step();
    EXPECT_TRUE(all_shown(false));
}
