/*
 * Assembles the whole kite level in one pass: sky and light, HUD, camera, the player's kite with
 * its anchor and string, the level controller, rival spawn points, city and offline screen.
 * Objects are created first and joined afterwards, because kite, anchor, string, camera and HUD
 * hold references to one another. Rivals are not created here: each spawn point receives a
 * template, a function that builds one complete rival when it is called. The saved weather number
 * selects the sky, fog, ambient light and halo colour, and the ambient light in turn decides how
 * much the player's tail is brightened.
 */
#include "scenes/kite_fly/kite_fly_scene.h"

#include <memory>
#include <string>

#include "art/weather.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "game/flight/ai_kite.h"
#include "game/flight/ai_spawing.h"
#include "game/flight/detect_patch.h"
#include "game/flight/drow_line.h"
#include "game/flight/kite_fly.h"
#include "game/flight/look_kite.h"
#include "game/flight/texture_change.h"
#include "game/level/playarea.h"
#include "game/shell/check_internet_repeat.h"
#include "game/shell/rotate_image.h"
#include "game/state/prefs_keys.h"
#include "scenes/common/long_lived.h"
#include "scenes/kite_fly/camera_follow.h"
#include "scenes/kite_fly/city.h"
#include "scenes/kite_fly/hud.h"
#include "scenes/kite_fly/kite_tail.h"
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/meshes.h"
#include "scenes/kite_fly/names.h"
#include "scenes/kite_fly/roof_rest.h"
#include "scenes/kite_fly/string_halo.h"

