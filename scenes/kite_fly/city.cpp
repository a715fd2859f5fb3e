/*
 * Turns building specs into blocks with walls, terraces, fittings and people, and adds the hidden
 * crowd and the skyline. Specs come from the tuning or are derived from spawn poses, and
 * build_block turns each into one object tree. The terrace edge that faces the viewer decides
 * where people, tank and bunting go, so the same viewer has to be used for a block and for spots
 * on it. build_city leaves the rivals' terraces to build_rival_terrace, while all_blocks lists the
 * specs of both without building anything.
 */
#include "scenes/kite_fly/city.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "art/city.h"
#include "game/flight/manage_charcter_anim.h"
#include "game/flight/manage_color.h"
#include "game/flight/move_anim.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/sprite_frames.h"

namespace kite_fly {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

engine::MeshRenderer* mesh_renderer(GameObject* o, engine::MeshPtr mesh, engine::MaterialPtr material) {
    auto* r = o->add_component<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->set_materials({std::move(material)});
    return r;
}

GameObject* child(engine::World& w, const char* name, GameObject* parent, Vec3 local) {
    GameObject* o = w.create(name, parent);
    o->transform().set_local_position(local);
    return o;
}

// The edge of a block's terrace that faces the viewer: its outward normal (along x or z).
Vec3 front_normal(const BuildingSpec& b, Vec3 viewer) {
    // Vector from the block's centre to the viewer, with z held in y. For a footprint of 20 by 10
    // and a vector of (10, 8), the test compares 10 * 10 with 8 * 20, so the z side wins although
    // x is further off, and that edge is the 20 long one. Ties also go to z.
    const Vec2 d{viewer.x - b.center_xz.x, viewer.z - b.center_xz.y};
    // Weigh by the footprint so a long block shows its long side.
    if (std::fabs(d.x) * b.footprint.y > std::fabs(d.y) * b.footprint.x) return {d.x < 0 ? -1.0f : 1.0f, 0, 0};
    return {0, 0, d.y < 0 ? -1.0f : 1.0f};
}

// Swaps x and z and drops the sign, so (0, 0, -1) gives (1, 0, 0). Sideways offsets therefore run
// towards positive x or z whichever side faces the viewer.
Vec3 across_axis(Vec3 normal) { return {std::fabs(normal.z), 0, std::fabs(normal.x)}; }

// Half the footprint along a unit axis; the sign of the axis does not matter. The result is only a
// half length for axes along x or z, which is what front_normal and across_axis give.
float half_along(const BuildingSpec& b, Vec3 axis) {
    return 0.5f * (std::fabs(axis.x) * b.footprint.x + std::fabs(axis.z) * b.footprint.y);
}

// Makes a new material on each call, so changing one sprite's material leaves others with the same
// texture alone. A null texture is accepted and only changes the name.
engine::MaterialPtr sprite_material(const engine::TexturePtr& tex) {
    auto m = std::make_shared<engine::Material>("Sprites/Default");
    m->name = tex ? tex->name : "Sprite";
    m->texture = tex;
    return m;
}

}  // namespace

// Works outwards from the roof's centre: along the normal to the front edge, then sideways by
// `across`, which is 0 at the middle of that edge. A 10 by 8 block facing +z has depth 4 - 0.8 =
// 3.2 and reach 5 - 0.6 = 4.4, so an `across` of 6 is held to 4.4.
Vec3 terrace_spot(const BuildingSpec& b, float across, Vec3 viewer) {
    const Vec3 n = front_normal(b, viewer);
    const Vec3 a = across_axis(n);
    const float depth = half_along(b, n) - 0.8f;  // just behind the parapet
    // Never negative, since std::clamp needs its lower bound not above its upper one. An edge
    // shorter than 1.2 puts everybody in the middle.
    const float reach = std::max(0.0f, half_along(b, a) - 0.6f);
    const float s = std::clamp(across, -reach, reach);
    return Vec3(b.center_xz.x, b.roof_y, b.center_xz.y) + n * depth + a * s;
}

