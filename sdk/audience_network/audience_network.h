#pragma once
// Stand-in for the Audience Network SDK: the game creates one ad object per load (interstitial,
// rewarded video with reward data, banner view), registers it with a scene object, attaches
// handlers and loads it. An object registered with a scene object raises nothing once that
// object is gone; a disposed object raises nothing more.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "sdk/sim/sim_network.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace sdk::audience_network {

inline constexpr const char* kNetwork = "Audience Network";

// Banner heights, numbered as the network numbers them.
enum class AdSize { BannerHeight50 = 0, BannerHeight90 = 1, RectangleHeight250 = 2 };
enum class AdPosition { Custom = 0, Top = 1, Bottom = 2 };

struct RewardData {
    std::string user_id;
    std::string currency;
};

class AudienceNetwork;

// What the three kinds of ad object share.
class AdObject : public std::enable_shared_from_this<AdObject> {
public:
    virtual ~AdObject() = default;
    void register_for_ad_updates(engine::GameObject& owner);  // ties callbacks to the object's life
    void dispose() {
        disposed_ = true;
        ++disposals_;
    }
    bool disposed() const { return disposed_; }
    int disposals() const { return disposals_; }  // disposing twice counts twice
    bool is_valid() const { return loaded_ && !disposed_; }
    const std::string& placement_id() const { return placement_; }
    bool may_raise() const;  // not disposed, and its scene object (if registered) alive

protected:
    AdObject(AudienceNetwork& network, std::string placement) : network_(network), placement_(std::move(placement)) {}
    // Runs `fn` later if this object may still raise callbacks.
    void post(sim::Callback kind, std::function<void()> fn);
    void post_load(sim::Format format, std::function<void()> on_loaded,
                   std::function<void(const std::string&)> on_error);

    AudienceNetwork& network_;
    std::string placement_;
    engine::Ref<engine::GameObject> owner_;
    bool registered_ = false;
    bool loaded_ = false;
    bool shown_ = false;
    bool disposed_ = false;
    int disposals_ = 0;
};

class InterstitialAd : public AdObject {
public:
    InterstitialAd(AudienceNetwork& network, std::string placement) : AdObject(network, std::move(placement)) {}
    std::function<void()> interstitial_ad_did_load;
    std::function<void(const std::string&)> interstitial_ad_did_fail_with_error;
    std::function<void()> interstitial_ad_will_log_impression;
    std::function<void()> interstitial_ad_did_click;
    std::function<void()> interstitial_ad_did_close;

    void load_ad();
    // False when nothing is loaded (nothing is shown then).
    bool show();
};

class RewardedVideoAd : public AdObject {
public:
    RewardedVideoAd(AudienceNetwork& network, std::string placement, RewardData data)
        : AdObject(network, std::move(placement)), reward_data_(std::move(data)) {}
    std::function<void()> rewarded_video_ad_did_load;
    std::function<void(const std::string&)> rewarded_video_ad_did_fail_with_error;
    std::function<void()> rewarded_video_ad_will_log_impression;
    std::function<void()> rewarded_video_ad_did_click;
    std::function<void()> rewarded_video_ad_did_succeed;  // server-side validation passed
    std::function<void()> rewarded_video_ad_did_fail;     // server-side validation failed or no answer
    std::function<void()> rewarded_video_ad_did_close;
    std::function<void()> rewarded_video_ad_complete;  // watched to the end
    std::function<void()> rewarded_video_ad_activity_destroyed;

    void load_ad();
    bool show();
    const RewardData& reward_data() const { return reward_data_; }

private:
    RewardData reward_data_;
};

class AdView : public AdObject {
public:
    AdView(AudienceNetwork& network, std::string placement, AdSize size)
        : AdObject(network, std::move(placement)), size_(size) {}
    std::function<void()> ad_view_did_load;
    std::function<void(const std::string&)> ad_view_did_fail_with_error;
    std::function<void()> ad_view_will_log_impression;
    std::function<void()> ad_view_did_click;

    void load_ad();
    bool show(AdPosition position);
    bool visible() const { return loaded_ && on_screen_ && !disposed_; }
    AdPosition position() const { return position_; }
    AdSize size() const { return size_; }

private:
    AdSize size_;
    AdPosition position_ = AdPosition::Bottom;
    bool on_screen_ = false;
};

class AudienceNetwork {
public:
    AudienceNetwork(engine::World& world, sim::SimNetwork& network) : world_(world), network_(network) {}

    std::shared_ptr<InterstitialAd> create_interstitial(const std::string& placement_id);
    std::shared_ptr<RewardedVideoAd> create_rewarded_video(const std::string& placement_id, RewardData data);
    std::shared_ptr<AdView> create_ad_view(const std::string& placement_id, AdSize size);

    std::shared_ptr<AdView> ad_view() const { return view_.lock(); }  // the latest one made
    sim::SimNetwork& network() { return network_; }
    engine::World& world() { return world_; }

private:
    engine::World& world_;
    sim::SimNetwork& network_;
    std::weak_ptr<AdView> view_;
};

// The Audience Network SDK of `world`.
AudienceNetwork& audience_network(engine::World& world);

}  // namespace sdk::audience_network
