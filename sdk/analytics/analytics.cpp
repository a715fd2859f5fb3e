/*
 * Turns reports of game progress and ads into OutboxEvent records and stores them. Both kinds of
 * event end in record(), which stamps the frame and whether initialize() has run, then appends to
 * the outbox; a failed append is logged and not reported to the caller. initialize() just sets a
 * flag and logs, so events are accepted before it too. The tracking request is a separate path:
 * its answer travels through the simulated network to the listener and does not affect which
 * events are kept.
 */
#include "sdk/analytics/analytics.h"

#include "engine/core/world.h"
#include "sdk/sim/listener.h"

namespace sdk::analytics {

std::string_view status_name(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Undefined: return "Undefined";
        case ProgressionStatus::Start: return "Start";
        case ProgressionStatus::Complete: return "Complete";
        case ProgressionStatus::Fail: return "Fail";
    }
    // Reached by a number outside the enum, such as a cast 9. Having no default case lets the
    // compiler warn when a new value is not handled.
    return "Undefined";
}

std::string_view action_name(AdAction a) {
    switch (a) {
        case AdAction::Undefined: return "Undefined";
        case AdAction::Clicked: return "Clicked";
        case AdAction::Show: return "Show";
        case AdAction::FailedShow: return "FailedShow";
        case AdAction::RewardReceived: return "RewardReceived";
        case AdAction::Request: return "Request";
        case AdAction::Loaded: return "Loaded";
    }
    return "Undefined";
}

std::string_view ad_type_name(AdType t) {
    switch (t) {
        case AdType::Undefined: return "Undefined";
        case AdType::Video: return "Video";
        case AdType::RewardedVideo: return "RewardedVideo";
        case AdType::Playable: return "Playable";
        case AdType::Interstitial: return "Interstitial";
        case AdType::OfferWall: return "OfferWall";
        case AdType::Banner: return "Banner";
    }
    return "Undefined";
}

Analytics::Analytics(engine::World& world, sim::SimNetwork& network) : world_(world), network_(network) {}
Analytics::~Analytics() = default;

// The former outbox is destroyed here and its events are not carried over, so set this before the
// first report.
void Analytics::set_outbox(std::unique_ptr<Outbox> outbox) { outbox_ = std::move(outbox); }

Outbox& Analytics::outbox() {
    if (!outbox_) outbox_ = Outbox::in_memory();
    return *outbox_;
}

void Analytics::initialize() {
    if (initialized_) return;
    initialized_ = true;
    world_.log().write("Analytics (simulated): initialised");
}

void Analytics::request_tracking_authorization(TrackingAuthorizationListener* listener) {
    sim::Listener<TrackingAuthorizationListener> held(listener);
    // The answer is copied at the time of the request, so a later set_tracking_answer() affects
    // later requests only. The listener is looked up again on delivery because it may be gone by
    // then.
    const TrackingAnswer answer = answer_;
    network_.post(kService, sim::Callback::Answer, [held, answer] {
        auto* l = held.get();
        if (!l) return;
        switch (answer) {
            case TrackingAnswer::NotDetermined: l->GameAnalyticsATTListenerNotDetermined(); break;
            case TrackingAnswer::Restricted: l->GameAnalyticsATTListenerRestricted(); break;
            case TrackingAnswer::Denied: l->GameAnalyticsATTListenerDenied(); break;
            case TrackingAnswer::Authorized: l->GameAnalyticsATTListenerAuthorized(); break;
        }
    });
}

void Analytics::record(OutboxEvent e) {
    e.frame = world_.frame_count();
    e.before_initialise = !initialized_;
    ++reported_;
    if (!outbox().append(std::move(e))) world_.log().write("Analytics (simulated): an event could not be stored");
}

void Analytics::add_progression_event(ProgressionStatus status, std::string_view progression) {
    OutboxEvent e;
    e.kind = EventKind::Progression;
    e.status = static_cast<int>(status);
    e.progression = std::string(progression);
    record(std::move(e));
}

void Analytics::add_progression_event(ProgressionStatus status, std::string_view progression, int score) {
    OutboxEvent e;
    e.kind = EventKind::Progression;
    e.status = static_cast<int>(status);
    e.progression = std::string(progression);
    // A score of 0 is a real score; the overload above leaves the field empty, which the outbox
    // stores as NULL.
    e.score = score;
    record(std::move(e));
}

void Analytics::add_ad_event(AdAction action, AdType type, std::string_view sdk_name, std::string_view placement) {
    OutboxEvent e;
    e.kind = EventKind::Ad;
    // Both kinds share this field: 2 is Complete in a progression event but Show in an ad event,
    // so readers must look at kind first.
    e.status = static_cast<int>(action);
    e.ad_type = static_cast<int>(type);
    e.sdk_name = std::string(sdk_name);
    e.placement = std::string(placement);
    record(std::move(e));
}

}  // namespace sdk::analytics