// Returns null when there are no spectator frames, so callers that use the result must check it.
// `variant` may be any number: the remainder wraps it into the list, and a negative one becomes a
// large unsigned value first.
GameObject* build_spectator(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& assets, MeshShelf& meshes,
                            GameObject* parent, int variant, art::SpectatorPose pose, Vec3 feet) {
    if (assets.spectator_frames.empty()) return nullptr;
    const auto& frames = assets.spectator_frames[static_cast<std::size_t>(variant) % assets.spectator_frames.size()]
                                                [static_cast<std::size_t>(pose)];
    const float h = t.city.spectator_height;
    GameObject* o = w.create("Spectator", parent);
    // A world position, so the parent's own place does not shift the feet. Half the height is
    // added because the object marks the middle of the figure.
    o->transform().set_position(feet + Vec3(0, h * 0.5f, 0));
    auto* r = mesh_renderer(o, meshes.card({h * 0.5f, h}), sprite_material(frames[0]));
    r->billboard = true;
    o->add_component<Manage_Color>();
    // A standing figure keeps its first frame and gets no frame animation.
    if (pose != art::SpectatorPose::Stand) {
        auto* anim = o->add_component<SpriteFrames>();
        anim->frames = frames;
        anim->seconds_per_frame = t.crowd.frame_seconds;
    }
    return o;
}

// The root sits at roof height over the block's centre. For the children placed locally, y = 0 is
// therefore the terrace and negative y runs down the walls.
GameObject* build_block(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& assets, MeshShelf& meshes,
                        const BuildingSpec& b, const char* name, Vec3 viewer) {
    const CityTuning& c = t.city;
    GameObject* root = w.create(name);
    root->transform().set_position({b.center_xz.x, b.roof_y, b.center_xz.y});

    // Walls run down past the ground in whole storeys, so the roof line meets a full picture.
    const float tile = std::max(0.5f, c.facade_tile);
    // Rounds the wall height up to whole tiles, with at least one even if the roof is at or below
    // the ground. With a tile of 3, the roof at 10 and the ground at 0, the walls are 12 high and
    // end 2 below the ground. The lower limit of 0.5 on the tile keeps the division away from
    // zero.
    const float height = std::ceil(std::max(tile, b.roof_y - c.ground_y) / tile) * tile;
    // The facade number wraps round the list and a negative one counts as 0. Without any facade
    // pictures the walls take the parapet material.
    engine::MaterialPtr facade =
        assets.facades.empty()
            ? assets.parapet
            : assets.facades[static_cast<std::size_t>(std::max(0, b.facade)) % assets.facades.size()];
    mesh_renderer(child(w, "Walls", root, {0, -height * 0.5f, 0}),
                  meshes.walls({b.footprint.x, height, b.footprint.y}, tile), facade);
    mesh_renderer(child(w, "Terrace", root, {0, 0.01f, 0}), meshes.floor(b.footprint, c.roof_tile), assets.rooftop);

    // Low parapet round the terrace.
    const float ph = c.parapet_height, pt = c.parapet_thickness;
    const Vec2 f = b.footprint;
    // One mesh for each pair of opposite sides, both at full length, so the boxes overlap at the
    // corners and leave no gap.
    const engine::MeshPtr along_x = meshes.box({f.x, ph, pt});
    const engine::MeshPtr along_z = meshes.box({pt, ph, f.y});
    // Moving in by half the thickness keeps the parapet inside the footprint: with f.y = 8 and pt
    // = 0.2 the centre is at 3.9 and the outer face at 4.
    mesh_renderer(child(w, "Parapet", root, {0, ph * 0.5f, (f.y - pt) * 0.5f}), along_x, assets.parapet);
    mesh_renderer(child(w, "Parapet", root, {0, ph * 0.5f, -(f.y - pt) * 0.5f}), along_x, assets.parapet);
    mesh_renderer(child(w, "Parapet", root, {(f.x - pt) * 0.5f, ph * 0.5f, 0}), along_z, assets.parapet);
    mesh_renderer(child(w, "Parapet", root, {-(f.x - pt) * 0.5f, ph * 0.5f, 0}), along_z, assets.parapet);

    const Vec3 n = front_normal(b, viewer);
    const Vec3 a = across_axis(n);
    const Vec3 top{b.center_xz.x, b.roof_y, b.center_xz.y};

    if (b.water_tank && assets.water_tank) {
        // At a back corner, clear of the people at the front.
        const float th = c.water_tank_height;
        GameObject* tank = w.create("Water_Tank", root);
        tank->transform().set_position(top - n * (half_along(b, n) * 0.55f) + a * (half_along(b, a) * 0.55f) +
                                       Vec3(0, th * 0.5f, 0));
        auto* r = mesh_renderer(tank, meshes.card({th * 0.8f, th}), assets.water_tank);
        r->billboard = true;
    }

    if (b.bunting && assets.bunting) {
        // A string of flags across the terrace between two bamboo poles, facing the front.
        const float width = 2.0f * half_along(b, a) * 0.9f;
        const float bh = c.bunting_height;
        // The tile width follows the flags' height at 256 to 48 and not the terrace's width: a
        // height of 0.6 gives 3.2.
        const float tile_w = bh * 256.0f / 48.0f;
        GameObject* flags = w.create("Bunting", root);
        flags->transform().set_position(top + Vec3(0, c.bunting_lift, 0));
        // Turns local z to the front normal, so local x runs along the terrace edge. The poles
        // below rely on this when they use x for their two ends.
        flags->transform().set_rotation(engine::look_rotation(n, engine::kUp));
        mesh_renderer(flags, meshes.card({width, bh}, tile_w), assets.bunting);
        flags->add_component<Move_Anim>();
        auto pole_mat = std::make_shared<engine::Material>("Unlit/Color");
        pole_mat->name = "Bamboo";
        pole_mat->set_color("_Color", c.pole_color);
        // Reaches from the roof to the top of the flags. With a lift of 2.5 and flags 0.6 high the
        // pole is 2.8 long. Relative to the flags' middle it then goes from 0.3 above to 2.5
        // below, which is the terrace.
        const float pole_h = c.bunting_lift + bh * 0.5f;
        const engine::MeshPtr pole = meshes.box({c.pole_thickness, pole_h, c.pole_thickness});
        for (float side : {-0.5f, 0.5f})
            mesh_renderer(child(w, "Pole", flags, {side * width, bh * 0.5f - pole_h * 0.5f, 0}), pole, pole_mat);
    }

    for (int i = 0; i < b.spectators; ++i) {
        // People share the middle 70 percent of the edge. On an edge of 12 the span is 8.4, so
        // three of them stand at -4.2, 0 and 4.2. A single one is handled apart, as the spacing
        // would divide by zero.
        const float span = 2.0f * half_along(b, a) * 0.7f;
        const float across = b.spectators == 1
                                 ? 0.0f
                                 : -span * 0.5f + span * static_cast<float>(i) / static_cast<float>(b.spectators - 1);
        // Taken from the block's place, so a rebuilt block gets the same people. A centre of (4,
        // 2.5) gives 14.5, cut to 14, and its people are variants 14, 15, 16 and so on.
        const int variant = static_cast<int>(std::fabs(b.center_xz.x * 3.0f + b.center_xz.y)) + i;
        build_spectator(w, t, assets, meshes, root, variant, art::SpectatorPose::Stand,
                        terrace_spot(b, across, viewer));
    }
    return root;
}

