#pragma once
// Button handlers for a scene's ad buttons; a scene that carries it shows a banner as it starts.
#include "engine/core/behaviour.h"

class Call_ADS_Method : public engine::Behaviour {
public:
    void start() override;

    void ADS_BannerAD_Show_Bottom();
    void ADS_BannerAD_Hide();
    void ADS_Admob_Int_Show();
    // The money video: 1250 coins through the home screen when it is earned.
    void ADS_Admob_Reward_Show();
};
