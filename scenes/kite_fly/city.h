#pragma once
// The festive city around the player: house blocks with terraces, parapets, water tanks,
// bunting, spectators, the crowd that cheers, and the far skyline.
#include <vector>

#include "art/spectators.h"
#include "engine/core/world.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

// Feet position of a spot on a block's terrace, along the edge that faces `viewer`.
engine::Vec3 terrace_spot(const BuildingSpec& block, float across, engine::Vec3 viewer);

// The terraces of the scene: the player's own, a rival's under spawn point `index`, and
// every block there is (the player's, the city's and the rivals').
BuildingSpec player_terrace(const KiteFlyTuning& tuning);
BuildingSpec rival_terrace(const KiteFlyTuning& tuning, const SpawnPose& spawn, int index);
std::vector<BuildingSpec> all_blocks(const KiteFlyTuning& tuning);

// One house block; `name` is its root's name. Meshes come from `meshes`, as in every builder here.
engine::GameObject* build_block(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art,
                                MeshShelf& meshes, const BuildingSpec& block, const char* name, engine::Vec3 viewer);

// A spectator sprite standing at `feet`, tinted once by the crowd colours; poses other than
// standing flip between their two frames.
engine::GameObject* build_spectator(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art,
                                    MeshShelf& meshes, engine::GameObject* parent, int variant, art::SpectatorPose pose,
                                    engine::Vec3 feet);

// The rival's own terrace under spawn point `index`, with the rival flyer standing at the anchor.
void build_rival_terrace(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art, MeshShelf& meshes,
                         const SpawnPose& spawn, int index);

// Everything else of the city, for weather 1 to 3.
void build_city(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art, MeshShelf& meshes,
                int weather);

}  // namespace kite_fly
