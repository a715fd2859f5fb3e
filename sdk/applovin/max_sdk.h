#pragma once
// Stand-in for the AppLovin MAX SDK: a static-style SDK addressed by ad-unit id. Callbacks are
// events per format that the game adds its handlers to (and never removes); every callback
// hands over the ad-unit id, most also the ad's description, failures an error with a named code.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/sim/event.h"
#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk::max {

inline constexpr const char* kNetwork = "AppLovin";

enum class ErrorCode {
    Unspecified,
    NoFill,
    NetworkError,
    NetworkTimeout,
    NoNetwork,
    FullscreenAdAlreadyShowing,
    FullscreenAdNotReady,
    DontRetry
};
std::string_view error_code_name(ErrorCode c);  // "NoFill", "NetworkError", ...

struct ErrorInfo {
    ErrorCode code = ErrorCode::Unspecified;
    std::string message;
};

struct AdInfo {
    std::string ad_unit_identifier;
    std::string ad_format;  // "INTER", "REWARDED", "REWARDED_INTER", "BANNER", "MREC"
    std::string network_name = "AppLovin";
    double revenue = 0;  // in the currency of the account
};

struct Reward {
    std::string label = "coins";
    int amount = 1;
};

struct SdkConfiguration {
    bool is_successfully_initialized = true;
};

// The nine screen positions, numbered as the network numbers them.
enum class AdViewPosition {
    TopLeft = 0,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

// Full-screen formats: interstitial (the first five are raised for it), rewarded and rewarded
// interstitial (all of them).
struct FullScreenEvents {
    Event<std::string, AdInfo> on_ad_loaded;
    Event<std::string, ErrorInfo> on_ad_load_failed;
    Event<std::string, ErrorInfo, AdInfo> on_ad_display_failed;
    Event<std::string, AdInfo> on_ad_displayed;
    Event<std::string, AdInfo> on_ad_clicked;
    Event<std::string, AdInfo> on_ad_hidden;
    Event<std::string, Reward, AdInfo> on_ad_received_reward;  // rewarded formats only
    Event<std::string, AdInfo> on_ad_revenue_paid;
};

struct AdViewEvents {
    Event<std::string, AdInfo> on_ad_loaded;
    Event<std::string, ErrorInfo> on_ad_load_failed;
    Event<std::string, AdInfo> on_ad_clicked;
    Event<std::string, AdInfo> on_ad_revenue_paid;
};

class MaxSdk {
public:
    MaxSdk(engine::World& world, sim::SimNetwork& network);
    ~MaxSdk();

    Event<SdkConfiguration> on_sdk_initialized;
    FullScreenEvents interstitial;
    FullScreenEvents rewarded;
    FullScreenEvents rewarded_interstitial;
    AdViewEvents banner;
    AdViewEvents mrec;

    void set_sdk_key(std::string key) { sdk_key_ = std::move(key); }
    // Raises on_sdk_initialized on a later frame.
    void initialize_sdk();
    bool is_initialized() const { return initialized_; }

    void load_interstitial(const std::string& ad_unit_id);
    bool is_interstitial_ready(const std::string& ad_unit_id) const;
    void show_interstitial(const std::string& ad_unit_id);
    void load_rewarded_ad(const std::string& ad_unit_id);
    bool is_rewarded_ad_ready(const std::string& ad_unit_id) const;
    void show_rewarded_ad(const std::string& ad_unit_id);
    void load_rewarded_interstitial_ad(const std::string& ad_unit_id);
    bool is_rewarded_interstitial_ad_ready(const std::string& ad_unit_id) const;
    void show_rewarded_interstitial_ad(const std::string& ad_unit_id);

    // A banner and an MRec are loaded when created and stay hidden until shown.
    void create_banner(const std::string& ad_unit_id, AdViewPosition position);
    void set_banner_background_color(const std::string& ad_unit_id, Color c);
    void show_banner(const std::string& ad_unit_id);
    void hide_banner(const std::string& ad_unit_id);
    void create_mrec(const std::string& ad_unit_id, AdViewPosition position);
    void show_mrec(const std::string& ad_unit_id);
    void hide_mrec(const std::string& ad_unit_id);

    // What tests and the overlay look at.
    struct AdView {
        std::string unit;
        AdViewPosition position = AdViewPosition::TopLeft;
        Color background;
        bool loaded = false;
        bool shown = false;
    };
    const AdView* banner_view(const std::string& ad_unit_id) const;
    const AdView* mrec_view(const std::string& ad_unit_id) const;
    std::vector<const AdView*> banner_views() const;  // every banner made
    std::vector<const AdView*> mrec_views() const;
    // Every banner (or every medium rectangle) made, in the same order, without a list made
    // for it: the overlay asks every frame.
    void each_view(bool medium_rects, const std::function<void(const AdView&)>& f) const;
    const std::string& sdk_key() const { return sdk_key_; }

    struct State;  // the ad units and views; only max_sdk.cpp sees inside

private:
    std::unique_ptr<State> state_;
    std::string sdk_key_;
    bool initialized_ = false;
};

// The AppLovin MAX SDK of `world`.
MaxSdk& max_sdk(engine::World& world);

}  // namespace sdk::max
