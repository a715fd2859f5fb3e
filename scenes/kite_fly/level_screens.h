#pragma once
// The level's screens in the gameplay scene: its corner of the HUD (level, progress bar,
// coins, pause), the pause menu, the game-over and level-complete screens, the rate prompt
// and the notice for a video that cannot be asked for. Each builder wires its widgets into
// the level controller's fields and its buttons to the controller's handlers.
#include <functional>

#include "engine/core/world.h"
#include "game/effects/star_fx_controller.h"
#include "game/effects/vfx_controller.h"
#include "game/level/playarea.h"
#include "scenes/kite_fly/scene_art.h"
#include "scenes/kite_fly/tuning.h"

namespace kite_fly {

// A button's click that reaches the controller only while it lives.
inline std::function<void()> handler(PlayArea* level, void (*fn)(PlayArea&)) {
    return [ref = engine::Ref<PlayArea>(level), fn] {
        if (auto* p = ref.get()) fn(*p);
    };
}

// Lights the stars and starts the bursts each time the level-complete screen shows.
class LevelUpCelebration : public engine::Behaviour {
public:
    engine::Ref<starFxController> stars;
    engine::Ref<vfxController> bursts;
    int star_count = 3;

    void on_enable() override;
    void on_disable() override;
};

// The menu music goes quiet when a level starts: the level plays its own track. Its object is
// made after the long-lived sound object, so this runs after that one's first frame.
class MenuMusicOff : public engine::Behaviour {
public:
    void start() override;
};

// The pause button is for a level in play: once an end screen shows there is nothing to pause,
// and a full-screen ad taking the focus there must not open the menu over it.
class PauseOnlyInPlay : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pause_button;
    engine::Ref<PlayArea> level;
    void update() override;
};

void build_level_hud(engine::World& w, engine::GameObject* hud_canvas, PlayArea* level, const KiteFlyTuning& t,
                     const KiteFlyArt& art);
void build_pause_menu(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& art);
void build_game_over_screen(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& art);
void build_level_complete_screen(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& art);
void build_rate_dialog(engine::World& w, PlayArea* level, const KiteFlyTuning& t, const KiteFlyArt& art);
// Says plainly that a video button could not ask for a video; hides itself again.
void build_no_video_notice(engine::World& w, PlayArea* level, const ScreensTuning& t);

// All of the above, and the level's music, targets, skies and end sounds.
void build_level(engine::World& w, engine::GameObject* hud_canvas, PlayArea* level, const KiteFlyTuning& t,
                 const KiteFlyArt& art);

}  // namespace kite_fly