namespace kite_fly {

namespace {

namespace n = kite_fly_names;
using engine::GameObject;
using engine::Vec3;

// What a rival needs from the tuning, shared by every spawn of every spawn point.
struct RivalParts {
    RivalTuning layout;
    std::vector<engine::MaterialPtr> designs;
    std::vector<engine::MaterialPtr> tails;
    engine::MaterialPtr blank;
    engine::MeshPtr mesh;
    // One read-only list, built once per template; every rival's RoofRest points at it instead of
    // holding a copy.
    std::shared_ptr<const Rooftops> roofs;
    float fallen_lift = 0.0f;
};

// Gives a kite its mesh and two materials, design slot first and tail second, so the order
// matters. The callers pass a null tail when the art has no tail materials.
engine::MeshRenderer* kite_renderer(GameObject* o, const engine::MeshPtr& mesh, const engine::MaterialPtr& blank,
                                    const engine::MaterialPtr& tail) {
    auto* r = o->add_component<engine::MeshRenderer>();
    r->mesh = mesh;
    r->set_materials({blank, tail});  // the first entry is the one the design replaces
    return r;
}

// The tail takes its colour from the design, once the design script has chosen one.
KiteTail* dress_tail(GameObject* kite, Texture_Change* design, const std::vector<engine::MaterialPtr>& tails) {
    // The component is returned so that the player's kite can also set its light; rivals keep the
    // default.
    auto* tail = kite->add_component<KiteTail>();
    tail->design = design;
    tail->tails = tails;
    return tail;
}

// A drawn string from `from` to `to`; its colour is picked when it enters play.
engine::LineRenderer* string_line(engine::World& w, const char* name, GameObject* parent, GameObject* from,
                                  GameObject* to) {
    // The ends are read in world space straight away, so both objects must be in place before this
    // is called. Drow_Line gets the same two objects, start first. A null parent, as the player's
    // string has, leaves the line outside any other object.
    GameObject* o = w.create(name, parent);
    auto* line = o->add_component<engine::LineRenderer>();
    line->use_world_space = true;
    line->set_positions({from->transform().position(), to->transform().position()});
    auto* draw = o->add_component<Drow_Line>();
    draw->Start_POS = from;
    draw->End_POS = to;
    return line;
}

void build_no_net_screen(engine::World& w, const NoNetTuning& t) {
    // Shown from level 3 on while the device is offline; the poll lives on its own object so
    // it keeps running while the screen is hidden.
    GameObject* screen = w.create(n::kNoNetCanvas);
    screen->add_component<engine::Canvas>()->sort_order = t.sort_order;
    screen->add_component<engine::RectTransform>()->stretch = true;
    GameObject* shade = w.create("NoNet_Shade", screen);
    shade->add_component<engine::RectTransform>()->stretch = true;
    shade->add_component<engine::UiImage>()->color = t.shade;
    GameObject* msg = w.create("NoNet_Text", screen);
    auto* rt = msg->add_component<engine::RectTransform>();
    rt->size = t.message_size;
    rt->anchored_position = t.message_offset;
    auto* txt = msg->add_component<engine::Text>();
    txt->text = "No Internet Connection";
    txt->font_size = t.message_font;
    txt->bold = true;
    txt->raycast_target = false;
    GameObject* spinner = w.create("NoNet_Spinner", screen);
    auto* srt = spinner->add_component<engine::RectTransform>();
    srt->size = {t.spinner_size, t.spinner_size};
    srt->anchored_position = t.spinner_offset;
    auto* img = spinner->add_component<engine::UiImage>();  // a plain turning square says "waiting"
    img->color = t.spinner_color;
    img->raycast_target = false;
    spinner->add_component<Rotate_Image>();
    // Hidden only once all its children exist. The poll below receives the screen itself, so it
    // can reach it while it is inactive.
    screen->set_active(false);

    GameObject* poll = w.create(n::kNetCheck);
    poll->add_component<Check_Internet_Repeat>()->NoNet_Canvas_Obj = screen;
}

}  // namespace

// Copies what a rival needs into one shared block that the returned function keeps alive. The
// function captures neither the tuning, the art nor the mesh shelf, so it can still run after the
// scene has been built, and each rival reuses the same mesh and materials.
engine::Template rival_template(const KiteFlyTuning& t, const KiteFlyArt& art, MeshShelf& meshes) {
    auto parts = std::make_shared<RivalParts>();
    parts->layout = t.rival;
    parts->designs = art.kite_materials;
    parts->blank = art.kite_blank;
    parts->tails = art.kite_tails;
    parts->mesh = meshes.kite(t.rival.kite_size);
    parts->roofs = std::make_shared<const Rooftops>(all_blocks(t));
    parts->fallen_lift = t.city.fallen_kite_lift;
    return [parts](engine::World& w) -> GameObject* {
        GameObject* root = w.create(n::kRivalRoot);

        GameObject* kite = w.create(n::kRivalKite, root);
        // Kite and anchor are placed by local offsets, so moving the root moves the pair together.
        kite->transform().set_local_position(parts->layout.kite_offset);
        // Calling front() on an empty list is undefined, so without tails a null material is
        // passed instead.
        kite_renderer(kite, parts->mesh, parts->blank, parts->tails.empty() ? nullptr : parts->tails.front());
        auto* design = kite->add_component<Texture_Change>();
        design->PlayerKite = false;
        design->Kite_Mat = parts->designs;
        dress_tail(kite, design, parts->tails);
        auto* ai = kite->add_component<AI_Kite>();  // no rigid body until a fight cuts it
        auto* rest = kite->add_component<RoofRest>();
        rest->roofs = parts->roofs;
        rest->lift = parts->fallen_lift;

        GameObject* anchor = w.create(n::kRivalAnchor, root);
        anchor->set_tag(n::kRivalTag);
        // All rival strings share this layer, which lets build_kite_fly stop them meeting one
        // another with a single call.
        anchor->set_layer(parts->layout.string_layer);
        anchor->transform().set_local_position(parts->layout.anchor_offset);
        auto* box = anchor->add_component<engine::BoxCollider>();
        box->is_trigger = true;
        box->size = Vec3(0);  // the kite stretches it along the string every frame
        anchor->add_component<Look_Kite>()->Look_Obj = kite;

        // Filled in last because the anchor and the line are made after the kite; the line needs
        // both ends to exist.
        ai->StartPOS = anchor;
        ai->AI_LINE = string_line(w, n::kRivalLine, root, anchor, kite);
        return root;
    };
}

void build_kite_fly(engine::World& w, const KiteFlyTuning& t, const KiteFlyArt& art, MeshShelf& meshes) {
    // Named so that it lasts until the function returns; an unnamed temporary would end on this
    // line, before any mesh below is requested.
    const MeshShelf::Load load(meshes);
    long_lived::make_long_lived(w);
    const int weather = KiteFlyTuning::clamp_weather(w.prefs().get_int(keys::SelectedWeather));
    // Weather counts from 1 and the art lists from 0, so weather 1 reads entry 0. The clamp must
    // come first: a 0 would become -1 and, as size_t, an enormous index.
    const auto wi = static_cast<std::size_t>(weather - 1);

    // Sky and light as the level controller will set them; until it exists the scene sets them.
    engine::RenderSettings& rs = w.render_settings();
    rs.skybox = art.skies[wi];
    rs.ambient_light = weather == art::kWeatherClearDay ? t.light.clear_day_ambient : t.light.dim_ambient;
    rs.fog_color = art.fog_colors[wi];
    rs.fog_density = t.city.fog_density;

    // The HUD first: the stick turns its arrow before the kite reads it in the same frame.
    Hud hud = build_hud(w, t, art);

    GameObject* cam = w.create(n::kCamera);
    cam->transform().set_position(t.camera.position);
    auto* camera = cam->add_component<engine::Camera>();
    camera->field_of_view = t.camera.field_of_view;
    camera->near_clip = t.camera.near_clip;
    camera->far_clip = t.camera.far_clip;
    // Same colour as the fog, so distant things fade into the background without a visible edge.
    camera->background = art.fog_colors[wi];
    auto* follow = cam->add_component<CameraFollow>();
    follow->tuning = t.camera;

    // The player's kite, where it resets itself on its first frame.
    GameObject* kite = w.create(n::kPlayerKite);
    kite->transform().set_position(t.player.kite_start);
    kite_renderer(kite, meshes.kite(t.player.kite_size), art.kite_blank,
                  art.kite_tails.empty() ? nullptr : art.kite_tails.front());
    auto* design = kite->add_component<Texture_Change>();
    design->PlayerKite = true;
    design->Kite_Mat = art.kite_materials;
    // The player's kite keeps its full colours under a dim sky and draws over the rivals'.
    const float ambient = rs.ambient_light.r;
    // The factor cancels the ambient light: an ambient of 0.5 gives 2, and 0.5 * 2 is 1. Zero
    // ambient falls back to 1 to avoid dividing by zero. Only the red channel is read, so the
    // result fits a grey ambient. The render settings must already be filled in above.
    dress_tail(kite, design, art.kite_tails)->light = ambient > 0.0f ? 1.0f / ambient : 1.0f;
    kite->get_component<engine::MeshRenderer>()->sorting_order = t.player.kite_sorting_order;
    auto* body = kite->add_component<engine::Rigidbody>();
    body->use_gravity = false;  // switched on when the kite is cut
    body->is_kinematic = false;
    body->mass = t.player.rigidbody_mass;
    body->drag = t.player.rigidbody_drag;
    auto* fly = kite->add_component<Kite_Fly>();
    auto* rest = kite->add_component<RoofRest>();
    rest->roofs = std::make_shared<const Rooftops>(all_blocks(t));
    rest->lift = t.city.fallen_kite_lift;

    GameObject* anchor = w.create(n::kPlayerAnchor);
    anchor->set_layer(t.player.string_layer);
    // The rival layer is named twice on purpose: rival strings ignore each other but can still
    // meet the player's. That holds only while the player's string layer has a different number.
    w.physics().set_layers_meet(t.rival.string_layer, t.rival.string_layer, false);
    anchor->transform().set_position(t.player.anchor_position);
    auto* box = anchor->add_component<engine::BoxCollider>();
    box->is_trigger = true;
    box->size = Vec3(0);
    anchor->add_component<Look_Kite>()->Look_Obj = kite;
    auto* patch = anchor->add_component<Detect_Patch>();
    // build_hud leaves the bar at 0 and the pulse disabled. FightCue handles the tint, the bar's
    // visibility and the sound, so the fill and the pulse belong to this script.
    patch->Patch_FillBar = hud.tap_fill;
    patch->Patch_BT = hud.tap_pulse;
    patch->All_Cut_Sound = art.cut_cries;
    // With no cries in the art, KaipoChe keeps its default.
    if (!art.cut_cries.empty()) patch->KaipoChe = art.cut_cries.front();
    patch->PlayerCut_Audio = art.player_cut;

    engine::LineRenderer* line = string_line(w, n::kPlayerLine, nullptr, anchor, kite);
    line->sorting_order = t.player.string_sorting_order;
    // A second line that takes its course from the player's string through StringHalo, so no end
    // points are set here. Its colour goes by weather.
    GameObject* halo = w.create(n::kPlayerLineHalo);
    auto* halo_line = halo->add_component<engine::LineRenderer>();
    halo_line->sorting_order = t.player.halo_sorting_order;
    halo_line->start_color = halo_line->end_color = t.player.halo_colors[wi];
    halo_line->set_materials({std::make_shared<engine::Material>("Sprites/Default")});
    auto* follow_string = halo->add_component<StringHalo>();
    follow_string->string = line;
    follow_string->width = t.player.halo_width;

    fly->Cam = cam;
    fly->StartPOS = anchor;
    fly->Joystic_Rotation = hud.joystick_indicator;
    fly->Distance_TXT = hud.distance;
    fly->KiteFly_Slider = hud.slider;
    fly->Kite_LINE = line;
    // Lets a new press start from the kite's real distance: with the slider at 500 and the kite at
    // 200, pressing Khech drops the slider to 200 before it shrinks further. Without the kite a
    // held button still moves the slider, but that jump is skipped.
    hud.length_buttons.get()->kite = fly;
    follow->kite = kite;
    follow->anchor = anchor;

    // Buttons: held Khech pulls in, held Dhil lets out; the tap button counts fight taps.
    engine::Ref<Kite_Fly> fly_ref(fly);
    // The handlers outlive this function and may outlive the scripts, so they capture these
    // references by value and check them on each call.
    engine::Ref<Detect_Patch> patch_ref(patch);
    hud.khech.get()->on_press.push_back([fly_ref] {
        if (auto* k = fly_ref.get()) k->BT_Khech_Down();
    });
    hud.khech.get()->on_release.push_back([fly_ref] {
        if (auto* k = fly_ref.get()) k->BT_Khech_UP();
    });
    hud.dhil.get()->on_press.push_back([fly_ref] {
        if (auto* k = fly_ref.get()) k->BT_Dhil_Down();
    });
    hud.dhil.get()->on_release.push_back([fly_ref] {
        if (auto* k = fly_ref.get()) k->BT_Dhil_UP();
    });
    // Only the press is wired, not the release. Space arrives here too, through the hotkey set in
    // build_hud.
    hud.tap.get()->on_press.push_back([patch_ref] {
        if (auto* p = patch_ref.get()) p->Patch_Button();
    });

    // The level controller, its corner of the HUD, its menus and end screens.
    GameObject* level_obj = w.create(n::kLevelController);
    auto* level = level_obj->add_component<PlayArea>();
    level->Money_GET_Animation_TXT = hud.coin_popup;
    build_level(w, hud.canvas.get(), level, t, art);

    // Rival spawn points on the terraces around the player.
    const engine::Template rival = rival_template(t, art, meshes);
    // One template serves every point, so all rivals share the same parts. The index keeps the
    // point names distinct and is passed on to the terrace built at the same pose.
    for (int i = 0; i < t.spawn_point_count; ++i) {
        const SpawnPose pose = t.spawn_pose(i);
        GameObject* point = w.create(n::kSpawnPointPrefix + std::to_string(i));
        point->transform().set_position(pose.position);
        point->transform().set_rotation(engine::euler(pose.pitch, pose.yaw, 0));
        point->add_component<AI_Spawing>()->kite_template = rival;
        build_rival_terrace(w, t, art, meshes, pose, i);
    }

    build_city(w, t, art, meshes, weather);
    build_no_net_screen(w, t.no_net);
}

}  // namespace kite_fly
