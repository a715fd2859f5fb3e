#pragma once
// The long-lived ad and analytics objects: the facade with its notices and banner strip, the
// AdMob manager and the analytics reporter. A later scene's copies remove themselves.
#include "engine/core/world.h"
#include "scenes/common/ad_settings.h"

class AIO_Ads_Manager;

namespace long_lived {

inline constexpr const char* kAdsObject = "AIO_ADS_MANAGER";
inline constexpr const char* kAdmobObject = "AD_GOOGLEADS_MANAGER";
inline constexpr const char* kAnalyticsObject = "GAMEANALYTICS";
inline constexpr const char* kAdsComingDialog = "ADS_Loading_Dialog";
inline constexpr const char* kPleaseWaitDialog = "Pls_Wait_Dialog";
inline constexpr const char* kBannerCanvas = "Banner_Canvas_Obj";

void make_ads_objects(engine::World& world, const AdSettings& settings = {}, const AdNoticeLook& look = {});

}  // namespace long_lived
