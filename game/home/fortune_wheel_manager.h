#pragma once
// The fortune wheel: a spin costs one stored spin, turns twenty full turns plus one of eight
// sectors over ten seconds, and pays that sector's coins 1.5 s after the stop, with a count-up.
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/ui.h"

class FortuneWheelManager : public engine::Behaviour {
public:
    engine::Ref<engine::Button> TurnButton;
    engine::Ref<engine::GameObject> Circle;  // turned about the axis out of the screen
    engine::Ref<engine::Text> CoinsDeltaText;
    engine::Ref<engine::Text> CurrentCoinsText;
    int CurrentCoinsAmount = 1000;
    int PreviousCoinsAmount = 0;
    engine::Ref<engine::Button> WatchVideo_BT;
    engine::Ref<engine::Text> Total_SPIN_Text;
    engine::Ref<engine::Text> TotalCoin_TXT;
    engine::Ref<engine::GameObject> Back_Enable;
    engine::Ref<engine::ParticleBurst> Coin_Particle;  // may be unset
    engine::Ref<engine::AudioSource> Spin_Audio;
    engine::Ref<engine::AudioSource> Spin_Collect_audio;

    void awake() override;
    void update() override;

    void TurnWheel();
    // Marks that the next completed video is the wheel's; the sound manager grants the spin.
    void WatchVideo_FreeSpin();
    // The watch-video button's whole binding: the mark, the wheel's own reward code, the video.
    void BT_WatchVideo_FreeSpin();
    void GiveAwardByAngle();
    void RewardCoins(int awardCoins);
    engine::Routine HideCoinsDelta();
    engine::Routine UpdateCoinsAmount();

    static constexpr float kSectorAngles[8] = {45, 90, 135, 180, 225, 270, 315, 360};
    static constexpr float kFullTurns = 7200;  // twenty turns
    static constexpr float kSpinSeconds = 10;
    static constexpr double kCountUpSeconds = 0.5;
    static constexpr double kCreditDelay = 1.5;  // from the stop to the coins
    static constexpr double kBackDelay = 0.2;
    // The coins of a resting angle (truncated to whole degrees): the payout table.
    static int coins_for_angle(int resting_angle);
    // The smoother-step of a spin at t in 0..1: no speed and no push at either end.
    static float spin_curve(float t);

    bool spinning() const { return _isStarted; }
    float final_angle() const { return _finalAngle; }
    float start_angle() const { return _startAngle; }

private:
    bool _isStarted = false;
    std::vector<float> _sectorsAngles;
    float _finalAngle = 0;
    float _startAngle = 0;
    float _currentLerpRotationTime = 0;
};
