#pragma once
// Where the level controller meets the ad facade, the AppLovin MAX manager and the analytics
// reporter. Those classes come with the ads issue; until then none has an `instance` to find,
// so each call here is skipped exactly as for an absent one and reports that nobody took it.
// When a class lands, its functions here call it through its `instance` (and only then).
#include <string_view>

namespace level_hooks {

// AIO_Ads_Manager.
inline bool ad_facade_live() { return false; }
inline void AIO_Show_Banner() {}
inline void AIO_Show_INS() {}
inline void AIO_Show_RWD() {}
inline void BT_ADS_CLIK() {}

// ADS_AppLovin_Manager.
inline void AppLovin_Banner_Hide() {}

// GameAnalytics_INIT_Script.
inline void LEVEL_START_Count(int /*level*/) {}
inline void LEVEL_FAIL_Count(int /*level*/) {}
inline void LEVEL_Comp_Count(int /*level*/, int /*rivals_cut*/) {}
inline void Show_Tracking(std::string_view /*first*/, std::string_view /*second*/) {}

}  // namespace level_hooks
