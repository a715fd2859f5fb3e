#include "scenes/kite_fly/tuning.h"

#include "art/weather.h"

namespace kite_fly {

namespace {

// Rooftops in rows going away from the player; roofs stay below the eye near by and rise
// further out, so the far city shows above the near terraces.
std::vector<BuildingSpec> city_blocks() {
    return {
        {.center_xz = {-2.0f, 10.5f},
         .footprint = {9.0f, 7.0f},
         .roof_y = -6.0f,
         .facade = 0,
         .spectators = 3,
         .water_tank = true,
         .bunting = true},
        {.center_xz = {10.5f, 13.0f}, .footprint = {7.0f, 8.0f}, .roof_y = -5.5f, .facade = 3},
        {.center_xz = {-12.0f, 11.5f}, .footprint = {6.0f, 9.0f}, .roof_y = -5.5f, .facade = 5, .water_tank = true},
        {.center_xz = {4.0f, 22.0f},
         .footprint = {10.0f, 8.0f},
         .roof_y = -5.0f,
         .facade = 1,
         .spectators = 4,
         .bunting = true},
        {.center_xz = {-8.0f, 23.0f},
         .footprint = {8.0f, 8.0f},
         .roof_y = -6.5f,
         .facade = 6,
         .spectators = 2,
         .water_tank = true},
        {.center_xz = {-22.0f, 24.0f}, .footprint = {9.0f, 8.0f}, .roof_y = -7.0f, .facade = 2, .bunting = true},
        {.center_xz = {22.0f, 27.0f},
         .footprint = {9.0f, 9.0f},
         .roof_y = -7.0f,
         .facade = 4,
         .spectators = 2,
         .water_tank = true},
        {.center_xz = {-3.0f, 34.0f},
         .footprint = {12.0f, 9.0f},
         .roof_y = -4.0f,
         .facade = 7,
         .spectators = 3,
         .water_tank = true,
         .bunting = true},
        {.center_xz = {12.0f, 36.0f}, .footprint = {9.0f, 9.0f}, .roof_y = -3.0f, .facade = 0},
        {.center_xz = {-17.0f, 37.0f},
         .footprint = {10.0f, 10.0f},
         .roof_y = -4.5f,
         .facade = 3,
         .spectators = 2,
         .bunting = true},
        {.center_xz = {30.0f, 40.0f}, .footprint = {10.0f, 10.0f}, .roof_y = -2.0f, .facade = 5, .water_tank = true},
        {.center_xz = {-32.0f, 40.0f}, .footprint = {10.0f, 10.0f}, .roof_y = -2.5f, .facade = 1},
        {.center_xz = {2.0f, 50.0f},
         .footprint = {12.0f, 10.0f},
         .roof_y = -1.0f,
         .facade = 2,
         .spectators = 4,
         .bunting = true},
        {.center_xz = {-14.0f, 52.0f}, .footprint = {10.0f, 10.0f}, .roof_y = 1.0f, .facade = 6, .water_tank = true},
        {.center_xz = {18.0f, 53.0f},
         .footprint = {10.0f, 10.0f},
         .roof_y = 0.0f,
         .facade = 4,
         .spectators = 2,
         .bunting = true},
        {.center_xz = {-30.0f, 56.0f}, .footprint = {12.0f, 10.0f}, .roof_y = 2.5f, .facade = 0, .water_tank = true},
        {.center_xz = {34.0f, 58.0f}, .footprint = {12.0f, 10.0f}, .roof_y = 3.0f, .facade = 7},
        {.center_xz = {-6.0f, 68.0f},
         .footprint = {14.0f, 12.0f},
         .roof_y = 4.0f,
         .facade = 5,
         .water_tank = true,
         .bunting = true},
        {.center_xz = {12.0f, 70.0f}, .footprint = {12.0f, 12.0f}, .roof_y = 5.0f, .facade = 1},
        {.center_xz = {-24.0f, 72.0f}, .footprint = {12.0f, 12.0f}, .roof_y = 6.0f, .facade = 3, .bunting = true},
        {.center_xz = {30.0f, 74.0f}, .footprint = {14.0f, 12.0f}, .roof_y = 7.0f, .facade = 2, .water_tank = true},
        {.center_xz = {0.0f, 88.0f}, .footprint = {16.0f, 12.0f}, .roof_y = 9.0f, .facade = 6},
        {.center_xz = {-20.0f, 90.0f}, .footprint = {14.0f, 12.0f}, .roof_y = 8.0f, .facade = 0, .water_tank = true},
        {.center_xz = {22.0f, 92.0f}, .footprint = {14.0f, 12.0f}, .roof_y = 10.0f, .facade = 4, .bunting = true},
        // Far left and far right, seen when the camera turns after the kite.
        {.center_xz = {-34.0f, 8.0f},
         .footprint = {12.0f, 10.0f},
         .roof_y = -3.0f,
         .facade = 4,
         .spectators = 2,
         .water_tank = true,
         .bunting = true},
        {.center_xz = {-46.0f, 24.0f}, .footprint = {12.0f, 12.0f}, .roof_y = -1.0f, .facade = 2, .bunting = true},
        {.center_xz = {-30.0f, -8.0f}, .footprint = {10.0f, 10.0f}, .roof_y = -5.0f, .facade = 5, .water_tank = true},
        {.center_xz = {36.0f, 10.0f},
         .footprint = {12.0f, 10.0f},
         .roof_y = -3.5f,
         .facade = 3,
         .spectators = 2,
         .bunting = true},
        {.center_xz = {48.0f, 26.0f}, .footprint = {12.0f, 12.0f}, .roof_y = -1.5f, .facade = 6, .water_tank = true},
        {.center_xz = {33.0f, -7.0f}, .footprint = {10.0f, 10.0f}, .roof_y = -5.0f, .facade = 1, .bunting = true},
        // Behind the rivals' terraces, seen when the camera turns after the kite.
        {.center_xz = {-12.0f, -11.0f},
         .footprint = {9.0f, 9.0f},
         .roof_y = -4.0f,
         .facade = 7,
         .spectators = 2,
         .water_tank = true},
        {.center_xz = {14.0f, -11.0f},
         .footprint = {9.0f, 9.0f},
         .roof_y = -4.5f,
         .facade = 6,
         .spectators = 2,
         .bunting = true},
    };
}

KiteFlyTuning make_default() {
    KiteFlyTuning t;

    // Left and right of the player. Each rival's string starts below the player's line of
    // flight and climbs through it in the rival's first let-out, about 13 to 25 units out, where
    // the player's string lies from 300 display metres on; its kite then flies on over the
    // city in front. A cut rival's replacement starts low again and crosses again.
    t.spawn_slots = {
        {.position = {-7.9f, -3.8f, -2.1f}, .yaw = 45.0f},
        {.position = {10.4f, -4.2f, -0.5f}, .yaw = -48.0f},
        {.position = {-15.7f, -4.6f, 0.3f}, .yaw = 55.0f},
        {.position = {19.1f, -5.0f, 2.1f}, .yaw = -60.0f},
    };
    t.city.buildings = city_blocks();
    return t;
}

}  // namespace

int KiteFlyTuning::clamp_weather(int weather) { return art::clamp_weather(weather); }

SpawnPose KiteFlyTuning::spawn_pose(int index) const {
    if (spawn_slots.empty() || index < 0) return {};
    const int n = static_cast<int>(spawn_slots.size());
    SpawnPose p = spawn_slots[static_cast<std::size_t>(index % n)];
    const float row = static_cast<float>(index / n);
    const float side = p.position.x < 0.0f ? -1.0f : 1.0f;
    p.position += row * engine::Vec3(spawn_row_step.x * side, spawn_row_step.y, spawn_row_step.z);
    return p;
}

KiteFlyTuning default_tuning() { return make_default(); }

}  // namespace kite_fly
