#pragma once
// The special reward of the home screen: after every third finished level it offers a few
// coins, or 25 times as many for a rewarded video. The gameplay scene raises the flag; this
// script opens the dialog when it is enabled and pays through the home screen's credit.
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class Special_Reward_Manager : public engine::Behaviour {
public:
    static engine::Ref<Special_Reward_Manager> instance;

    engine::Ref<engine::GameObject> Special_RWD_Dialog;  // may be unset
    engine::Ref<engine::Text> SP_Rwd_TXT;                // may be unset
    engine::Ref<engine::Text> SP_RWD_25X_TXT;            // may be unset

    void awake() override;
    void on_enable() override { Check_Show_SP_Reward(); }

    void Check_Show_SP_Reward();
    void BT_WatchVideo_TO_25xReward();
    // The ad facade's reward operation for code 5.
    void Video_Success_to_25X_Reward();
    void BT_SP_Dialog_NO_THANKS();

    static constexpr int kRewardCode = 5;
    static constexpr int kMultiplier = 25;
    static constexpr int kMinBase = 150;
    static constexpr int kMaxBase = 199;

    int base_amount() const { return LVL_RWD; }

private:
    void close_and_pay(int coins);
    int LVL_RWD = 0;
};
