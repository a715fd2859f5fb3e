/*
 * Offers ads by ad-unit id on top of the simulated network and reports results through events.
 * Full-screen formats share load_unit(), unit_ready() and show_unit(), which move a unit from
 * loading to loaded and back to empty once shown. Banners and MRecs share create_view() and
 * show_view(), and stay in their maps to be shown and hidden repeatedly. The network callbacks
 * hold references to the state and to the event members, so the MaxSdk has to outlive the
 * callbacks it has queued.
 */
#include "sdk/applovin/max_sdk.h"

#include <map>

#include "engine/core/world.h"

namespace sdk::max {

std::string_view error_code_name(ErrorCode c) {
    switch (c) {
        case ErrorCode::Unspecified: return "Unspecified";
        case ErrorCode::NoFill: return "NoFill";
        case ErrorCode::NetworkError: return "NetworkError";
        case ErrorCode::NetworkTimeout: return "NetworkTimeout";
        case ErrorCode::NoNetwork: return "NoNetwork";
        case ErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case ErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case ErrorCode::DontRetry: return "DontRetry";
    }
    return "Unspecified";
}

namespace {
// Both flags are false before the first load and again after a failed load or a show. They are not
// true together, because load_unit() refuses a unit that is loading or loaded.
struct Unit {
    bool loading = false;
    bool loaded = false;
};
const char* format_code(sim::Format f) {
    switch (f) {
        case sim::Format::Interstitial: return "INTER";
        case sim::Format::Rewarded: return "REWARDED";
        case sim::Format::RewardedInterstitial: return "REWARDED_INTER";
        case sim::Format::Banner: return "BANNER";
        case sim::Format::MRec: return "MREC";
        case sim::Format::AppOpen: return "APPOPEN";
    }
    return "";
}
}  // namespace

struct MaxSdk::State {
    engine::World& world;
    sim::SimNetwork& network;
    // The format is part of the key, so the same id used for two formats has two separate states.
    std::map<std::pair<sim::Format, std::string>, Unit> units;
    // A std::map does not move its elements when others are added, and nothing here erases one, so
    // the AdView pointers handed out stay valid as long as the MaxSdk lives.
    std::map<std::string, AdView> banners, mrecs;

