#pragma once
// The one object game screens ask for ads. Every show request goes to the AdMob manager, whose
// chain passes it on; a success report from any network comes back here and is turned into the
// reward that the code under "REWARD_ADS_TYPE" names.
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"

class AIO_Ads_Manager : public engine::Behaviour {
public:
    static engine::Ref<AIO_Ads_Manager> instance;

    // Set in the scene; each may be empty.
    engine::Ref<engine::GameObject> Banner_Canvas_Obj;            // backdrop while a banner is up
    std::vector<engine::Ref<engine::GameObject>> ADS_Canvas_Obj;  // in-house promotion panels
    std::string Promotion_URL;
    engine::Ref<engine::GameObject> ADS_Loading_Dialog;  // the ads-coming notice
    engine::Ref<engine::GameObject> Pls_Wait_Dialog;     // the please-wait notice

    void awake() override;

    void AIO_Show_Banner();
    void AIO_Hide_Banner();
    void AIO_Show_INS();
    void AIO_Show_RWD();
    void AIO_RWD_VIDEO_SUCCESS();
    void INS_ADS_DONE_TRACK(int val);
    void ADS_Coming_Dialog_Show();
    void PleaseWait_Dialog_Show();
    void PleaseWait_Close_Dialog_Menually();
    void Show_Baanner_Canvas_Object();
    void BT_ADS_CLIK();
    void BT_Show_App_Promotion() {}

    engine::Routine Wait_Show_Banner();
    engine::Routine Wait_Close_Dialog(engine::Ref<engine::GameObject> dialog);

    // The fortune wheel's video free spin: not one of the screens' codes, granted by the
    // sound manager once it sees "VIDEO_COMPLETED_CHK" at 1.
    static constexpr int kFreeSpinCode = 6;
};
