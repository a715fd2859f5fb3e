/*
 * Checks how a World swaps scenes, by name, by build number or asynchronously, and what outlives
 * the swap. The fixture registers three builder functions that each create one named root object,
 * so finding a root shows which scene is in place. A load is only a request until the frame ends,
 * so the tests call step before looking for the new root.
 */
#include <gtest/gtest.h>

#include "engine/core/world.h"

using namespace engine;

namespace {

// Lives outside the World, so a scene change does not reset it; SetUp clears it for each test.
int g_static_counter = 0;

class Counter : public Behaviour {
public:
    int updates = 0;
    void update() override {
        ++updates;
        ++g_static_counter;
    }
};

class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_static_counter = 0;
        w.register_scene("Home", 0, [](World& world) { world.create("HomeRoot")->add_component<Counter>(); });
        w.register_scene("Loading", 1, [](World& world) { world.create("LoadingRoot"); });
        w.register_scene("Kite_Fly", 2, [](World& world) { world.create("PlayRoot"); });
        // Loads without a step, so tests start with Home in place.
        ASSERT_TRUE(w.load_scene_now("Home"));
    }
    World w;
};

}  // namespace

TEST_F(SceneTest, LoadReplacesTheSceneAtTheEndOfTheFrame) {
    w.step();
    w.load_scene("Kite_Fly");
    EXPECT_NE(w.find("HomeRoot"), nullptr) << "nothing changes before the frame ends";
    EXPECT_EQ(w.scene_name(), "Home");
    w.step();
    EXPECT_EQ(w.find("HomeRoot"), nullptr);
    EXPECT_NE(w.find("PlayRoot"), nullptr);
    EXPECT_EQ(w.scene_name(), "Kite_Fly");
    EXPECT_EQ(w.scene_build_index(), 2);
}

TEST_F(SceneTest, BuildNumbersLoadTheRightScene) {
    struct Case {
        int index;
        const char* root;
    };
    // Home comes last because it is already loaded; this way each load must change the scene.
    for (const Case c : {Case{1, "LoadingRoot"}, Case{2, "PlayRoot"}, Case{0, "HomeRoot"}}) {
        w.load_scene(c.index);
        w.step();
        EXPECT_NE(w.find(c.root), nullptr) << c.index;
        EXPECT_EQ(w.scene_build_index(), c.index);
    }
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
    w.load_scene("Nowhere");
    w.load_scene(7);
    w.step();
    EXPECT_EQ(w.scene_name(), "Home");
    EXPECT_TRUE(w.log().contains("Scene 'Nowhere' is not registered"));
}

TEST_F(SceneTest, SurvivorsAndStaticsKeepTheirState) {
    GameObject* keeper = w.create("Keeper");
    auto* counter = keeper->add_component<Counter>();
    GameObject* child = w.create("KeeperChild", keeper);
    keeper->dont_destroy_on_load();
    w.run_frames(5);
    w.load_scene("Kite_Fly");
    w.step();
    ASSERT_EQ(w.find("Keeper"), keeper);
    EXPECT_EQ(w.find("KeeperChild"), child);
    // Five frames plus the step that swaps the scene, whose updates run before the swap at its
    // end.
    EXPECT_EQ(counter->updates, 6);
    const int before = g_static_counter;
    w.step();
    EXPECT_EQ(g_static_counter, before + 1) << "the home counter went with its scene, the keeper still counts";
}

TEST_F(SceneTest, AsyncGateKeepsOldSceneUntilOpened) {
    auto op = w.load_scene_async("Kite_Fly");
    op->allow_scene_activation = false;
    w.run_frames(20);
    EXPECT_NE(w.find("HomeRoot"), nullptr);
    // While the gate is shut, progress stops at 0.9 however many frames pass.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->is_done);
    op->allow_scene_activation = true;
    w.step();
    EXPECT_TRUE(op->is_done);
    EXPECT_EQ(w.find("HomeRoot"), nullptr);
    EXPECT_NE(w.find("PlayRoot"), nullptr);
}

TEST_F(SceneTest, DelayedDestroyOfSceneObjectDoesNotOutliveIt) {
    GameObject* o = w.find("HomeRoot");
    w.destroy(o, 5.0);
    w.load_scene("Loading");
    // Runs past the 5 s due time, when HomeRoot has long gone with its scene, so the pending
    // destroy comes due with no object left.
    w.run_seconds(6.0);
    EXPECT_NE(w.find("LoadingRoot"), nullptr);
}
