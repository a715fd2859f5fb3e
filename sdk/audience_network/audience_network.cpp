/*
 * Carries an ad object from load through show to the game's handlers. A load goes to the simulated
 * network through post_load, which marks the ad loaded on a fill; show() then wraps the handlers
 * and passes them on with the placement. The network's callbacks point at the ad only weakly, so
 * the game must keep its shared_ptr for as long as it wants to hear from it. An interstitial or
 * rewarded video shows once per object, while a banner view is just switched on and moved.
 */
#include "sdk/audience_network/audience_network.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace sdk::audience_network {

// registered_ tells an ad that never had a scene object, whose empty owner_ puts no limit on it,
// from one whose object has died.
void AdObject::register_for_ad_updates(engine::GameObject& owner) {
    owner_ = engine::Ref<engine::GameObject>(&owner);
    registered_ = true;
}

bool AdObject::may_raise() const { return !disposed_ && (!registered_ || owner_.alive()); }

void AdObject::post(sim::Callback kind, std::function<void()> fn) {
    // weak_from_this() is empty for an object no shared_ptr owns, and then fn would never run; ads
    // have to be made as the create_ methods make them.
    std::weak_ptr<AdObject> self = weak_from_this();
    network_.network().post(kNetwork, kind, [self, fn = std::move(fn)] {
        auto ad = self.lock();
        if (ad && ad->may_raise()) fn();
    });
}

void AdObject::post_load(sim::Format format, std::function<void()> on_loaded,
                         std::function<void(const std::string&)> on_error) {
    std::weak_ptr<AdObject> self = weak_from_this();
    network_.network().load(
        kNetwork, format, placement_,
        [self, on_loaded = std::move(on_loaded), on_error = std::move(on_error)](const sim::LoadResult& r) {
            auto ad = self.lock();
            if (!ad || !ad->may_raise()) return;
            if (r.filled) {
                // Set before on_loaded, so a handler that calls show() at once gets past
                // is_valid(). An answer for an ad disposed or orphaned in the meantime doesn't
                // reach this line.
                ad->loaded_ = true;
                on_loaded();
            } else {
                on_error(r.message);
            }
        });
}

namespace {
// Handlers are read when raised, so ones attached after load_ad() still hear the answer; a
// raise reaches nothing once the object is gone, disposed or its scene object destroyed.
template <class Ad>
std::function<void()> raiser(const std::shared_ptr<Ad>& ad, std::function<void()> Ad::*member) {
    std::weak_ptr<Ad> self = ad;
    return [self, member] {
        auto a = self.lock();
        if (a && a->may_raise() && a.get()->*member) (a.get()->*member)();
    };
}
// No may_raise() test here, since post_load makes it just before calling on_error.
template <class Ad>
std::function<void(const std::string&)> error_raiser(const std::shared_ptr<Ad>& ad,
                                                     std::function<void(const std::string&)> Ad::*member) {
    std::weak_ptr<Ad> self = ad;
    return [self, member](const std::string& e) {
        auto a = self.lock();
        if (a && a.get()->*member) (a.get()->*member)(e);
    };
}
}  // namespace

void InterstitialAd::load_ad() {
    auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    post_load(sim::Format::Interstitial, raiser(self, &InterstitialAd::interstitial_ad_did_load),
              error_raiser(self, &InterstitialAd::interstitial_ad_did_fail_with_error));
}

bool InterstitialAd::show() {
    if (!is_valid() || shown_) return false;
    auto self = std::static_pointer_cast<InterstitialAd>(shared_from_this());
    sim::ShowHandlers h;
    h.impression = raiser(self, &InterstitialAd::interstitial_ad_will_log_impression);
    h.clicked = raiser(self, &InterstitialAd::interstitial_ad_did_click);
    h.closed = raiser(self, &InterstitialAd::interstitial_ad_did_close);
    if (!network_.network().show(kNetwork, sim::Format::Interstitial, placement_, std::move(h))) return false;
    // Set only once the network takes the ad: after a refusal the ad is still loaded and show()
    // may be tried again.
    shown_ = true;
    return true;
}

void RewardedVideoAd::load_ad() {
    auto self = std::static_pointer_cast<RewardedVideoAd>(shared_from_this());
    post_load(sim::Format::Rewarded, raiser(self, &RewardedVideoAd::rewarded_video_ad_did_load),
              error_raiser(self, &RewardedVideoAd::rewarded_video_ad_did_fail_with_error));
}

bool RewardedVideoAd::show() {
    if (!is_valid() || shown_) return false;
    auto self = std::static_pointer_cast<RewardedVideoAd>(shared_from_this());
    sim::ShowHandlers h;
    h.impression = raiser(self, &RewardedVideoAd::rewarded_video_ad_will_log_impression);
    h.clicked = raiser(self, &RewardedVideoAd::rewarded_video_ad_did_click);
    // Watched to the end: the completion, then the server's check of the reward data.
    auto complete = raiser(self, &RewardedVideoAd::rewarded_video_ad_complete);
    // The outcome is fixed at show time by the user id alone: with one the check passes, without
    // one it fails. The currency plays no part.
    auto validated = raiser(self, reward_data_.user_id.empty() ? &RewardedVideoAd::rewarded_video_ad_did_fail
                                                               : &RewardedVideoAd::rewarded_video_ad_did_succeed);
    // Each raiser checks the ad anew, so if the completion handler disposes it, the validation
    // handler stays silent.
    h.reward = [complete, validated] {
        complete();
        validated();
    };
    // A viewer who leaves early kills the ad's activity before it could close.
    auto destroyed = raiser(self, &RewardedVideoAd::rewarded_video_ad_activity_destroyed);
    h.completed = [destroyed](sim::ShowEnd how) {
        if (how == sim::ShowEnd::ClosedEarly) destroyed();
    };
    h.closed = raiser(self, &RewardedVideoAd::rewarded_video_ad_did_close);
    if (!network_.network().show(kNetwork, sim::Format::Rewarded, placement_, std::move(h))) return false;
    shown_ = true;
    return true;
}

void AdView::load_ad() {
    auto self = std::static_pointer_cast<AdView>(shared_from_this());
    post_load(sim::Format::Banner, raiser(self, &AdView::ad_view_did_load),
              error_raiser(self, &AdView::ad_view_did_fail_with_error));
}

bool AdView::show(AdPosition position) {
    // No shown_ test as in the other ads: a second call may move the banner. Going from Top to
    // Bottom changes position_, but on_screen_ is already true, so no second impression is posted.
    if (!is_valid()) return false;
    position_ = position;
    const bool was = on_screen_;
    on_screen_ = true;
    if (!was) {
        auto self = std::static_pointer_cast<AdView>(shared_from_this());
        post(sim::Callback::Impression, raiser(self, &AdView::ad_view_will_log_impression));
    }
    return true;
}

std::shared_ptr<InterstitialAd> AudienceNetwork::create_interstitial(const std::string& placement_id) {
    return std::make_shared<InterstitialAd>(*this, placement_id);
}

std::shared_ptr<RewardedVideoAd> AudienceNetwork::create_rewarded_video(const std::string& placement_id,
                                                                        RewardData data) {
    return std::make_shared<RewardedVideoAd>(*this, placement_id, std::move(data));
}

std::shared_ptr<AdView> AudienceNetwork::create_ad_view(const std::string& placement_id, AdSize size) {
    auto view = std::make_shared<AdView>(*this, placement_id, size);
    // Held weakly, so this doesn't keep the view alive. A newer view replaces the older one in
    // ad_view(), though the older can still raise callbacks.
    view_ = view;
    return view;
}

}  // namespace sdk::audience_network
