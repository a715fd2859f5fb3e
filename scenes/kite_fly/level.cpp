/*
 * Fills the level controller with its targets, skies and sounds, gives it a looping music source,
 * then runs the screen builders, which hang their widgets on the same controller. The menu track
 * is stopped by a small behaviour on the music object once it starts.
 */
#include "engine/audio/audio.h"
#include "game/shell/sound_manager.h"
#include "scenes/kite_fly/level_screens.h"
#include "scenes/kite_fly/names.h"

namespace kite_fly {

namespace n = kite_fly_names;
using engine::GameObject;

void MenuMusicOff::start() {
    // A world without the sound object is accepted, and nothing is stopped.
    if (auto* m = Sound_Manager::find(world())) m->BG_Stop();
}

void build_level(engine::World& w, GameObject* hud_canvas, PlayArea* level, const KiteFlyTuning& t,
                 const KiteFlyArt& a) {
    level->LVL_Kite_Target = t.levels.targets;
    level->All_Sky.assign(a.skies.begin(), a.skies.end());
    level->All_GameplayBG = a.gameplay_music;
    level->All_WinMusic = a.win_music;
    // An empty list has no front element to read, so it gives a null sound.
    level->LevelUp_audio = a.win_music.empty() ? nullptr : a.win_music.front();
    level->Gameover_audio = a.game_over;
    GameObject* music = w.create(n::kGameplayMusic, &level->game_object());
    auto* src = music->add_component<engine::AudioSource>();
    src->loop = true;
    src->volume = t.levels.music_volume;
    level->Gameplay_Audio = src;
    music->add_component<MenuMusicOff>();

    build_level_hud(w, hud_canvas, level, t, a);
    build_pause_menu(w, level, t, a);
    build_game_over_screen(w, level, t, a);
    build_level_complete_screen(w, level, t, a);
    build_rate_dialog(w, level, t, a);
    build_no_video_notice(w, level, t.screens);
}

}  // namespace kite_fly
