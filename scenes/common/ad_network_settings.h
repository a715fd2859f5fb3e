#pragma once
// The settings of the AppLovin MAX, Audience Network, Zelvo Ads and ironSource managers. These
// are test accounts' values; a release puts the publisher's own here. None of them is ever
// written to the log.
#include <string>

#include "sdk/zelvo/zelvo_ads.h"

namespace long_lived {

struct AdNetworkSettings {
    // AppLovin MAX: the SDK key and five ad units.
    std::string max_sdk_key = "kitefight-test-max-sdk-key";
    std::string max_rewarded_interstitial = "kf-max-rewarded-inter";
    std::string max_rewarded = "kf-max-rewarded";
    std::string max_interstitial_extra = "kf-max-inter-extra";
    std::string max_banner = "kf-max-banner";
    std::string max_mrec = "kf-max-mrec";

    // Audience Network placements.
    std::string fb_banner = "kf-fan-banner";
    std::string fb_interstitial = "kf-fan-interstitial";
    std::string fb_rewarded = "kf-fan-rewarded";

    // Zelvo Ads: game id, test mode and the banner's place; the placements keep their defaults.
    std::string zelvo_game_id = "kitefight-test-game";
    bool zelvo_test_mode = true;
    sdk::zelvo::BannerPosition zelvo_banner_position = sdk::zelvo::BannerPosition::BottomCenter;

    // ironSource app key.
    std::string ironsource_app_key = "kitefight-test-app-key";
};

}  // namespace long_lived
