#pragma once
// The home screen's controller: first-run set-up, the level and coin labels, settings, the
// weather choice, play and mode buttons, the quit dialog on the back key, the rate prompt,
// the first-time info dialog and delayed coin credits. The kite carousel and shop members
// join this class with the economy.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class HomeScreen : public engine::Behaviour {
public:
    static engine::Ref<HomeScreen> instance;

    // Dialogs and panels, set in the scene. An unset one counts as closed.
    engine::Ref<engine::GameObject> Quit_Dialog;
    engine::Ref<engine::GameObject> Info_Dialog;
    engine::Ref<engine::GameObject> Rate_Dialog;
    engine::Ref<engine::GameObject> HomeScree_Pannel;  // the back key opens the quit dialog only over this
    engine::Ref<engine::GameObject> WatchVideo_Dialog;
    engine::Ref<engine::GameObject> Buy_Conf_Dialog;
    engine::Ref<engine::GameObject> Setting_Dialog;
    engine::Ref<engine::GameObject> DailyReward_Canvas;
    engine::Ref<engine::GameObject> Spin_Canvas;

    engine::Ref<engine::Text> TotalCoin_TXT;
    engine::Ref<engine::Text> TotalCoin_TXT2;
    engine::Ref<engine::Text> TotalCoin_TXT3;
    engine::Ref<engine::Text> Current_Level_TXT;

    engine::AudioClipPtr ClickSound;
    engine::AudioClipPtr Buy_Sound;

    // Entry n - 1 belongs to weather n; each one's parent is that weather's button.
    std::vector<engine::Ref<engine::GameObject>> Select_Weather_Glow;
    engine::Ref<engine::GameObject> Vibrate_ON;
    engine::Ref<engine::GameObject> Vibrate_Off;
    engine::Ref<engine::Slider> Volume_Slider;
    engine::Ref<engine::Text> Total_Cut_Kite_TXT;        // may be unset
    engine::Ref<engine::Text> Money_GET_Animation_TXT;   // may be unset

    void awake() override;
    void start() override;
    void update() override;

    void Mode1();
    void Mode2();
    void BT_PlayClick();
    void BT_Quit();
    void Select_Weather(int Val);
    void Tutorial_OK();
    void Check_Rate_Dialog();
    void Sound_Volume();
    void Vibration_On_OFF();
    void BT_Promo_ADS_Click();
    // Shows "+val" and adds val to the coins 0.9 s later.
    void Give_MONEY_Increase(int val);
    engine::Routine Wait_For_Coin_INC(int val);
    void BT_PlaySound();
    void BT_BuySound();

    int level_number() const { return LVL_NO; }

    // The glow entry that weather w lights: the nearest one when w is outside the list.
    static int weather_glow_index(int weather, int glow_count);

private:
    void first_run_setup();
    void show_vibration(bool on);
    void update_weather_glow();
    bool back_key_may_quit() const;

    int LVL_NO = 0;
};
