#include "game/ads/next_links.h"

#include "game/ads/applovin/ads_applovin_manager.h"
#include "game/ads/ironsource/ad_ironsourceads_manager.h"
#include "game/ads/zelvo/ad_zelvoads_manager.h"

namespace next_links {

void ironsource_banner() {
    if (auto* is = AD_IronSourceAds_Manager::instance.get()) is->Show_Banner_ADS();
}

void applovin_rewarded_interstitial() {
    if (auto* m = ADS_AppLovin_Manager::instance.get()) m->Applovin_ShowRewardedInterstitialAd();
}

void applovin_rewarded() {
    if (auto* m = ADS_AppLovin_Manager::instance.get()) m->Applovin_ShowRewardedAd();
}

// ironSource's own hide; Zelvo's banner is asked off screen, not destroyed (the same request
// the Zelvo manager's own hide makes).
void hide_fallback_banners() {
    if (auto* is = AD_IronSourceAds_Manager::instance.get()) is->HideBanner_ADS();
    if (auto* z = AD_ZelvoAds_Manager::instance.get()) z->ZelvoADS_HideBanner();
}

}  // namespace next_links
