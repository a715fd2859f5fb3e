#pragma once
// The gameplay scene "Kite_Fly", built in code from its tuning.
#include "engine/core/world.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

// The rival: a root holding the rival kite, its string anchor (tagged for the string fight)
// and its drawn string. Instantiated at a spawn point's pose.
engine::Template rival_template(const KiteFlyTuning& tuning, const KiteFlyArt& art = shared_art(),
                                MeshShelf& meshes = shared_meshes());

// Builds the whole scene into the world (call inside a scene load or a begin/end build).
void build_kite_fly(engine::World& world, const KiteFlyTuning& tuning, const KiteFlyArt& art = shared_art(),
                    MeshShelf& meshes = shared_meshes());

}  // namespace kite_fly
