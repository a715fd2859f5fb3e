#pragma once
// The string fight: a rival string entering the player's string starts a 1.6 s tap fight that
// cuts the rival (more than three taps) or the player.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/physics/physics.h"
#include "engine/ui/ui.h"
#include "game/flight/ai_kite.h"
#include "game/shell/scale_animation.h"

class Detect_Patch : public engine::Behaviour {
public:
    float Patch_Tap_Val = 0.0f;
    engine::Ref<AI_Kite> AI_Script;
    engine::Ref<engine::UiImage> Patch_FillBar;
    engine::Ref<Scale_Animation> Patch_BT;
    engine::AudioClipPtr KaipoChe;
    engine::AudioClipPtr PlayerCut_Audio;
    std::vector<engine::AudioClipPtr> All_Cut_Sound;

    void start() override;
    void update() override;
    void on_trigger_enter(engine::Collider& other) override;

    void Patch_Button();
    void Vibrate_Call();
    void Kaipoche_Sound();
    void Playercut_Sound();
    engine::Routine Delay_AI_PAtching();
};
