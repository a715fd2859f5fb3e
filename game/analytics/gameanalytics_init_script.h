#pragma once
// The analytics reporter: starts the analytics client and turns level and ad moments into
// events. Ad events are the game's general tracking event: their meaning is in their two texts.
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/ref.h"
#include "sdk/analytics/analytics.h"

class GameAnalytics_INIT_Script : public engine::Behaviour, public sdk::analytics::TrackingAuthorizationListener {
public:
    static engine::Ref<GameAnalytics_INIT_Script> instance;

    void awake() override;
    void start() override;

    // Ad events: Clicked, Banner, sdk name `name`, placement `ID_String`.
    void Show_Tracking(std::string_view name, std::string_view ID_String);
    void Click_Tracking(std::string_view name, std::string_view ID_String);
    // The only event of ad type RewardedVideo.
    void Click_Tracking_RWD_ADS(std::string_view name, std::string_view ID_String);
    // The only event of ad type Interstitial.
    void ADS_FAil_Count();
    // 1 interstitial chain, 2 rewarded chain, 3 AdMob rewarded interstitial; anything else sends nothing.
    void ADS_FAil_Count(int val);

    void LEVEL_START_Count(int val);
    void LEVEL_Comp_Count(int val, int score);
    void LEVEL_Comp_Count(int val);
    void LEVEL_FAIL_Count(int val);

    // Tracking-authorisation answers: whatever the player said, the client starts.
    void GameAnalyticsATTListenerNotDetermined() override;
    void GameAnalyticsATTListenerRestricted() override;
    void GameAnalyticsATTListenerDenied() override;
    void GameAnalyticsATTListenerAuthorized() override;

    // "LEVEL_" followed by the level number in decimal.
    static std::string level_text(int val);

private:
    sdk::analytics::Analytics& client();
    void ad_event(sdk::analytics::AdType type, std::string_view name, std::string_view placement);
    bool kept_ = false;
};

// Sends an ad event through the reporter when there is one; the senders' common call.
void track_ad_event(std::string_view name, std::string_view ID_String);