// Depends on nothing but the tuning, the pose and the index, so all_blocks and build_rival_terrace
// get the same block for the same input.
BuildingSpec rival_terrace(const KiteFlyTuning& t, const SpawnPose& s, int index) {
    const CityTuning& c = t.city;
    BuildingSpec b;
    // The rival stands towards the front of their terrace, facing where their kite flies.
    const Vec3 ahead = engine::euler(0, s.yaw, 0) * engine::kForward;
    b.center_xz = Vec2(s.position.x, s.position.z) - Vec2(ahead.x, ahead.z) * c.rival_roof_back;
    b.footprint = c.rival_roof_footprint;
    b.roof_y = s.position.y - c.rival_roof_below_anchor;
    // Varies the terraces by index: facades 1, 4, 7 and so on, a tank on even indexes, bunting on
    // 1, 4, 7. Index 4 has both tank and bunting.
    b.facade = index * 3 + 1;
    b.water_tank = index % 2 == 0;
    b.bunting = index % 3 == 1;
    return b;
}

BuildingSpec player_terrace(const KiteFlyTuning& t) {
    const CityTuning& c = t.city;
    BuildingSpec own;
    own.center_xz = c.player_roof_center;
    own.footprint = c.player_roof_footprint;
    own.roof_y = c.player_roof_y;
    own.facade = c.player_roof_facade;
    own.water_tank = true;
    return own;
}

// The order is fixed: the player's block first, then the tuned buildings, then the rivals by spawn
// index. With 5 buildings, rival 0 is at index 6.
std::vector<BuildingSpec> all_blocks(const KiteFlyTuning& t) {
    std::vector<BuildingSpec> blocks{player_terrace(t)};
    blocks.insert(blocks.end(), t.city.buildings.begin(), t.city.buildings.end());
    for (int i = 0; i < t.spawn_point_count; ++i) blocks.push_back(rival_terrace(t, t.spawn_pose(i), i));
    return blocks;
}

