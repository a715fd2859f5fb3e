#pragma once
// The AdMob manager's and the facade's calls into the other networks' managers, each made only
// when that manager's `instance` is live; a missing manager ends the chain there.
namespace next_links {

void ironsource_banner();               // banner chain, after AdMob's banner failed
void applovin_rewarded_interstitial();  // interstitial chain, link 2
void applovin_rewarded();               // rewarded chain, link 2
void hide_fallback_banners();           // the facade's hide: ironSource's and Zelvo's banners

}  // namespace next_links
