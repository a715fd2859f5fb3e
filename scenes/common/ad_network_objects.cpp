/*
 * Makes four parentless objects, adds one ad network's manager to each and copies that network's
 * settings into the manager's fields. Every field is assigned before end_build, so the set is
 * filled in by the time the build closes. Earlier copies are not looked for here: a second call
 * makes four more objects.
 */
#include "scenes/common/ad_network_objects.h"

#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/ads/audience_network/ad_fbads_manager.h"
#include "game/ads/ironsource/ad_ironsourceads_manager.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"

namespace long_lived {

void make_ad_network_objects(engine::World& w, const AdNetworkSettings& s) {
    // make_long_lived calls this inside a scene build, so this pair has to nest in the outer one.
    w.begin_build();

    auto* max = w.create(kAppLovinObject)->add_component<ADS_AppLovin_Manager>();
    max->MaxSdkKey = s.max_sdk_key;
    max->RewardedInterstitialAdUnitId = s.max_rewarded_interstitial;
    max->RewardedAdUnitId = s.max_rewarded;
    max->InterstitialAdUnitId_Last_Extra = s.max_interstitial_extra;
    max->BannerAdUnitId = s.max_banner;
    max->MRecAdUnitId = s.max_mrec;

    auto* fb = w.create(kAudienceNetworkObject)->add_component<AD_FBAds_Manager>();
    fb->Bannerid = s.fb_banner;
    fb->Interstitialid = s.fb_interstitial;
    fb->Rewardvideoid = s.fb_rewarded;

    auto* zelvo = w.create(kZelvoObject)->add_component<AD_ZelvoAds_Manager>();
    zelvo->ZelvoAds_gameId = s.zelvo_game_id;
    zelvo->_testMode = s.zelvo_test_mode;
    zelvo->bannerPosition = s.zelvo_banner_position;

    auto* is = w.create(kIronSourceObject)->add_component<AD_IronSourceAds_Manager>();
    is->appKey = s.ironsource_app_key;

    w.end_build();
}

}  // namespace long_lived