    // Each ad carries the same revenue, so three paid ads add up to 0.036.
    AdInfo info(sim::Format f, const std::string& unit) const {
        return AdInfo{unit, format_code(f), "AppLovin", 0.012};
    }
};

MaxSdk::MaxSdk(engine::World& world, sim::SimNetwork& network) : state_(new State{world, network, {}, {}, {}}) {}
// Defined here because unique_ptr needs the complete State to delete it, and the header only
// declares it.
MaxSdk::~MaxSdk() = default;

void MaxSdk::initialize_sdk() {
    state_->network.post(kNetwork, sim::Callback::Initialized, [this] {
        // Set before the event is raised, so a handler that asks is_initialized() gets true. Each
        // call of initialize_sdk() queues another event.
        initialized_ = true;
        on_sdk_initialized.raise(SdkConfiguration{});
    });
}

namespace {
// Any error name other than NO_FILL becomes NetworkError; the message is passed on unchanged.
ErrorInfo error_of(const sim::LoadResult& r) {
    return ErrorInfo{r.error_name == "NO_FILL" ? ErrorCode::NoFill : ErrorCode::NetworkError, r.message};
}

// The shared path of the three full-screen formats.
void load_unit(MaxSdk::State& s, FullScreenEvents& events, sim::Format f, const std::string& unit) {
    Unit& u = s.units[{f, unit}];
    // A repeated call raises no event of its own; a caller that is waiting gets the result of the
    // first request.
    if (u.loading || u.loaded) return;  // one request at a time per ad unit, as the network does
    u.loading = true;
    s.network.load(kNetwork, f, unit, [&s, &events, f, unit](const sim::LoadResult& r) {
        Unit& st = s.units[{f, unit}];
        // The flags change before the events are raised, so a handler can act at once: retry from
        // on_ad_load_failed, or show from on_ad_loaded.
        st.loading = false;
        if (r.filled) {
            st.loaded = true;
            events.on_ad_loaded.raise(unit, s.info(f, unit));
        } else {
            events.on_ad_load_failed.raise(unit, error_of(r));
        }
    });
}

bool unit_ready(const MaxSdk::State& s, sim::Format f, const std::string& unit) {
    // find() instead of [] so that asking about an unknown id adds no entry. A unit still loading
    // counts as not ready.
    auto it = s.units.find({f, unit});
    return it != s.units.end() && it->second.loaded;
}

void show_unit(MaxSdk::State& s, FullScreenEvents& events, sim::Format f, const std::string& unit) {
    auto& net = s.network;
    const AdInfo info = s.info(f, unit);
    if (!unit_ready(s, f, unit)) {
        // The failure is posted through the network instead of raised here, so the caller's
        // handlers do not run inside its own show call.
        net.post(kNetwork, sim::Callback::ShowFailed, [&events, unit, info] {
            events.on_ad_display_failed.raise(unit, ErrorInfo{ErrorCode::FullscreenAdNotReady, "No ad is ready."},
                                              info);
        });
        return;
    }
    // Each handler copies the id and the description, since these locals are gone by the time the
    // ad reports back.
    sim::ShowHandlers h;
    h.opened = [&events, unit, info] { events.on_ad_displayed.raise(unit, info); };
    h.paid = [&events, unit, info](std::int64_t) { events.on_ad_revenue_paid.raise(unit, info); };
    h.clicked = [&events, unit, info] { events.on_ad_clicked.raise(unit, info); };
    // An interstitial gets no reward handler, so on_ad_received_reward is not raised for it.
    if (f != sim::Format::Interstitial)
        h.reward = [&events, unit, info] { events.on_ad_received_reward.raise(unit, Reward{}, info); };
    h.closed = [&events, unit, info] { events.on_ad_hidden.raise(unit, info); };
    // When the network refuses, loaded stays true: the ad is not used up and can be shown later
    // without a new load.
    if (!net.show(kNetwork, f, unit, std::move(h))) {
        net.post(kNetwork, sim::Callback::ShowFailed, [&events, unit, info] {
            events.on_ad_display_failed.raise(
                unit, ErrorInfo{ErrorCode::FullscreenAdAlreadyShowing, "Another ad is showing."}, info);
        });
        return;
    }
    // From here the unit reads as not ready and load_unit() accepts a new request for it, without
    // waiting for the ad to be closed.
    s.units[{f, unit}].loaded = false;  // used up by the show
}
}  // namespace

void MaxSdk::load_interstitial(const std::string& id) {
    load_unit(*state_, interstitial, sim::Format::Interstitial, id);
}
bool MaxSdk::is_interstitial_ready(const std::string& id) const {
    return unit_ready(*state_, sim::Format::Interstitial, id);
}
void MaxSdk::show_interstitial(const std::string& id) {
    show_unit(*state_, interstitial, sim::Format::Interstitial, id);
}

void MaxSdk::load_rewarded_ad(const std::string& id) { load_unit(*state_, rewarded, sim::Format::Rewarded, id); }
bool MaxSdk::is_rewarded_ad_ready(const std::string& id) const {
    return unit_ready(*state_, sim::Format::Rewarded, id);
}
void MaxSdk::show_rewarded_ad(const std::string& id) { show_unit(*state_, rewarded, sim::Format::Rewarded, id); }

void MaxSdk::load_rewarded_interstitial_ad(const std::string& id) {
    load_unit(*state_, rewarded_interstitial, sim::Format::RewardedInterstitial, id);
}
bool MaxSdk::is_rewarded_interstitial_ad_ready(const std::string& id) const {
    return unit_ready(*state_, sim::Format::RewardedInterstitial, id);
}
void MaxSdk::show_rewarded_interstitial_ad(const std::string& id) {
    show_unit(*state_, rewarded_interstitial, sim::Format::RewardedInterstitial, id);
}

namespace {
void create_view(MaxSdk::State& s, std::map<std::string, MaxSdk::AdView>& views, AdViewEvents& events, sim::Format f,
                 const std::string& unit, AdViewPosition position) {
    // Creating an id again reuses its entry: the position changes, while the background and the
    // shown flag stay. Unlike load_unit(), every call sends a load request.
    auto& v = views[unit];
    v.unit = unit;
    v.position = position;
    s.network.load(kNetwork, f, unit, [&s, &views, &events, f, unit](const sim::LoadResult& r) {
        if (r.filled) {
            views[unit].loaded = true;
            events.on_ad_loaded.raise(unit, s.info(f, unit));
        } else {
            events.on_ad_load_failed.raise(unit, error_of(r));
        }
    });
}

void show_view(MaxSdk::State& s, std::map<std::string, MaxSdk::AdView>& views, AdViewEvents& events, sim::Format f,
               const std::string& unit, bool shown) {
    auto it = views.find(unit);
    if (it == views.end()) return;  // never created: nothing to show or hide
    const bool was = it->second.shown;
    it->second.shown = shown;
    // Revenue is reported when a loaded view goes from hidden to shown: show, show pays once,
    // while show, hide, show pays twice.
    if (shown && !was && it->second.loaded) {
        const AdInfo info = s.info(f, unit);
        s.network.post(kNetwork, sim::Callback::RevenuePaid,
                       [&events, unit, info] { events.on_ad_revenue_paid.raise(unit, info); });
    }
}
}  // namespace

void MaxSdk::create_banner(const std::string& id, AdViewPosition position) {
    create_view(*state_, state_->banners, banner, sim::Format::Banner, id, position);
}
void MaxSdk::set_banner_background_color(const std::string& id, Color c) {
    // Has an effect only after create_banner() for the same id; otherwise the colour is dropped,
    // not remembered.
    auto it = state_->banners.find(id);
    if (it != state_->banners.end()) it->second.background = c;
}
void MaxSdk::show_banner(const std::string& id) {
    show_view(*state_, state_->banners, banner, sim::Format::Banner, id, true);
}
void MaxSdk::hide_banner(const std::string& id) {
    show_view(*state_, state_->banners, banner, sim::Format::Banner, id, false);
}
void MaxSdk::create_mrec(const std::string& id, AdViewPosition position) {
    create_view(*state_, state_->mrecs, mrec, sim::Format::MRec, id, position);
}
void MaxSdk::show_mrec(const std::string& id) { show_view(*state_, state_->mrecs, mrec, sim::Format::MRec, id, true); }
void MaxSdk::hide_mrec(const std::string& id) { show_view(*state_, state_->mrecs, mrec, sim::Format::MRec, id, false); }

// Null means the banner was never created; one that is still loading is returned with loaded
// false.
const MaxSdk::AdView* MaxSdk::banner_view(const std::string& id) const {
    auto it = state_->banners.find(id);
    return it == state_->banners.end() ? nullptr : &it->second;
}
const MaxSdk::AdView* MaxSdk::mrec_view(const std::string& id) const {
    auto it = state_->mrecs.find(id);
    return it == state_->mrecs.end() ? nullptr : &it->second;
}

// The order is that of the map, sorted by ad-unit id and not by creation. The list is a snapshot,
// but its pointers see later changes to the views.
std::vector<const MaxSdk::AdView*> MaxSdk::banner_views() const {
    std::vector<const AdView*> out;
    for (auto& [unit, v] : state_->banners) out.push_back(&v);
    return out;
}

void MaxSdk::each_view(bool medium_rects, const std::function<void(const AdView&)>& f) const {
    // Both branches name maps of the same type, so the choice yields a reference and copies
    // nothing. f must not create a view of an unrelated kind expecting it here: a pass covers one
    // map.
    for (auto& [unit, v] : medium_rects ? state_->mrecs : state_->banners) f(v);
}

std::vector<const MaxSdk::AdView*> MaxSdk::mrec_views() const {
    std::vector<const AdView*> out;
    for (auto& [unit, v] : state_->mrecs) out.push_back(&v);
    return out;
}

}  // namespace sdk::max
