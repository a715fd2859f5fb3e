// The gameplay scene's mesh shelf: a load asks it for meshes by their sizes, later loads with
// the same tuning get the very same meshes, a changed tuning gets fresh ones, and nothing a
// load no longer asks for outlives the scene that used it.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/state/prefs_keys.h"
#include "scenes/kite_fly/kite_fly_scene.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"
#include "support/fresh_level.h"

namespace {

using engine::GameObject;
using engine::MeshPtr;
using engine::World;
using kite_fly::KiteFlyTuning;
using kite_fly::MeshShelf;

// ---------------------------------------------------------------- the shelf alone

TEST(MeshShelf, AskingAgainForTheSameSizesGivesTheSameMesh) {
    MeshShelf shelf;
    const MeshShelf::Load load(shelf);
    const MeshPtr walls = shelf.walls({8, 42, 8}, 6);
    EXPECT_EQ(shelf.walls({8, 42, 8}, 6), walls);
    EXPECT_EQ(shelf.box({1, 2, 3}), shelf.box({1, 2, 3}));
    EXPECT_EQ(shelf.card({1, 2}), shelf.card({1, 2}, 0.0f));
    EXPECT_EQ(shelf.size(), 3u);
}

// Each number of a recipe tells meshes apart, and so does the kind: a card and a floor of the
// same numbers are different shapes.
TEST(MeshShelf, AnyDifferentNumberOrKindMakesAnotherMesh) {
    MeshShelf shelf;
    const MeshShelf::Load load(shelf);
    const MeshPtr walls = shelf.walls({8, 42, 8}, 6);
    const float up = std::nextafter(8.0f, 9.0f);
    for (const MeshPtr& other : {shelf.walls({up, 42, 8}, 6), shelf.walls({8, 42, up}, 6), shelf.walls({8, 42, 8}, 3)})
        EXPECT_NE(other, walls);
    EXPECT_NE(shelf.card({3, 3}), shelf.floor({3, 3}, 0.0f));
    EXPECT_NE(shelf.card({2, 1}, 1.0f), shelf.card({2, 1}, 2.0f));
    EXPECT_NE(shelf.ring(190, -135, 135, 5, 8, 4), shelf.ring(190, -135, 135, 6, 8, 4));
    // A value that compares unequal to itself still finds its own mesh again.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(shelf.box({nan, 1, 1}), shelf.box({nan, 1, 1}));
}

TEST(MeshShelf, TheShelfMakesWhatTheSceneCodeMakes) {
    MeshShelf shelf;
    const MeshShelf::Load load(shelf);
    const auto same = [](const MeshPtr& a, const MeshPtr& b) {
        ASSERT_EQ(a->vertices.size(), b->vertices.size());
        EXPECT_EQ(a->indices, b->indices);
        for (std::size_t i = 0; i < a->vertices.size(); ++i) {
            EXPECT_EQ(a->vertices[i].pos, b->vertices[i].pos) << i;
            EXPECT_EQ(a->vertices[i].uv, b->vertices[i].uv) << i;
        }
    };
    same(shelf.walls({10, 37, 7}, 6), kite_fly::tiled_walls_mesh({10, 37, 7}, 6));
    same(shelf.floor({10, 7}, 3), kite_fly::tiled_floor_mesh({10, 7}, 3));
    same(shelf.card({5, 1}, 5.3f), kite_fly::card_mesh({5, 1}, 5.3f));
    same(shelf.kite({2.6f, 2.6f}), kite_fly::kite_mesh({2.6f, 2.6f}));
    same(shelf.box({1, 0.6f, 0.25f}), engine::make_box_mesh({1, 0.6f, 0.25f}));
}

TEST(MeshShelf, ALoadLetsGoOfWhatItDidNotAskFor) {
    MeshShelf shelf;
    std::weak_ptr<const engine::Mesh> kept, dropped;
    {
        const MeshShelf::Load first(shelf);
        kept = shelf.box({1, 1, 1});
        dropped = shelf.box({2, 2, 2});
    }
    EXPECT_EQ(shelf.size(), 2u);
    {
        const MeshShelf::Load second(shelf);
        EXPECT_EQ(shelf.box({1, 1, 1}), kept.lock());
    }
    EXPECT_EQ(shelf.size(), 1u);
    EXPECT_TRUE(dropped.expired()) << "nobody held it but the shelf";
    EXPECT_FALSE(kept.expired());
}

// ---------------------------------------------------------------- loads of the scene

class SceneMeshes : public ::testing::Test {
protected:
    SceneMeshes() {
        w.prefs().set_int(keys::SelectedWeather, 1);
        w.register_scene("Kite_Fly", 2, [this](World& world) {
            kite_fly::build_kite_fly(world, tuning, kite_fly::shared_art(), shelf);
        });
    }
    void SetUp() override { fresh_level::reset_level_flags(); }
    void TearDown() override { fresh_level::reset_level_flags(); }

    // Loads the scene from `t` with this test's own shelf.
    void load(const KiteFlyTuning& t) {
        tuning = t;
        ASSERT_TRUE(w.load_scene_now("Kite_Fly"));
    }
    // The meshes the scene's renderers draw, by object name and in creation order.
    std::vector<MeshPtr> meshes_of(const std::string& name) {
        std::vector<MeshPtr> out;
        for (const auto& o : w.objects())
            if (o->is_alive() && o->name() == name)
                if (const auto* r = o->get_component<engine::MeshRenderer>()) out.push_back(r->mesh);
        return out;
    }

    World w;
    MeshShelf shelf;
    KiteFlyTuning tuning = kite_fly::default_tuning();
};

TEST_F(SceneMeshes, ASecondLoadWithTheSameTuningMakesNoMesh) {
    load(kite_fly::default_tuning());
    const std::vector<MeshPtr> walls = meshes_of("Walls"), spectators = meshes_of("Spectator");
    const std::size_t shelved = shelf.size();
    ASSERT_GT(walls.size(), 10u);
    ASSERT_GT(spectators.size(), 2u);
    for (const MeshPtr& m : spectators) EXPECT_EQ(m, spectators.front()) << "every spectator stands on one card";

    load(kite_fly::default_tuning());
    EXPECT_EQ(meshes_of("Walls"), walls);
    EXPECT_EQ(meshes_of("Spectator"), spectators);
    EXPECT_EQ(shelf.size(), shelved);
}

TEST_F(SceneMeshes, AChangedTuningGetsFreshMeshesAndTheOldOnesGoWithTheirScene) {
    load(kite_fly::default_tuning());
    std::vector<std::weak_ptr<const engine::Mesh>> old_walls;
    for (const MeshPtr& m : meshes_of("Walls")) old_walls.push_back(m);
    const std::size_t old_vertices = meshes_of("Walls").front()->vertices.size();
    const MeshPtr spectator = meshes_of("Spectator").front();

    KiteFlyTuning coarse = kite_fly::default_tuning();
    coarse.city.facade_tile *= 2.0f;  // one picture every two storeys more
    load(coarse);
    const std::vector<MeshPtr> walls = meshes_of("Walls");
    ASSERT_EQ(walls.size(), old_walls.size());
    EXPECT_LT(walls.front()->vertices.size(), old_vertices) << "bigger pictures, fewer cells";
    for (std::size_t i = 0; i < walls.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(old_walls[i].expired()) << "the shelf keeps no wall the last load did not ask for";
    }
    EXPECT_EQ(meshes_of("Spectator").front(), spectator) << "what both tunings share is kept";

    load(kite_fly::default_tuning());
    EXPECT_EQ(meshes_of("Walls").front()->vertices.size(), old_vertices);
}

}  // namespace
