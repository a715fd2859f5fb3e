#pragma once
// The settings of the ad facade, the AdMob manager and the analytics reporter, and the look of
// the facade's notices. Ad-unit ids are the networks' public test units; a release puts the
// publisher's own here. None of them is ever written to the log.
#include <string>
#include <vector>

#include "engine/math/math.h"
#include "game/ads/admob/ad_googleads_manager.h"

namespace long_lived {

struct AdSettings {
    // AdMob ad units.
    std::string admob_banner = AD_GoogleAds_Manager::kTestBanner;
    std::string admob_interstitial = AD_GoogleAds_Manager::kTestInterstitial;
    std::string admob_rewarded = AD_GoogleAds_Manager::kTestRewarded;
    std::string admob_app_open = AD_GoogleAds_Manager::kTestAppOpen;
    std::string admob_rewarded_interstitial = AD_GoogleAds_Manager::kTestRewardedInterstitial;
    // The emulator marker first, then one physical test device (32 hexadecimal digits).
    std::vector<std::string> admob_test_devices{"EMULATOR", "2077EF9A63D2B398840261C8221A0C9B"};

    // The studio's own page, opened by a promotion click.
    std::string promotion_url = "https://kitegame.example/more-games";
};

struct AdNoticeLook {
    int sort_order = 900;  // over every scene's canvases, under the save notice
    engine::Color shade{0.02f, 0.01f, 0.06f, 0.55f};
    // Opaque: the screen underneath must not show through the words.
    engine::Color panel{0.16f, 0.07f, 0.24f, 1.0f};
    engine::Color frame{0.78f, 0.55f, 0.12f, 1.0f};  // the gold rim of the game's dialogs
    float frame_width = 6;
    engine::Color title_colour{1.0f, 0.86f, 0.32f, 1};
    engine::Color line_colour{1, 1, 1, 1};
    engine::Vec2 panel_size{620, 220};
    int title_size = 46;
    int line_size = 26;
    const char* ads_coming_title = "Ad coming up";
    const char* ads_coming_line = "A short ad starts in a moment.";
    const char* please_wait_title = "Please wait";
    const char* please_wait_line = "Getting your video ready...";
    // The strip behind a banner at the bottom of the screen.
    engine::Vec2 banner_strip_size{1280, 64};
    engine::Color banner_strip{0.05f, 0.03f, 0.10f, 0.75f};
};

}  // namespace long_lived
