#pragma once
// Stand-in for the ironSource SDK: initialise with an app key, an interstitial the game loads,
// a rewarded video whose availability is the network's own (it loads by itself after
// initialisation and after each show), demand-only instances, a banner, and the app's pause
// state passed on. Callbacks are events the game subscribes to and never leaves.
#include <memory>
#include <string>

#include "sdk/sim/event.h"
#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk::ironsource {

inline constexpr const char* kNetwork = "ironSource";

struct IronSourceError {
    int code = 0;
    std::string description;
    int get_code() const { return code; }
    const std::string& get_description() const { return description; }
};

struct Placement {
    std::string placement_name = "DefaultRewardedVideo";
    std::string reward_name = "Virtual Item";
    int reward_amount = 1;
    const std::string& get_reward_name() const { return reward_name; }
};

enum class BannerSize { Banner };
enum class BannerPosition { Top = 1, Bottom = 2 };

class IronSource {
public:
    IronSource(engine::World& world, sim::SimNetwork& network);
    ~IronSource();

    // Interstitial
    Event<> on_interstitial_ad_ready;
    Event<IronSourceError> on_interstitial_ad_load_failed;
    Event<> on_interstitial_ad_opened;
    Event<> on_interstitial_ad_show_succeeded;
    Event<IronSourceError> on_interstitial_ad_show_failed;
    Event<> on_interstitial_ad_clicked;
    Event<> on_interstitial_ad_closed;
    // Rewarded video
    Event<bool> on_rewarded_video_availability_changed;
    Event<> on_rewarded_video_ad_opened;
    Event<Placement> on_rewarded_video_ad_rewarded;
    Event<IronSourceError> on_rewarded_video_ad_show_failed;
    Event<Placement> on_rewarded_video_ad_clicked;
    Event<> on_rewarded_video_ad_closed;
    // Banner
    Event<> on_banner_ad_loaded;
    Event<IronSourceError> on_banner_ad_load_failed;
    Event<> on_banner_ad_clicked;

    void validate_integration();
    void init(const std::string& app_key);
    bool initialized() const { return initialized_; }

    void load_interstitial();
    bool is_interstitial_ready() const;
    void show_interstitial();

    bool is_rewarded_video_available() const;
    void show_rewarded_video();

    // Demand-only: each instance id loads and shows on its own.
    void load_iso_demand_only_interstitial(const std::string& instance_id);
    bool is_iso_demand_only_interstitial_ready(const std::string& instance_id) const;
    void show_iso_demand_only_interstitial(const std::string& instance_id);
    void load_iso_demand_only_rewarded_video(const std::string& instance_id);
    bool is_iso_demand_only_rewarded_video_available(const std::string& instance_id) const;
    void show_iso_demand_only_rewarded_video(const std::string& instance_id);

    void load_banner(BannerSize size, BannerPosition position);
    void display_banner();
    void hide_banner();
    void destroy_banner();
    // On screen: loaded, displayed, not hidden.
    bool banner_visible() const;
    BannerPosition banner_position() const;

    void on_application_pause(bool paused) { paused_ = paused; }
    bool application_paused() const { return paused_; }
    const std::string& app_key() const { return app_key_; }
    bool integration_validated() const { return validated_; }

    struct State;  // the network's slots; only ironsource.cpp sees inside

private:
    std::unique_ptr<State> state_;
    std::string app_key_;
    bool initialized_ = false;
    bool validated_ = false;
    bool paused_ = false;
};

// The ironSource SDK of `world`.
IronSource& ironsource(engine::World& world);

}  // namespace sdk::ironsource
