/*
 * Creates what outlives a scene: the sound object, the ad and analytics objects, and the save
 * notice. The sound object is a root with a child audio source per sound, each wired into a field
 * of its Sound_Manager. The first three steps run on every call and leave duplicates to the
 * scripts, while the notice is guarded by a lookup.
 */
#include "scenes/common/long_lived.h"

#include "art/sounds.h"
#include "engine/audio/audio.h"
#include "game/shell/sound_manager.h"
#include "scenes/common/ad_network_objects.h"
#include "scenes/common/ads_objects.h"
#include "scenes/shell/save_notice.h"

namespace long_lived {

namespace {

// Each sound gets a child object and source of its own, so its volume and looping can be set apart
// from the others.
engine::AudioSource* source(engine::World& w, engine::GameObject* parent, const char* name, art::SoundId id,
                            bool loop = false) {
    engine::GameObject* o = w.create(name, parent);
    auto* s = o->add_component<engine::AudioSource>();
    s->clip = art::sound(id);
    s->loop = loop;
    return s;
}

}  // namespace

engine::GameObject* make_sound_object(engine::World& w) {
    using art::SoundId;
    engine::GameObject* root = w.create(kSoundObject);
    auto* m = root->add_component<Sound_Manager>();
    // The menu music loops from creation, silent until BG_Play raises it.
    engine::AudioSource* menu = source(w, root, "BG_Sound", SoundId::MenuMusic, true);
    menu->volume = 0.0f;
    menu->play_on_awake = true;
    m->BG_Sound = menu;
    m->BT_Sound = source(w, root, "BT_Sound", SoundId::Click);
    m->BT_Sound_2 = source(w, root, "BT_Sound_2", SoundId::Alert);
    m->BT_Buy_Sound = source(w, root, "BT_Buy_Sound", SoundId::Buy);
    m->BT_SpinWheel = source(w, root, "BT_SpinWheel", SoundId::WheelTick);
    m->LVL_Complete = source(w, root, "LVL_Complete", SoundId::LevelUpShehnai);
    m->GAME_OVER = source(w, root, "GAME_OVER", SoundId::GameOver);
    m->Clock = source(w, root, "Clock", SoundId::Clock);
    engine::AudioSource* play_bg = source(w, root, "Playarea_BG", SoundId::GameplayMusic1, true);
    // Loops and starts silent like the menu music, but play_on_awake is not set here.
    play_bg->volume = 0.0f;
    m->Playarea_BG = play_bg;
    m->Playarea_Clip = art::gameplay_music();
    m->Horn_S = source(w, root, "Horn_S", SoundId::Horn);
    m->POINT_Collect_S = source(w, root, "POINT_Collect_S", SoundId::Coin);
    return root;
}

void make_long_lived(engine::World& w) {
    make_sound_object(w);
    make_ads_objects(w);
    make_ad_network_objects(w);
    // Looked up by name, so renaming the notice's object without changing this constant would add
    // another one with each scene.
    if (w.find(shell::kSaveNoticeObject) == nullptr) shell::add_save_notice(w);
}

}  // namespace long_lived
