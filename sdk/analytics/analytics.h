#pragma once
// Stand-in for the analytics service SDK: initialise, ask for tracking authorisation with a
// listener, progression events (status, one progression text, optional score) and ad events
// (action, ad type, sdk-name text, placement text). Every event goes to the outbox as it is
// reported, also before initialisation (marked so).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/analytics/outbox.h"
#include "sdk/sim/sim_network.h"

namespace engine {
class World;
}

namespace sdk::analytics {

inline constexpr const char* kService = "Analytics";

// Numbered as the service numbers them.
enum class ProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class AdAction {
    Undefined = 0,
    Clicked = 1,
    Show = 2,
    FailedShow = 3,
    RewardReceived = 4,
    Request = 5,
    Loaded = 6
};
enum class AdType {
    Undefined = 0,
    Video = 1,
    RewardedVideo = 2,
    Playable = 3,
    Interstitial = 4,
    OfferWall = 5,
    Banner = 6
};
std::string_view status_name(ProgressionStatus s);  // "Start", ...
std::string_view action_name(AdAction a);           // "Clicked", ...
std::string_view ad_type_name(AdType t);            // "Banner", ...

enum class TrackingAnswer { NotDetermined, Restricted, Denied, Authorized };

// The tracking-authorisation listener; the SDK calls exactly one of these, on a later frame.
class TrackingAuthorizationListener {
public:
    virtual ~TrackingAuthorizationListener() = default;
    virtual void GameAnalyticsATTListenerNotDetermined() = 0;
    virtual void GameAnalyticsATTListenerRestricted() = 0;
    virtual void GameAnalyticsATTListenerDenied() = 0;
    virtual void GameAnalyticsATTListenerAuthorized() = 0;
};

class Analytics {
public:
    Analytics(engine::World& world, sim::SimNetwork& network);
    ~Analytics();

    // The app points the client at the outbox in the data folder; until then events go to
    // one in memory.
    void set_outbox(std::unique_ptr<Outbox> outbox);
    Outbox& outbox();

    void initialize();
    bool is_initialized() const { return initialized_; }
    // The answer the simulated user gives (tests set it; a desktop has no prompt).
    void set_tracking_answer(TrackingAnswer a) { answer_ = a; }
    // A listener that is a behaviour is held weakly: gone, it hears nothing.
    void request_tracking_authorization(TrackingAuthorizationListener* listener);

    void add_progression_event(ProgressionStatus status, std::string_view progression);
    void add_progression_event(ProgressionStatus status, std::string_view progression, int score);
    void add_ad_event(AdAction action, AdType type, std::string_view sdk_name, std::string_view placement);

    // Events reported in this run, whether or not the outbox could keep them.
    long long events_reported() const { return reported_; }

private:
    void record(OutboxEvent e);
    engine::World& world_;
    sim::SimNetwork& network_;
    std::unique_ptr<Outbox> outbox_;
    TrackingAnswer answer_ = TrackingAnswer::Authorized;
    bool initialized_ = false;
    long long reported_ = 0;
};

// The analytics SDK of `world`.
Analytics& analytics(engine::World& world);

}  // namespace sdk::analytics
