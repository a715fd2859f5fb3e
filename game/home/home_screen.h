#pragma once
// The home screen's controller: first-run set-up, the level and coin labels, settings, the
// weather choice, play and mode buttons, the quit dialog on the back key, the rate prompt,
// the first-time info dialog and delayed coin credits; and the kite carousel that is also the
// shop: coin kites bought with coins, video kites unlocked by rewarded videos.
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
    engine::Ref<engine::Text> Total_Cut_Kite_TXT;       // may be unset
    engine::Ref<engine::Text> Money_GET_Animation_TXT;  // may be unset

    // The kite carousel and shop, set in the scene.
    engine::Ref<engine::RawImage> Kite;
    std::vector<engine::TexturePtr> All_Kite;   // entry n - 1 is kite n; its length is the kite count
    engine::Ref<engine::Text> Kite_Cur_Number;  // may be unset
    engine::Ref<engine::Button> K_NXT;
    engine::Ref<engine::Button> K_PREV;
    engine::Ref<engine::Button> Main_NEXT_BT;  // usable only while the shown kite is owned
    std::vector<int> Kite_Price_Value;         // coins, or videos for a video kite; entry 0 unused
    engine::Ref<engine::GameObject> Kite_Buy_Obj;
    engine::Ref<engine::Text> Kite_Buy_Price_TXT;
    engine::Ref<engine::GameObject> Video_ADS_Obj;                // may be unset
    engine::Ref<engine::GameObject> Last_Seleccted_Kite_Obj_BTN;  // may be unset
    engine::Ref<engine::GameObject> BUY_Particle;                 // may be unset; its bursts play afresh
    // Shown when a video is asked for and there is no ad service to give one; may be unset.
    engine::Ref<engine::GameObject> No_Video_Notice;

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

    // The shop.
    void Kite_Next();
    void Kite_Prev();
    void BT_Force_Selected_Kite_Change();
    void Check_Buy_OR_NOT();
    void Kite_Buy_Button();
    void Kite_Buy_YES();
    void Kite_Buy_Using_WatchVideo_ADS();
    void Check_Reward_Success_AT_VideoDONE_For_KiteBUY();
    void Kite_BUY_Sucess_IN_app_Money(int kite_id);
    // The money video offered when the coins fall short of a kite (reward code 1).
    void BT_WatchVideo_For_Money();

    int level_number() const { return LVL_NO; }
    int shown_kite() const { return Kite_INDEX; }
    int kite_count() const { return static_cast<int>(All_Kite.size()); }

    // The 22 kites unlocked by videos; every other kite is bought with coins.
    static bool is_video_kite(int kite_number);
    // The stored selection as a carousel position: 0 means kite 1, and a number outside the
    // kites falls back to the nearest one.
    static int carousel_position(int selected, int kite_count);

    // The glow entry that weather w lights: the nearest one when w is outside the list.
    static int weather_glow_index(int weather, int glow_count);

private:
    void first_run_setup();
    void show_vibration(bool on);
    void update_weather_glow();
    bool back_key_may_quit() const;
    bool owned(int kite_number) const;
    int price(int kite_number) const;
    void update_kite_buttons();
    void show_kite();
    void no_video();

    int LVL_NO = 0;
    int Kite_INDEX = 1;
};
