#pragma once
// Stand-in for the AdMob SDK: initialise, request configuration, ad requests with keywords,
// a banner view, and the interstitial, rewarded, app-open and rewarded-interstitial formats.
// Each load hands back one ad object (or an error); the game holds the latest and registers its
// handlers on it. Handlers belong to their object: a dropped or destroyed object raises nothing.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk::admob {

inline constexpr const char* kNetwork = "AdMob";

struct AdRequest {
    std::vector<std::string> keywords;
};

enum class TagForChildDirectedTreatment { Unspecified, True, False };

struct RequestConfiguration {
    std::vector<std::string> test_device_ids;
    TagForChildDirectedTreatment tag_for_child_directed_treatment = TagForChildDirectedTreatment::Unspecified;
};

struct AdError {
    int code = 0;
    std::string message;
    const std::string& get_message() const { return message; }
};

struct AdValue {
    std::string currency_code = "USD";
    std::int64_t value = 0;  // micros of the currency
};

struct Reward {
    std::string type = "coins";
    double amount = 1.0;
};

enum class AdSize { Banner, MediumRectangle };
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
enum class ScreenOrientation { Portrait, Landscape };

class MobileAds;

// What every full-screen format shares: its events and whether it can still be shown.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    std::function<void()> on_ad_full_screen_content_opened;
    std::function<void()> on_ad_full_screen_content_closed;
    std::function<void(const AdError&)> on_ad_full_screen_content_failed;
    std::function<void()> on_ad_impression_recorded;
    std::function<void()> on_ad_clicked;
    std::function<void(const AdValue&)> on_ad_paid;

    // Loaded, not shown yet, not destroyed.
    bool can_show_ad() const { return !shown_ && !destroyed_; }
    // A destroyed ad shows nothing and raises nothing more.
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    const std::string& ad_unit_id() const { return unit_; }
    std::string response_info() const;  // the network's description of the served ad

protected:
    FullScreenAd(MobileAds& owner, sim::Format format, std::string unit)
        : owner_(owner), format_(format), unit_(std::move(unit)) {}
    void show_with(std::function<void(const Reward&)> on_earned);

private:
    MobileAds& owner_;
    sim::Format format_;
    std::string unit_;
    bool shown_ = false;
    bool destroyed_ = false;
};

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(MobileAds& owner, std::string unit)
        : FullScreenAd(owner, sim::Format::Interstitial, std::move(unit)) {}
    void show() { show_with({}); }
};

class AppOpenAd : public FullScreenAd {
public:
    AppOpenAd(MobileAds& owner, std::string unit) : FullScreenAd(owner, sim::Format::AppOpen, std::move(unit)) {}
    void show() { show_with({}); }
};

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(MobileAds& owner, std::string unit) : FullScreenAd(owner, sim::Format::Rewarded, std::move(unit)) {}
    // `on_user_earned_reward` runs when the viewer has watched to the end.
    void show(std::function<void(const Reward&)> on_user_earned_reward) { show_with(std::move(on_user_earned_reward)); }
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    RewardedInterstitialAd(MobileAds& owner, std::string unit)
        : FullScreenAd(owner, sim::Format::RewardedInterstitial, std::move(unit)) {}
    void show(std::function<void(const Reward&)> on_user_earned_reward) { show_with(std::move(on_user_earned_reward)); }
};

// A banner: loads, then comes up on screen by itself at its position; show and hide toggle it.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(MobileAds& owner, std::string unit, AdSize size, AdPosition position)
        : owner_(owner), unit_(std::move(unit)), size_(size), position_(position) {}
    std::function<void()> on_banner_ad_loaded;
    std::function<void(const AdError&)> on_banner_ad_load_failed;
    std::function<void()> on_ad_impression_recorded;
    std::function<void()> on_ad_clicked;
    std::function<void()> on_ad_full_screen_content_opened;
    std::function<void()> on_ad_full_screen_content_closed;
    std::function<void(const AdValue&)> on_ad_paid;

    void load_ad(const AdRequest& request);
    void show() { hidden_ = false; }
    void hide() { hidden_ = true; }
    void destroy() { destroyed_ = true; }
    bool destroyed() const { return destroyed_; }
    bool loaded() const { return loaded_; }
    // On screen: loaded, not hidden, not destroyed.
    bool visible() const { return loaded_ && !hidden_ && !destroyed_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }
    const std::string& ad_unit_id() const { return unit_; }

private:
    MobileAds& owner_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// Load completions hand back the ad or an error; with the empty-answer fault, neither.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, std::optional<AdError> error)>;

class MobileAds {
public:
    explicit MobileAds(engine::World& world, sim::SimNetwork& network) : world_(world), network_(network) {}

    void set_ios_app_pause_on_background(bool pause) { ios_pause_ = pause; }
    void set_request_configuration(const RequestConfiguration& c) { request_configuration_ = c; }
    const RequestConfiguration& request_configuration() const { return request_configuration_; }
    // `on_complete` runs on a later frame; loads do not wait for it.
    void initialize(std::function<void()> on_complete);
    bool initialized() const { return initialized_; }

    std::shared_ptr<BannerView> create_banner_view(const std::string& ad_unit_id, AdSize size, AdPosition position);
    void load_interstitial(const std::string& ad_unit_id, const AdRequest& request, LoadCallback<InterstitialAd> done);
    void load_rewarded(const std::string& ad_unit_id, const AdRequest& request, LoadCallback<RewardedAd> done);
    void load_app_open(const std::string& ad_unit_id, ScreenOrientation orientation, const AdRequest& request,
                       LoadCallback<AppOpenAd> done);
    void load_rewarded_interstitial(const std::string& ad_unit_id, const AdRequest& request,
                                    LoadCallback<RewardedInterstitialAd> done);

    // What tests and the overlay look at.
    const AdRequest& last_request() const { return last_request_; }
    std::shared_ptr<BannerView> banner() const { return banner_.lock(); }  // the latest one made

    sim::SimNetwork& network() { return network_; }

    // Tests: the next load answers with neither ad nor error (a fault seen on real networks).
    void answer_next_load_empty() { empty_answers_ += 1; }

private:
    friend class FullScreenAd;
    friend class BannerView;
    template <class Ad>
    void load_format(sim::Format f, const std::string& unit, const AdRequest& r, LoadCallback<Ad> done);

    engine::World& world_;
    sim::SimNetwork& network_;
    RequestConfiguration request_configuration_;
    AdRequest last_request_;
    std::weak_ptr<BannerView> banner_;
    bool ios_pause_ = false;
    bool initialized_ = false;
    int empty_answers_ = 0;
};

// The AdMob SDK of `world`.
MobileAds& mobile_ads(engine::World& world);

}  // namespace sdk::admob
