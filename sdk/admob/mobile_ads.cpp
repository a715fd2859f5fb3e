/*
 * Turns AdMob-style calls into loads, shows and posted callbacks on the simulated network. A
 * full-screen load goes through load_format, which hands the caller a new ad object, an error or
 * neither; showing that object then routes the network's events to the handlers set on it. A
 * banner is made first and loads itself, coming up without a show call. Callbacks hold ads and
 * banners weakly, so the caller must keep the shared pointer for events to arrive.
 */
#include "sdk/admob/mobile_ads.h"

#include "engine/core/world.h"

namespace sdk::admob {

namespace {
AdError error_of(const sim::LoadResult& r) { return AdError{r.error_code, r.message}; }
}  // namespace

std::string FullScreenAd::response_info() const {
    // No ad-unit id: the game logs this text, and its settings are never logged.
    return "{ \"network\": \"AdMob (simulated)\", \"format\": \"" + std::string(sim::format_label(format_)) + "\" }";
}

// Every handler is read when it is raised, not when the show starts, and only while the ad
// object is still held and not destroyed.
void FullScreenAd::show_with(std::function<void(const Reward&)> on_earned) {
    auto& net = owner_.network_;
    if (!can_show_ad()) {
        // A weak pointer keeps the posted callback from extending the ad's life: if the caller
        // drops the ad first, lock() gives null and nothing is raised.
        std::weak_ptr<FullScreenAd> self = weak_from_this();
        const bool destroyed = destroyed_;
        net.post(kNetwork, sim::Callback::ShowFailed, [self, destroyed] {
            auto ad = self.lock();
            if (!ad || ad->destroyed_ || !ad->on_ad_full_screen_content_failed) return;
            ad->on_ad_full_screen_content_failed(
                AdError{destroyed ? 3 : 1, destroyed ? "The ad was destroyed." : "The ad has already been shown."});
        });
        return;
    }
    // Set before the network is asked, so a second show of the same ad takes the failure path
    // above with code 1. A show refused below leaves it set too.
    shown_ = true;
    std::weak_ptr<FullScreenAd> self = weak_from_this();
    // Takes a pointer to a handler member and returns a callback that looks the member up on the
    // ad when the event comes. A handler assigned or replaced after the show began is therefore
    // the one that runs, and an empty one is skipped.
    auto raise = [self](std::function<void()> FullScreenAd::*member) {
        return [self, member] {
            auto ad = self.lock();
            if (ad && !ad->destroyed_ && (*ad).*member) ((*ad).*member)();
        };
    };
    sim::ShowHandlers h;
    h.opened = raise(&FullScreenAd::on_ad_full_screen_content_opened);
    h.impression = raise(&FullScreenAd::on_ad_impression_recorded);
    h.clicked = raise(&FullScreenAd::on_ad_clicked);
    h.closed = raise(&FullScreenAd::on_ad_full_screen_content_closed);
    h.paid = [self](std::int64_t micros) {
        auto ad = self.lock();
        if (ad && !ad->destroyed_ && ad->on_ad_paid) ad->on_ad_paid(AdValue{"USD", micros});
    };
    // Interstitial and app-open ads pass an empty function, which leaves h.reward unset. Unlike
    // the other handlers, the reward callback is copied at this point, so it is fixed for this
    // show; it receives the default Reward of 1 coins.
    if (on_earned)
        h.reward = [self, on_earned] {
            auto ad = self.lock();
            if (ad && !ad->destroyed_) on_earned(Reward{});
        };
    // A refusal is posted like the other events instead of being raised inside this call, and
    // carries code 2 to tell it from an ad that was already shown.
    if (!net.show(kNetwork, format_, unit_, std::move(h))) {
        net.post(kNetwork, sim::Callback::ShowFailed, [self] {
            auto ad = self.lock();
            if (ad && !ad->destroyed_ && ad->on_ad_full_screen_content_failed)
                ad->on_ad_full_screen_content_failed(AdError{2, "Another full-screen ad is already showing."});
        });
    }
}

void BannerView::load_ad(const AdRequest& request) {
    owner_.last_request_ = request;
    std::weak_ptr<BannerView> self = weak_from_this();
    // The answer may come after the view is dropped or destroyed, so the callback takes the
    // network by reference from the owner and reaches the view only through the weak pointer. The
    // network must outlive the pending load.
    owner_.network_.load(kNetwork, size_ == AdSize::MediumRectangle ? sim::Format::MRec : sim::Format::Banner, unit_,
                         [self, &net = owner_.network_](const sim::LoadResult& r) {
                             auto view = self.lock();
                             if (!view || view->destroyed_) return;
                             if (!r.filled) {
                                 if (view->on_banner_ad_load_failed) view->on_banner_ad_load_failed(error_of(r));
                                 return;
                             }
                             // Set before the handler runs, so visible() already holds inside
                             // on_banner_ad_loaded unless the banner was hidden. A failed load
                             // does not clear it, so a banner loaded earlier stays up.
                             view->loaded_ = true;
                             if (view->on_banner_ad_loaded) view->on_banner_ad_loaded();
                             // On screen from here: the impression and its revenue follow.
                             net.post(kNetwork, sim::Callback::Impression, [self] {
                                 auto v = self.lock();
                                 if (v && v->visible() && v->on_ad_impression_recorded) v->on_ad_impression_recorded();
                             });
                             net.post(kNetwork, sim::Callback::RevenuePaid, [self] {
                                 auto v = self.lock();
                                 // The value is in micros, so 400 is 0.0004 USD.
                                 if (v && v->visible() && v->on_ad_paid) v->on_ad_paid(AdValue{"USD", 400});
                             });
                         });
}

void MobileAds::initialize(std::function<void()> on_complete) {
    network_.post(kNetwork, sim::Callback::Initialized, [this, on_complete = std::move(on_complete)] {
        // Set before the callback, so code run from on_complete sees initialized() as true. The
        // lambda holds a plain this, so the object must outlive the posted event.
        initialized_ = true;
        if (on_complete) on_complete();
    });
}

std::shared_ptr<BannerView> MobileAds::create_banner_view(const std::string& ad_unit_id, AdSize size,
                                                          AdPosition position) {
    // Has to be owned by a shared pointer, since load_ad relies on weak_from_this. The caller is
    // the owner; banner_ only observes, so banner() gives null once the view is dropped. Making
    // another view does not destroy the previous one.
    auto view = std::make_shared<BannerView>(*this, ad_unit_id, size, position);
    banner_ = view;
    return view;
}

// Shared path of the four full-screen loads below; Ad selects the object built when the request is
// filled, and f must name the same format.
template <class Ad>
void MobileAds::load_format(sim::Format f, const std::string& unit, const AdRequest& r, LoadCallback<Ad> done) {
    last_request_ = r;
    // The empty answer is claimed when the load is requested, not when it completes, so it belongs
    // to this request whatever order answers come in. After two calls to answer_next_load_empty,
    // the next two full-screen loads get neither ad nor error and the third is normal. Banner
    // loads do not use up the count.
    const bool empty = empty_answers_ > 0;
    if (empty) --empty_answers_;
    network_.load(kNetwork, f, unit, [this, unit, empty, done = std::move(done)](const sim::LoadResult& res) {
        if (!done) return;
        if (empty) {
            done(nullptr, std::nullopt);
        } else if (res.filled) {
            done(std::make_shared<Ad>(*this, unit), std::nullopt);
        } else {
            done(nullptr, error_of(res));
        }
    });
}

void MobileAds::load_interstitial(const std::string& ad_unit_id, const AdRequest& request,
                                  LoadCallback<InterstitialAd> done) {
    load_format<InterstitialAd>(sim::Format::Interstitial, ad_unit_id, request, std::move(done));
}

void MobileAds::load_rewarded(const std::string& ad_unit_id, const AdRequest& request, LoadCallback<RewardedAd> done) {
    load_format<RewardedAd>(sim::Format::Rewarded, ad_unit_id, request, std::move(done));
}

// The orientation is accepted but has no effect on the load.
void MobileAds::load_app_open(const std::string& ad_unit_id, ScreenOrientation /*orientation*/,
                              const AdRequest& request, LoadCallback<AppOpenAd> done) {
    load_format<AppOpenAd>(sim::Format::AppOpen, ad_unit_id, request, std::move(done));
}

void MobileAds::load_rewarded_interstitial(const std::string& ad_unit_id, const AdRequest& request,
                                           LoadCallback<RewardedInterstitialAd> done) {
    load_format<RewardedInterstitialAd>(sim::Format::RewardedInterstitial, ad_unit_id, request, std::move(done));
}

}  // namespace sdk::admob