void build_rival_terrace(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& assets, MeshShelf& meshes,
                         const SpawnPose& s, int index) {
    const BuildingSpec b = rival_terrace(t, s, index);
    const std::string name = "Rival_Terrace_" + std::to_string(index);
    // The camera's position is the viewer, so the fittings are laid out towards the player and not
    // towards the rival's heading.
    build_block(w, t, assets, meshes, b, name.c_str(), t.camera.position);
    // The rival stands just behind the hand that holds the string.
    const Vec3 back = engine::euler(0, s.yaw, 0) * Vec3(0, 0, -0.35f);
    // Created without a parent, so the flyer is not part of the terrace's tree and does not go
    // with it when that is hidden or removed.
    build_spectator(w, t, assets, meshes, nullptr, index + 2, art::SpectatorPose::Stand,
                    Vec3(s.position.x, b.roof_y, s.position.z) + back);
}

void build_city(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& assets, MeshShelf& meshes, int weather) {
    const CityTuning& c = t.city;
    const Vec3 viewer = t.camera.position;

    // The player's own terrace, with the reel at their feet.
    const BuildingSpec own = player_terrace(t);
    GameObject* home = build_block(w, t, assets, meshes, own, "Player_Terrace", viewer);
    if (assets.kite_reel) {
        GameObject* reel = w.create("Kite_Reel", home);
        const Vec3 hand = t.player.anchor_position;
        // Only x and z follow the hand; the height comes from the roof plus half the reel's size,
        // so the reel rests on the terrace.
        reel->transform().set_position(
            {hand.x + c.reel_from_hand.x, c.player_roof_y + c.reel_size * 0.5f, hand.z + c.reel_from_hand.y});
        mesh_renderer(reel, meshes.card({c.reel_size, c.reel_size}), assets.kite_reel)->billboard = true;
    }

    for (std::size_t i = 0; i < c.buildings.size(); ++i) {
        const std::string name = "Block_" + std::to_string(i);
        build_block(w, t, assets, meshes, c.buildings[i], name.c_str(), viewer);
    }

    // Two clapping and four cheering people, hidden until the crowd script picks one of each.
    GameObject* crowd = w.create(kite_fly_names::kCrowd);
    auto* anim = crowd->add_component<Manage_Charcter_Anim>();
    // Places one hidden member of the crowd. A building number outside the list is held to its
    // nearest end. The result is null without buildings or frames, and the loops below still add
    // an entry for it, so the lists keep the tuning's length and order.
    const auto pose_at = [&](const TerraceSpot& spot, art::SpectatorPose pose, int variant) -> GameObject* {
        if (c.buildings.empty()) return nullptr;
        const auto bi =
            static_cast<std::size_t>(std::clamp(spot.building, 0, static_cast<int>(c.buildings.size()) - 1));
        GameObject* o = build_spectator(w, t, assets, meshes, crowd, variant, pose,
                                        terrace_spot(c.buildings[bi], spot.across, viewer));
        if (o) o->set_active(false);
        return o;
    };
    // Runs on through both lists, so with two clapping people the cheering ones start at variant
    // 2.
    int variant = 0;
    for (const TerraceSpot& s : t.crowd.clap)
        anim->Char_Clap.emplace_back(pose_at(s, art::SpectatorPose::Clap, variant++));
    for (const TerraceSpot& s : t.crowd.hand_up)
        anim->Char_HandUp.emplace_back(pose_at(s, art::SpectatorPose::HandUp, variant++));

    // The far city against the sky, all round the player.
    const std::size_t wi = static_cast<std::size_t>(KiteFlyTuning::clamp_weather(weather) - 1);
    // A weather without a skyline material, or with one that has no texture, simply gets no ring.
    if (const engine::MaterialPtr& skyline = assets.skylines[wi]; skyline && skyline->texture) {
        // The picture's shape is known before it is painted.
        constexpr float aspect = static_cast<float>(art::kSkylineWidth) / static_cast<float>(art::kSkylineHeight);
        const float half = c.skyline_yaw_span * 0.5f;
        auto mesh = meshes.ring(c.skyline_radius, -half, half, c.skyline_pictures, 8, aspect);
        // Takes the second vertex as lying on the upper rim, at half the height above the mesh's
        // middle, so this depends on the vertex order that ring() produces. It has to be read
        // before the mesh is moved into the renderer below.
        const float height = mesh->vertices.empty() ? 0.0f : mesh->vertices[1].pos.y * 2.0f;
        GameObject* sky = w.create("Skyline");
        sky->transform().set_position({viewer.x, c.skyline_bottom_y + height * 0.5f, viewer.z});
        mesh_renderer(sky, std::move(mesh), skyline)->sorting_order = -100;
    }
}

}  // namespace kite_fly
