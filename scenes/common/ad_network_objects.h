#pragma once
// The long-lived objects of the four ad networks beyond AdMob: AppLovin MAX, Audience Network,
// Zelvo Ads and ironSource, one object each. A later scene's copies remove themselves.
#include "engine/core/world.h"
#include "scenes/common/ad_network_settings.h"

namespace long_lived {

inline constexpr const char* kAppLovinObject = "ADS_APPLOVIN_MANAGER";
inline constexpr const char* kAudienceNetworkObject = "AD_FBADS_MANAGER";
inline constexpr const char* kZelvoObject = "AD_ZELVOADS_MANAGER";
inline constexpr const char* kIronSourceObject = "AD_IRONSOURCEADS_MANAGER";

void make_ad_network_objects(engine::World& world, const AdNetworkSettings& settings = {});

}  // namespace long_lived
