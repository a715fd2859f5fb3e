#pragma once
// Every designer value of the gameplay scene "Kite_Fly" in one place. World units: Y up, Z
// forward, X right; one unit reads as 20 display metres on the distance read-out. The player
// stands at the origin looking down +Z; rivals fly from the rooftops to the left and right.
// The pictures and sounds are apart, in scene_art.h: values here cost nothing to make.
#include <array>
#include <vector>

#include "engine/math/math.h"

namespace kite_fly {

// The wanted string length, in display metres.
struct SliderTuning {
    float min_metres = 125.0f;
    float max_metres = 2000.0f;
    float start_metres = 400.0f;
    float key_metres_per_second = 300.0f;  // Q / E or the pad's shoulders
};

struct CameraTuning {
    engine::Vec3 position{0.0f, -1.5f, -2.5f};  // eye height above the player's terrace
    float field_of_view = 60.0f;                // vertical, degrees
    float near_clip = 0.1f;
    float far_clip = 600.0f;
    // The camera turns towards a point this far along the string from the anchor to the kite
    // (0 anchor, 1 kite), dropped a little so the rooftops stay in the lower part of the view.
    float aim_along_string = 0.8f;
    float aim_drop = 1.5f;
    float ease_per_second = 2.5f;  // how quickly the aim catches up, frame-rate independent
    float min_pitch = 5.0f;        // degrees, positive is up: the sky over the city, not the floor
    float max_pitch = 65.0f;
    float max_yaw = 80.0f;  // either side of straight ahead
    // However the aim eases, the player's kite stays this many degrees inside the picture's
    // edges (more at the bottom, where the controls are); for that the aim may pass the limits
    // above, but never drops below `lowest_pitch`, which would show the terrace floor.
    float edge_margin = 9.0f;
    float bottom_margin = 20.0f;
    float lowest_pitch = -15.0f;
    float highest_pitch = 80.0f;
    float aspect = 16.0f / 9.0f;  // the picture is letterboxed to this
};

// Light on the scene until the level controller sets it: full white only on a clear day.
struct LightTuning {
    engine::Color clear_day_ambient{1, 1, 1, 1};
    engine::Color dim_ambient{0.5f, 0.5f, 0.5f, 1};
};

struct PlayerTuning {
    // The player's hand on the terrace, just in front of and below the eye, a little to the
    // right. The kite is reset to (0, 0, 2) and drifts out from there, so it starts in view.
    engine::Vec3 anchor_position{0.45f, -2.0f, -1.8f};
    engine::Vec3 kite_start{0.0f, 0.0f, 2.0f};  // where the kite script resets it on its first frame
    engine::Vec2 kite_size{2.6f, 2.6f};         // the one kite the player must never lose sight of
    float rigidbody_mass = 0.2f;
    float rigidbody_drag = 0.4f;  // a paper kite falls slowly
    // The player's kite and string draw over the rivals' and the city's, the kite keeps its
    // full colours at night, and the string runs over a band that stands out from the sky.
    int kite_sorting_order = 3;
    int string_sorting_order = 2;
    int halo_sorting_order = 1;
    float halo_width = 0.14f;
    int string_layer = 8;  // physics layer: it meets the rivals' strings
    std::array<engine::Color, 3> halo_colors{{
        {0.12f, 0.05f, 0.16f, 0.55f},  // clear day: dark on the bright sky
        {1.0f, 0.93f, 0.7f, 0.5f},     // evening
        {1.0f, 0.9f, 0.55f, 0.55f},    // night: lantern light on the dark sky
    }};
};

// A rival's rooftop spot: the template's root is placed here, turned by yaw and pitch so the
// kite offset of the template points across the player's string.
struct SpawnPose {
    engine::Vec3 position;
    float yaw = 0.0f;    // degrees about Y, 0 looks down +Z
    float pitch = 0.0f;  // degrees about X, negative tilts the kite's start up
};

struct RivalTuning {
    engine::Vec3 anchor_offset{0.0f, 0.0f, 0.0f};  // the anchor stands at the spawn point
    engine::Vec3 kite_offset{0.0f, 2.2f, 5.0f};    // in the spawn point's frame
    engine::Vec2 kite_size{1.6f, 1.6f};            // they fly far out, up to a hundred units
    float flyer_height = 1.7f;                     // the person holding the string
    // Physics layer of the rivals' strings. They do not meet one another: only the player's
    // string listens for a crossing, and at 128 rivals their pairs were most of the trigger step.
    int string_layer = 9;
};

// A house block: the body carries a facade, the top a terrace floor with a low parapet.
struct BuildingSpec {
    engine::Vec2 center_xz;
    engine::Vec2 footprint;  // x and z size
    float roof_y = -4.0f;    // height of the terrace floor
    int facade = 0;          // art facade variant
    int spectators = 0;      // people standing along the front of the terrace
    bool water_tank = false;
    bool bunting = false;
};

struct CityTuning {
    float ground_y = -40.0f;   // buildings run down to here
    float facade_tile = 6.0f;  // world size of one facade picture (two storeys)
    float roof_tile = 3.0f;    // world size of one mosaic tile picture
    float parapet_height = 0.6f;
    float parapet_thickness = 0.25f;
    engine::Vec2 player_roof_center{0.0f, -3.0f};
    engine::Vec2 player_roof_footprint{10.0f, 10.0f};
    float player_roof_y = -3.1f;
    int player_roof_facade = 2;
    engine::Vec2 rival_roof_footprint{8.0f, 8.0f};
    float rival_roof_below_anchor = 1.1f;  // the rival's hand is this far above their terrace
    float rival_roof_back = 2.5f;          // the terrace's middle lies this far behind the rival
    std::vector<BuildingSpec> buildings;
    // The far city: a band round the player, far beyond the last blocks, wide enough for the
    // camera's widest turn; its height follows from the picture's shape.
    float skyline_radius = 190.0f;
    float skyline_bottom_y = -25.0f;
    float skyline_yaw_span = 270.0f;  // degrees, centred straight ahead
    int skyline_pictures = 5;
    float spectator_height = 1.7f;
    float water_tank_height = 2.0f;
    float bunting_height = 1.0f;
    float bunting_lift = 1.8f;  // above the terrace floor
    float reel_size = 0.5f;
    engine::Vec2 reel_from_hand{0.5f, 0.3f};  // x and z, beside the player's feet
    float pole_thickness = 0.08f;             // the bamboo poles of the bunting
    engine::Color pole_color{0.72f, 0.58f, 0.33f, 1};
    float fog_density = 0.004f;
    float fallen_kite_lift = 0.3f;  // a cut kite lies this far above the terrace it fell on
};

// A spot on a terrace of the city: which building, and how far sideways from the middle of
// its front edge (the edge turned towards the player).
struct TerraceSpot {
    int building = 0;
    float across = 0.0f;
};

// People on the terraces that the crowd script switches on: two clapping, four cheering.
struct CrowdTuning {
    std::array<TerraceSpot, 2> clap{{{0, 3.6f}, {3, -4.2f}}};
    std::array<TerraceSpot, 4> hand_up{{{0, -3.6f}, {3, 4.2f}, {1, 1.5f}, {4, -2.0f}}};
    float frame_seconds = 0.25f;  // two-frame animation of a pose
};

struct HudTuning {
    engine::Vec2 joystick_center{170.0f, 520.0f};  // canvas units, y down; the bottom 64 are the banner's
    float joystick_size = 240.0f;
    float joystick_radius = 90.0f;
    float knob_size = 110.0f;
    float arrow_size = 64.0f;
    engine::Vec2 khech_center{1150.0f, 545.0f};
    engine::Vec2 dhil_center{955.0f, 565.0f};
    float big_button_size = 170.0f;
    engine::Vec2 slider_center{640.0f, 618.0f};
    engine::Vec2 slider_size{440.0f, 36.0f};
    float slider_handle_size = 56.0f;
    engine::Vec2 tap_center{1120.0f, 300.0f};
    float tap_size = 170.0f;
    engine::Vec2 tap_bar_center{1120.0f, 410.0f};
    engine::Vec2 tap_bar_size{220.0f, 40.0f};
    engine::Vec2 distance_center{640.0f, 52.0f};
    engine::Vec2 distance_size{360.0f, 70.0f};
    int distance_font = 46;
    engine::Vec2 coin_popup_center{640.0f, 240.0f};
    engine::Vec2 coin_popup_size{300.0f, 80.0f};
    int coin_popup_font = 56;
    float coin_icon_size = 56.0f;
    engine::Vec2 coin_icon_offset{-120.0f, 0.0f};  // left of the amount
    // Captions: on the big buttons (a band this share of the button high), under the slider
    // (this far below its track) and on the tap button (this far in from its lower edge).
    int button_caption_font = 34;
    float button_caption_height = 0.4f;
    int slider_caption_font = 24;
    float slider_caption_height = 30.0f;
    float slider_caption_gap = 20.0f;
    int tap_caption_font = 30;
    float tap_caption_height = 40.0f;
    float tap_caption_inset = 14.0f;
    engine::Color caption_color{1, 1, 1, 1};
    engine::Color coin_color{1.0f, 0.84f, 0.2f, 1};
    // Khech and Dhil while held; the tap button between fights; the cue when a fight starts.
    engine::Color pressed_tint{0.7f, 0.7f, 0.7f, 1};
    float pressed_scale = 0.92f;
    engine::Color tap_dim{0.45f, 0.45f, 0.5f, 0.75f};
    float fight_cue_volume = 0.8f;
};

// The screen shown from level 3 on while the device is offline.
struct NoNetTuning {
    int sort_order = 50;  // over the HUD
    engine::Color shade{0, 0, 0, 0.7f};
    engine::Vec2 message_size{900.0f, 80.0f};
    engine::Vec2 message_offset{0.0f, -40.0f};
    int message_font = 48;
    float spinner_size = 72.0f;
    engine::Vec2 spinner_offset{0.0f, 60.0f};
    engine::Color spinner_color{1.0f, 0.84f, 0.2f, 1};
};

// The level curve: how many rivals level n asks the player to cut (entry n - 1; levels past
// the end keep the last). A fight takes about ten to twenty seconds to find and win, so the
// first levels are over in a minute or less while the controls are new; the count then grows
// by about one every level or two and settles at twelve, a few minutes of flying.
struct LevelTuning {
    std::vector<float> targets{2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11, 12};
    float music_volume = 0.3f;  // the level's track under the cries and the crowd
};

// The level's own corner of the HUD: level number and progress bar on the left, coins and
// the pause button on the right. Canvas units, 1280x720, y down.
struct LevelHudTuning {
    engine::Vec2 level_center{170.0f, 38.0f};
    engine::Vec2 level_size{300.0f, 44.0f};
    int level_font = 32;
    engine::Vec2 bar_center{170.0f, 82.0f};
    engine::Vec2 bar_size{280.0f, 34.0f};
    engine::Vec2 bar_caption_offset{0.0f, 34.0f};  // below the bar
    int bar_caption_font = 20;
    engine::Vec2 coins_center{1060.0f, 44.0f};
    engine::Vec2 coins_size{190.0f, 56.0f};
    int coins_font = 36;
    float coin_icon_size = 48.0f;
    engine::Vec2 pause_center{1222.0f, 46.0f};
    float pause_size = 76.0f;
};

// The pause menu, the two end screens, the rate prompt and the no-video notice.
struct ScreensTuning {
    int sort_order = 20;         // over the HUD, under the no-network screen
    int dialog_sort_order = 30;  // the rate prompt over an end screen
    int notice_sort_order = 40;
    engine::Color shade{0.06f, 0.02f, 0.12f, 0.72f};
    engine::Color panel_border{0.98f, 0.74f, 0.18f, 1};    // marigold
    engine::Color panel_fill{0.36f, 0.07f, 0.32f, 0.97f};  // deep festive magenta
    engine::Color panel_band{0.86f, 0.22f, 0.26f, 1};      // the title ribbon
    engine::Color gold{1.0f, 0.84f, 0.2f, 1};
    engine::Color cream{1.0f, 0.95f, 0.84f, 1};
    engine::Color dim_star{0.35f, 0.22f, 0.38f, 1};
    float border = 6.0f;
    engine::Vec2 panel_size{640.0f, 520.0f};
    engine::Vec2 small_panel_size{560.0f, 300.0f};
    float band_height = 84.0f;
    int title_font = 54;
    int body_font = 34;
    int button_font = 32;
    int small_font = 24;
    engine::Vec2 button_size{250.0f, 86.0f};
    engine::Vec2 video_button_size{430.0f, 86.0f};
    float star_size = 96.0f;
    float star_gap = 120.0f;
    int star_count = 3;  // a won level lights every star, one after another
    float star_first_delay = 0.35f;
    float star_delay = 0.45f;
    float burst_swap = 1.1f;  // seconds between celebration bursts
    engine::Vec2 slider_size{360.0f, 34.0f};
    engine::Vec2 toggle_size{150.0f, 60.0f};
    engine::Color toggle_on{0.22f, 0.7f, 0.32f, 1};
    engine::Color toggle_off{0.45f, 0.42f, 0.46f, 1};
    engine::Vec2 notice_center{640.0f, 120.0f};
    engine::Vec2 notice_size{720.0f, 70.0f};
};

struct KiteFlyTuning {
    SliderTuning slider;
    CameraTuning camera;
    LightTuning light;
    PlayerTuning player;
    RivalTuning rival;
    CityTuning city;
    CrowdTuning crowd;
    HudTuning hud;
    NoNetTuning no_net;
    LevelTuning levels;
    LevelHudTuning level_hud;
    ScreensTuning screens;

    // Spawn points: designed spots first; beyond them the same spots repeat further out, one
    // row of rooftops at a time, so any count stands on roofs around the player.
    int spawn_point_count = 4;
    std::vector<SpawnPose> spawn_slots;
    engine::Vec3 spawn_row_step{5.0f, -1.0f, 14.0f};  // x is mirrored for spots on the left

    // Weather from the preference store, 1 to 3; other stored values fall back to the nearest.
    static int clamp_weather(int weather);
    // The world pose of spawn point i (any i >= 0).
    SpawnPose spawn_pose(int index) const;
};

// The designer values of the scene as it ships.
KiteFlyTuning default_tuning();

}  // namespace kite_fly
