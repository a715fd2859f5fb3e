/*
 * Keeps a loading and loaded flag for each ad and turns the simulated network's answers into the
 * events the game subscribes to. Interstitials, demand-only ads and the banner load when the game
 * asks; the rewarded video starts loading once initialisation is answered and then refills itself.
 * A show needs a loaded slot and empties it only if the network accepts. Callbacks hold plain
 * pointers and references to this object and its State, so it has to outlive whatever it has
 * posted.
 */
#include "sdk/ironsource/ironsource.h"

#include <map>

#include "engine/core/world.h"

namespace sdk::ironsource {

namespace {
// The network's own retry of its rewarded video after a failed load, in seconds.
constexpr double kRewardedRetrySeconds = 10.0;

// Only the name NO_FILL gives 509; every other failed load becomes 520, with the network's message
// passed on as it is.
IronSourceError error_of(const sim::LoadResult& r) {
    return IronSourceError{r.error_name == "NO_FILL" ? 509 : 520, r.message};
}

// Both false means idle. A load sets loading, its answer clears that and sets loaded on a fill,
// and an accepted show brings a full-screen ad's slot back to idle.
struct Slot {
    bool loading = false;
    bool loaded = false;
};
}  // namespace

struct IronSource::State {
    engine::World& world;
    sim::SimNetwork& net;
    Slot interstitial;
    Slot rewarded;
    std::map<std::string, Slot> demand_interstitials, demand_rewarded;
    Slot banner;
    bool banner_displayed = false;
    bool banner_hidden = false;
    BannerPosition banner_position = BannerPosition::Bottom;
};

// Braces fill the members in order up to banner; the banner flags and position after it keep their
// own defaults.
IronSource::IronSource(engine::World& world, sim::SimNetwork& network)
    : state_(new State{world, network, {}, {}, {}, {}, {}}) {}
// Defined here, where State is complete, because the unique_ptr has to delete it.
IronSource::~IronSource() = default;

void IronSource::validate_integration() {
    validated_ = true;
    state_->world.log().write("ironSource (simulated): integration is valid");
}

namespace {
// The rewarded video is the network's to keep loaded: after start-up, after each show, and
// again a while after a failed load.
void load_rewarded(IronSource& is, IronSource::State& s) {
    // Makes extra calls harmless, such as a second init() or a retry that comes due when an ad is
    // already there.
    if (s.rewarded.loading || s.rewarded.loaded) return;
    s.rewarded.loading = true;
    s.net.load(kNetwork, sim::Format::Rewarded, "DefaultRewardedVideo", [&is, &s](const sim::LoadResult& r) {
        s.rewarded.loading = false;
        if (r.filled) {
            // Set before the event, so a handler that asks is_rewarded_video_available() gets
            // true.
            s.rewarded.loaded = true;
            is.on_rewarded_video_availability_changed.raise(true);
            return;
        }
        // A failed load raises no event; it tries again 10 seconds later, with no limit on tries.
        // loading is cleared above, or the retry would stop at the guard.
        s.net.post(kNetwork, sim::Callback::Answer, kRewardedRetrySeconds, [&is, &s] { load_rewarded(is, s); });
    });
}
}  // namespace

void IronSource::init(const std::string& app_key) {
    app_key_ = app_key;
    // The key is kept at once, but initialized() turns true only with the network's answer, and
    // the first rewarded load waits for it too.
    state_->net.post(kNetwork, sim::Callback::Initialized, [this] {
        initialized_ = true;
        load_rewarded(*this, *state_);
    });
}

void IronSource::load_interstitial() {
    auto& s = *state_;
    // A call while loading or already loaded does nothing and brings no second ready event.
    if (s.interstitial.loading || s.interstitial.loaded) return;
    s.interstitial.loading = true;
    s.net.load(kNetwork, sim::Format::Interstitial, "DefaultInterstitial", [this](const sim::LoadResult& r) {
        auto& st = *state_;
        // Cleared before either event, so a failure handler may call load_interstitial() again
        // straight away.
        st.interstitial.loading = false;
        if (r.filled) {
            st.interstitial.loaded = true;
            on_interstitial_ad_ready.raise();
        } else {
            on_interstitial_ad_load_failed.raise(error_of(r));
        }
    });
}

bool IronSource::is_interstitial_ready() const { return state_->interstitial.loaded; }

void IronSource::show_interstitial() {
    auto& s = *state_;
    if (!s.interstitial.loaded) {
        s.net.post(kNetwork, sim::Callback::ShowFailed, [this] {
            on_interstitial_ad_show_failed.raise(IronSourceError{509, "Show Fail - No ads to show"});
        });
        return;
    }
    sim::ShowHandlers h;
    h.opened = [this] {
        on_interstitial_ad_opened.raise();
        on_interstitial_ad_show_succeeded.raise();
    };
    h.clicked = [this] { on_interstitial_ad_clicked.raise(); };
    h.closed = [this] { on_interstitial_ad_closed.raise(); };
    // A refusal leaves the slot loaded, so the same ad can be shown later. This case reports 510,
    // an empty slot 509.
    if (!s.net.show(kNetwork, sim::Format::Interstitial, "DefaultInterstitial", std::move(h))) {
        s.net.post(kNetwork, sim::Callback::ShowFailed, [this] {
            on_interstitial_ad_show_failed.raise(IronSourceError{510, "Show Fail - An ad is already showing"});
        });
        return;
    }
    // Nothing reloads the interstitial by itself; the game has to call load_interstitial() for the
    // next one.
    s.interstitial.loaded = false;
}

bool IronSource::is_rewarded_video_available() const { return state_->rewarded.loaded; }

void IronSource::show_rewarded_video() {
    auto& s = *state_;
    if (!s.rewarded.loaded) {
        s.net.post(kNetwork, sim::Callback::ShowFailed, [this] {
            on_rewarded_video_ad_show_failed.raise(IronSourceError{509, "Show Fail - No ads to show"});
        });
        return;
    }
    sim::ShowHandlers h;
    h.opened = [this] { on_rewarded_video_ad_opened.raise(); };
    h.clicked = [this] { on_rewarded_video_ad_clicked.raise(Placement{}); };
    h.reward = [this] { on_rewarded_video_ad_rewarded.raise(Placement{}); };
    // The game hears of the close first; then the refill starts, and availability comes back as
    // true once an ad is filled.
    h.closed = [this] {
        on_rewarded_video_ad_closed.raise();
        load_rewarded(*this, *state_);
    };
    if (!s.net.show(kNetwork, sim::Format::Rewarded, "DefaultRewardedVideo", std::move(h))) {
        s.net.post(kNetwork, sim::Callback::ShowFailed, [this] {
            on_rewarded_video_ad_show_failed.raise(IronSourceError{510, "Show Fail - An ad is already showing"});
        });
        return;
    }
    // The slot empties at once, while the matching event follows as a posted answer with no added
    // delay.
    s.rewarded.loaded = false;
    s.net.post(kNetwork, sim::Callback::Answer, 0.0, [this] { on_rewarded_video_availability_changed.raise(false); });
}

// ---------------------------------------------------------------- demand-only

namespace {
void load_demand(IronSource::State& s, std::map<std::string, Slot>& slots, sim::Format f, const std::string& id) {
    // The first use of an id creates an idle slot for it.
    Slot& slot = slots[id];
    if (slot.loading || slot.loaded) return;
    slot.loading = true;
    // The id is copied because the caller's string may be gone by the time of the answer; the map
    // lives in State. No event tells the outcome, so the game asks the ready methods, and a failed
    // id can simply be loaded again.
    s.net.load(kNetwork, f, id, [&slots, id](const sim::LoadResult& r) {
        Slot& st = slots[id];
        st.loading = false;
        st.loaded = r.filled;
    });
}

bool demand_ready(const std::map<std::string, Slot>& slots, const std::string& id) {
    // find() rather than [], so asking about an unknown id answers false without adding a slot.
    auto it = slots.find(id);
    return it != slots.end() && it->second.loaded;
}

void show_demand(IronSource::State& s, std::map<std::string, Slot>& slots, sim::Format f, const std::string& id,
                 std::function<void()> on_reward) {
    // Unlike the ordinary shows, an id that isn't loaded returns silently, with no show-failed
    // event.
    if (!demand_ready(slots, id)) return;
    sim::ShowHandlers h;
    h.reward = std::move(on_reward);
    if (s.net.show(kNetwork, f, id, std::move(h))) slots[id].loaded = false;
}
}  // namespace

void IronSource::load_iso_demand_only_interstitial(const std::string& id) {
    load_demand(*state_, state_->demand_interstitials, sim::Format::Interstitial, id);
}
bool IronSource::is_iso_demand_only_interstitial_ready(const std::string& id) const {
    return demand_ready(state_->demand_interstitials, id);
}
void IronSource::show_iso_demand_only_interstitial(const std::string& id) {
    show_demand(*state_, state_->demand_interstitials, sim::Format::Interstitial, id, {});
}
void IronSource::load_iso_demand_only_rewarded_video(const std::string& id) {
    load_demand(*state_, state_->demand_rewarded, sim::Format::Rewarded, id);
}
bool IronSource::is_iso_demand_only_rewarded_video_available(const std::string& id) const {
    return demand_ready(state_->demand_rewarded, id);
}
void IronSource::show_iso_demand_only_rewarded_video(const std::string& id) {
    // Rewards arrive through the same event as the ordinary rewarded video, with a default
    // Placement that doesn't say which instance earned them.
    show_demand(*state_, state_->demand_rewarded, sim::Format::Rewarded, id,
                [this] { on_rewarded_video_ad_rewarded.raise(Placement{}); });
}

// ---------------------------------------------------------------- banner

void IronSource::load_banner(BannerSize /*size*/, BannerPosition position) {
    auto& s = *state_;
    // Taken over even when a load is under way, so a second call can still move the banner or
    // bring it out of hiding.
    s.banner_position = position;
    s.banner_hidden = false;
    if (s.banner.loading) return;
    s.banner.loading = true;
    s.net.load(kNetwork, sim::Format::Banner, "DefaultBanner", [this](const sim::LoadResult& r) {
        auto& st = *state_;
        st.banner.loading = false;
        // loaded isn't tested or cleared when a load starts, so a banner already up stays up
        // during a reload; a failed reload then takes it down.
        st.banner.loaded = r.filled;
        if (r.filled) {
            on_banner_ad_loaded.raise();
        } else {
            on_banner_ad_load_failed.raise(error_of(r));
        }
    });
}

void IronSource::display_banner() {
    // May come before the fill: the banner then appears as soon as loaded turns true.
    state_->banner_displayed = true;
    state_->banner_hidden = false;
}
void IronSource::hide_banner() { state_->banner_hidden = true; }
void IronSource::destroy_banner() {
    // The position and the hidden flag stay as they were. To be seen again the banner needs both a
    // new fill and display_banner().
    state_->banner = Slot{};
    state_->banner_displayed = false;
}
bool IronSource::banner_visible() const {
    return state_->banner.loaded && state_->banner_displayed && !state_->banner_hidden;
}
BannerPosition IronSource::banner_position() const { return state_->banner_position; }

}  // namespace sdk::ironsource
