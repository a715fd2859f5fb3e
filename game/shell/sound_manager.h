#pragma once
// The game's one long-lived audio owner, on the object named "SOUND": menu and gameplay music,
// the effect sounds, and the video free spin with its cool-down, which must keep running
// whichever scene is up. Callers find it by that object's name and skip the call when absent.
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/ref.h"

namespace engine {
class Prefs;
}

class Sound_Manager : public engine::Behaviour {
public:
    static engine::Ref<Sound_Manager> instance;

    // Set in the scene. BG_Sound is expected to be looping from creation.
    engine::Ref<engine::AudioSource> BG_Sound;
    engine::Ref<engine::AudioSource> BT_Sound;
    engine::Ref<engine::AudioSource> BT_Sound_2;
    engine::Ref<engine::AudioSource> BT_Buy_Sound;
    engine::Ref<engine::AudioSource> BT_SpinWheel;
    engine::Ref<engine::AudioSource> LVL_Complete;
    engine::Ref<engine::AudioSource> GAME_OVER;
    engine::Ref<engine::AudioSource> Clock;
    engine::Ref<engine::AudioSource> Playarea_BG;
    std::vector<engine::AudioClipPtr> Playarea_Clip;
    engine::Ref<engine::AudioSource> Horn_S;
    engine::Ref<engine::AudioSource> POINT_Collect_S;

    void awake() override;
    void start() override;
    void update() override;

    // Music: volumes only, never a start or a stop (except the gameplay track's own start).
    void BG_Play();
    void BG_Stop();
    void PlayareaBG_Sound();

    // Effect sounds: each plays its source from the beginning while "SOUND" is 0.
    void BT_CLICK_Sound();
    void Alert_Open_Sound();
    void BT_BUY_CLICK_Sound();
    void BT_Spin_CLICK_Sound();
    void LVL_Complete_Sound();
    void GameOver_Sound();
    void PointCollect_Sound();
    void Horn_Sound();
    void ClockAlert_Sound();

    engine::Routine Enable_Delay();

    // The manager on the object named "SOUND", or null.
    static Sound_Manager* find(engine::World& world);

private:
    // A later copy removes its object at the end of the frame; until then it must not clear
    // the cool-down or grant a spin a second time.
    bool kept_ = false;
    // The store as update() last looked at it.
    const engine::Prefs* looked_in_ = nullptr;
    std::uint64_t looked_at_ = 0;
};
