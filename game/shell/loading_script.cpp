#include "game/shell/loading_script.h"

#include "engine/prefs/prefs.h"
#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/shell/sound_manager.h"
#include "game/state/prefs_keys.h"
#include "game/state/scenes.h"

namespace {
constexpr double kStepWait = 0.003;  // under a frame: one step a frame
constexpr float kLastCount = 99.0f;
}  // namespace

// First frame:
//  1. time scale back to 1 (a pause left over from gameplay would freeze the count);
//  2. the AppLovin banner, when that manager is in the game;
//  3. with "MUSIC" 0, listener volume 1 and the menu music up;
//  4. the first progress step;
//  5. "Kite_Fly" loads in the background and waits for the count.
void Loading_Script::start() {
    world().set_time_scale(1.0f);
    if (auto* max = ADS_AppLovin_Manager::instance.get()) max->AppLovin_Banner_Show();
    if (world().prefs().get_int(keys::MUSIC) == 0) {
        world().audio().listener_volume = 1.0f;
        if (Sound_Manager* sound = Sound_Manager::find(world())) sound->BG_Play();
    }
    start_routine(LoadNewScene());
    async = world().load_scene_async(scenes::Kite_Fly);
    async->allow_scene_activation = false;
}

void Loading_Script::update() { show_count(); }

void Loading_Script::show_count() {
    if (auto* bar = Fill_Bar.get()) bar->fill_amount = counter / 100.0f;
}

// One progress step: wait, count, and at 99 let the gameplay scene in; else a fresh step.
engine::Routine Loading_Script::LoadNewScene() {
    co_await engine::wait_seconds(kStepWait);
    counter += 1.0f;
    // The bar shows the new count in this frame's picture, not the next one's.
    show_count();
    if (counter >= kLastCount) {
        // Let this frame, with the bar at 0.99, reach the screen before the switch.
        co_await engine::end_of_frame();
        if (async) async->allow_scene_activation = true;
        co_return;
    }
    start_routine(LoadNewScene());
}
