/*
 * Drives the music by setting volumes on two sources, and plays effects through one helper that
 * checks the sound setting. Frame by frame it also looks in the store for a finished video; when
 * that was a wheel video, it adds a spin and starts a countdown that a routine writes back once a
 * second. Only the copy that awake() marks as kept does the start-up and per-frame work.
 */
#include "game/shell/sound_manager.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "game/state/registration.h"
#include "game/state/stored_math.h"

engine::Ref<Sound_Manager> Sound_Manager::instance;

namespace {

constexpr const char* kObjectName = "SOUND";
constexpr float kMenuMusicVolume = 0.7f;
constexpr float kPlayareaMusicVolume = 0.3f;
constexpr int kFreeSpinCoolDown = 150;  // seconds of game time

void set_volume(const engine::Ref<engine::AudioSource>& s, float v) {
    if (auto* src = s.get()) src->volume = v;
}

}  // namespace

Sound_Manager* Sound_Manager::find(engine::World& world) {
    engine::GameObject* o = world.find(kObjectName);
    return o ? o->get_component<Sound_Manager>() : nullptr;
}

void Sound_Manager::awake() { kept_ = registration::persistent_singleton_if_first(this); }

void Sound_Manager::start() {
    if (!kept_) return;
    BG_Play();
    // A cool-down from an earlier run of the app ends with it.
    world().prefs().set_int(keys::ENABLE_TIME, 0);
}

void Sound_Manager::update() {
    if (!kept_) return;
    engine::Prefs& p = world().prefs();
    // The flag can only have risen with a write since the last look.
    if (&p == looked_in_ && p.revision() == looked_at_) return;
    looked_in_ = &p;
    // Taken before the writes below, so after a grant the next frame looks once more, finds the
    // flag at 0 and returns.
    looked_at_ = p.revision();
    if (p.get_int(keys::VIDEO_COMPLETED_CHK) != 1) return;
    // Cleared before the wheel check, so a finished video of another kind is used up too; left at
    // 1, it would count for a later wheel request.
    p.set_int(keys::VIDEO_COMPLETED_CHK, 0);
    if (p.get_int(keys::RWD_VIDEO_CALL) != 1) return;  // not a wheel video
    p.set_int(keys::RWD_VIDEO_CALL, 0);
    stored::add_to(p, keys::TOTAL_SPIN, 1);
    p.set_int(keys::ENABLE_TIME, kFreeSpinCoolDown);
    start_routine(Enable_Delay());
}

// One tick a second: 150 becomes 149 after the first and 0 after the 150th; the next finds less
// than 1 and ends the chain.
engine::Routine Sound_Manager::Enable_Delay() {
    co_await engine::wait_seconds(1.0);
    engine::Prefs& p = world().prefs();
    const int left = p.get_int(keys::ENABLE_TIME);
    if (left < 1) {
        p.set_int(keys::ENABLE_TIME, 0);
        co_return;
    }
    p.set_int(keys::ENABLE_TIME, left - 1);
    start_routine(Enable_Delay());
}

void Sound_Manager::BG_Play() {
    set_volume(BG_Sound, kMenuMusicVolume);
    set_volume(Playarea_BG, 0.0f);
}

void Sound_Manager::BG_Stop() { set_volume(BG_Sound, 0.0f); }

void Sound_Manager::PlayareaBG_Sound() {
    auto* bg = Playarea_BG.get();
    if (world().prefs().get_int(keys::MUSIC) == 0 && bg && !Playarea_Clip.empty()) {
        const int last = static_cast<int>(Playarea_Clip.size()) - 1;
        bg->clip = Playarea_Clip[static_cast<std::size_t>(world().random().range_int(0, last))];
        bg->play();
        bg->volume = kPlayareaMusicVolume;
    }
    // Reached even with music off or no clip to play, so the menu track goes silent either way.
    BG_Stop();
}

namespace {

void play_effect(engine::World& w, const engine::Ref<engine::AudioSource>& s) {
    // Read at each call, so a changed setting applies from the next effect; one already playing is
    // not cut off here.
    if (w.prefs().get_int(keys::SOUND) != 0) return;
    if (auto* src = s.get()) src->play();
}

}  // namespace

void Sound_Manager::BT_CLICK_Sound() { play_effect(world(), BT_Sound); }
void Sound_Manager::Alert_Open_Sound() { play_effect(world(), BT_Sound_2); }
void Sound_Manager::BT_BUY_CLICK_Sound() { play_effect(world(), BT_Buy_Sound); }
void Sound_Manager::BT_Spin_CLICK_Sound() { play_effect(world(), BT_SpinWheel); }
void Sound_Manager::LVL_Complete_Sound() { play_effect(world(), LVL_Complete); }
void Sound_Manager::GameOver_Sound() { play_effect(world(), GAME_OVER); }
void Sound_Manager::PointCollect_Sound() { play_effect(world(), POINT_Collect_S); }
void Sound_Manager::Horn_Sound() { play_effect(world(), Horn_S); }
void Sound_Manager::ClockAlert_Sound() { play_effect(world(), Clock); }
