#include "game/ads/next_links.h"

namespace next_links {

void ironsource_banner() {}
void applovin_rewarded_interstitial() {}
void applovin_rewarded() {}
void hide_fallback_banners() {}

}  // namespace next_links
