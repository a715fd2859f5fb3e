#pragma once
// The daily welcome bonus: on a weekday other than the last claim's, the bonus screen offers a
// few coins and one fortune-wheel spin; a moment after the claim the wheel screen takes over.
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class Welcome_Bonus_FREE : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> CLIMB_BT;          // carries the claim button
    engine::Ref<engine::ParticleBurst> Coin_Particle;  // may be unset
    engine::Ref<engine::Text> Reward_Value_TXT;
    engine::Ref<engine::GameObject> DailyReward_Canvas;
    engine::Ref<engine::GameObject> Spin_Canvas;
    engine::Ref<engine::AudioSource> Collect_audio;
    engine::Ref<engine::AudioSource> SpinActive_audio;

    void start() override;
    void update() override;

    void BT_RewardAccept();
    engine::Routine WaitClose_Dialog();

    // The seven-day cycle runs 1..7 and back to 1.
    static constexpr int kCycleDays = 7;
    static constexpr int kMinOffer = 30;
    static constexpr int kMaxOffer = 79;
    static constexpr double kSwapDelay = 1.5;  // seconds from the claim to the wheel screen

    int offer() const { return _xpRewardValue; }
    // Due when a day number is set and today's weekday name differs from the last claim's.
    bool bonus_due() const;

private:
    void read_day();

    std::string Current_Day;
    std::string Accept_Day;
    int Increse_Val = 1;
    int _xpRewardValue = 500;
};
