#pragma once
// The gameplay scene's level controller: sets the level up (sky, light, music, flags, labels),
// fills the progress bar with the rivals cut, starts exactly one end sequence when the level
// is won or lost, and answers every button of the in-level menus and end screens.
#include <cstdint>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace engine {
class Prefs;
}

class PlayArea : public engine::Behaviour {
public:
    static engine::Ref<PlayArea> instance;

    // Screens, set in the scene; an unset one is skipped.
    engine::Ref<engine::GameObject> Pause_Can;
    engine::Ref<engine::GameObject> GameOver_Can;
    engine::Ref<engine::GameObject> LevelUP_Can;
    engine::Ref<engine::GameObject> Rate_Dialog;
    engine::Ref<engine::UiImage> Target_FillBar;
    engine::Ref<engine::Text> Current_Level_TXT;
    engine::Ref<engine::Text> LVL_EarnCoin_TXT;

    // Shared flags of one level; reset on the gameplay scene's first frame.
    static float Cut_Kites;
    std::vector<float> LVL_Kite_Target;  // level n at n - 1; later levels use the last entry
    static int IS_Gameover;
    static int IS_LVLComplete;
    static bool IS_Comp_Fail;

    engine::AudioClipPtr Gameover_audio;
    engine::AudioClipPtr LevelUp_audio;
    std::vector<engine::AudioClipPtr> All_WinMusic;
    engine::Ref<engine::AudioSource> Gameplay_Audio;
    std::vector<engine::AudioClipPtr> All_GameplayBG;
    std::vector<engine::MaterialPtr> All_Sky;  // weather w at w - 1
    engine::Ref<engine::GameObject> Vibrate_ON;
    engine::Ref<engine::GameObject> Vibrate_Off;
    engine::Ref<engine::Slider> Volume_Slider;
    engine::Ref<engine::Text> TotalCoin_TXT;
    engine::Ref<engine::Text> Money_GET_Animation_TXT;  // may be unset
    engine::Ref<engine::Text> Reward_3x_TXT;            // may be unset
    // Shown when a video button finds no ad facade to ask, so the press is not met by
    // silence; may be unset.
    engine::Ref<engine::GameObject> NoVideo_Notice;

    void awake() override;
    void start() override;
    void update() override;

    // Shows "+amount" and adds it to the coins 0.9 s later.
    void Give_MONEY_Increase(int amount);
    engine::Routine Wait_For_Coin_INC(int amount);

    // End sequences and what they call.
    engine::Routine Delay_GameOver();
    engine::Routine Delay_LevelComplete();
    void Check_Special_Reward_Dialog();
    void GameOver_Sound();
    void LVL_UP_Sound();
    void Check_Rate_Dialog();

    // Buttons.
    void BT_Pause();
    void BT_Resume();
    void BT_Restart();
    void BT_Next();
    void BT_HOME();
    void BT_Promo_ADS_Click();
    void Sound_Volume();
    void Vibration_On_OFF();
    void BT_WatchVideo_TO_SKIP_LVL();
    void BT_SKIP_LVL();
    void BT_WatchVideo_TO_3xReward();
    void Video_Success_to_3X_Reward();

    int level_number() const { return LVL_NO; }
    int level_reward() const { return LVL_RWD; }
    // The target of level `level` in `targets`, the nearest entry for a level outside the
    // list; 0 for an empty list.
    static float level_target(const std::vector<float>& targets, int level);

private:
    void show_vibration(bool on);
    void reload_level();  // the restart and next buttons
    void video_unavailable();

    int LVL_NO = 0;
    int LVL_RWD = 0;
    // What update() last read from the store, and when.
    const engine::Prefs* read_from_ = nullptr;
    std::uint64_t read_at_ = 0;
    const engine::Text* coins_shown_on_ = nullptr;
};
