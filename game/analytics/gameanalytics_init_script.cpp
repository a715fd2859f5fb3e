/*
 * Turns level and ad moments into calls on the analytics client, which is looked up from the world
 * each time. The kept copy initializes the client in `start`, except on iPhone, where that waits
 * for one of the four listener callbacks. Ad methods meet in `ad_event`; level methods pair a
 * progression status with the text from `level_text`.
 */
#include "game/analytics/gameanalytics_init_script.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/device/device.h"
#include "game/state/registration.h"

engine::Ref<GameAnalytics_INIT_Script> GameAnalytics_INIT_Script::instance;

using sdk::analytics::AdAction;
using sdk::analytics::AdType;
using sdk::analytics::ProgressionStatus;

// `start` relies on this result: until it is set, `kept_` is false and the client is not started.
void GameAnalytics_INIT_Script::awake() { kept_ = registration::persistent_singleton(this); }

void GameAnalytics_INIT_Script::start() {
    if (!kept_) return;
    // Only the iPhone asks for tracking consent first; the answer then starts the client.
    if (world().device().platform() == engine::Platform::IPhone) {
        // Passes itself as the listener and leaves the client uninitialized until an answer
        // arrives.
        client().request_tracking_authorization(this);
        return;
    }
    client().initialize();
}

sdk::analytics::Analytics& GameAnalytics_INIT_Script::client() { return sdk::analytics::analytics(world()); }

// The action is Clicked for shows and failures too, so only the type and the two texts tell events
// apart.
void GameAnalytics_INIT_Script::ad_event(AdType type, std::string_view name, std::string_view placement) {
    client().add_ad_event(AdAction::Clicked, type, name, placement);
}

void GameAnalytics_INIT_Script::Show_Tracking(std::string_view name, std::string_view ID_String) {
    ad_event(AdType::Banner, name, ID_String);
}

// Sends exactly what a show sends; callers must pass different texts to separate the two.
void GameAnalytics_INIT_Script::Click_Tracking(std::string_view name, std::string_view ID_String) {
    Show_Tracking(name, ID_String);
}

void GameAnalytics_INIT_Script::Click_Tracking_RWD_ADS(std::string_view name, std::string_view ID_String) {
    ad_event(AdType::RewardedVideo, name, ID_String);
}

void GameAnalytics_INIT_Script::ADS_FAil_Count() { ad_event(AdType::Interstitial, "ADS_FAIL", "ADS_FAILCount"); }

void GameAnalytics_INIT_Script::ADS_FAil_Count(int val) {
    const char* text = nullptr;
    switch (val) {
        case 1: text = "ADS_FAILCount_INS_ADS"; break;
        case 2: text = "ADS_FAILCount_RWD_ADS"; break;
        case 3: text = "ADS_FAILCount_RWD_INS_ADS"; break;
        default: return;
    }
    // One text fills both fields: 2 sends "ADS_FAILCount_RWD_ADS" as name and as placement.
    ad_event(AdType::Banner, text, text);
}

// No padding: 7 gives "LEVEL_7" and 12 gives "LEVEL_12".
std::string GameAnalytics_INIT_Script::level_text(int val) { return "LEVEL_" + std::to_string(val); }

void GameAnalytics_INIT_Script::LEVEL_START_Count(int val) {
    client().add_progression_event(ProgressionStatus::Start, level_text(val));
}

void GameAnalytics_INIT_Script::LEVEL_Comp_Count(int val, int score) {
    client().add_progression_event(ProgressionStatus::Complete, level_text(val), score);
}

// Sends the completion with no score argument, unlike the overload above.
void GameAnalytics_INIT_Script::LEVEL_Comp_Count(int val) {
    client().add_progression_event(ProgressionStatus::Complete, level_text(val));
}

void GameAnalytics_INIT_Script::LEVEL_FAIL_Count(int val) {
    client().add_progression_event(ProgressionStatus::Fail, level_text(val));
}

// On iPhone these four callbacks are the only route to `initialize` in this class, so each must
// keep its call.
void GameAnalytics_INIT_Script::GameAnalyticsATTListenerNotDetermined() { client().initialize(); }
void GameAnalytics_INIT_Script::GameAnalyticsATTListenerRestricted() { client().initialize(); }
void GameAnalytics_INIT_Script::GameAnalyticsATTListenerDenied() { client().initialize(); }
void GameAnalytics_INIT_Script::GameAnalyticsATTListenerAuthorized() { client().initialize(); }

void track_ad_event(std::string_view name, std::string_view ID_String) {
    if (auto* a = GameAnalytics_INIT_Script::instance.get()) a->Show_Tracking(name, ID_String);
}
