/*
 * Turns load, show and banner requests into calls on a simulated ad network and passes its answers
 * back to the game's listeners. Everything lives in one State. Loads made before initialisation
 * finishes wait in a queue there, and the initialisation callback starts them. A filled load marks
 * its placement ready, and an accepted show clears that mark, so the usual round is initialise,
 * load, show, then load again. Listeners are kept in handles that are asked for the pointer at the
 * moment of each answer, so one that has gone is skipped. Banners keep their own state and have no
 * listener.
 */
#include "sdk/zelvo/zelvo_ads.h"

#include <map>
#include <vector>

#include "engine/core/world.h"
#include "sdk/sim/listener.h"

namespace sdk::zelvo {

std::string_view error_name(InitializationError e) {
    switch (e) {
        case InitializationError::Unknown: return "UNKNOWN";
        case InitializationError::InternalError: return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument: return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected: return "AD_BLOCKER_DETECTED";
    }
    // Reached for a value outside the enumerators, such as one cast from an integer. With no
    // default case, a compiler can still warn when a new enumerator lacks a name.
    return "UNKNOWN";
}

std::string_view error_name(LoadError e) {
    switch (e) {
        case LoadError::Unknown: return "UNKNOWN";
        case LoadError::InitializeFailed: return "INITIALIZE_FAILED";
        case LoadError::InternalError: return "INTERNAL_ERROR";
        case LoadError::InvalidArgument: return "INVALID_ARGUMENT";
        case LoadError::NoFill: return "NO_FILL";
        case LoadError::Timeout: return "TIMEOUT";
    }
    return "UNKNOWN";
}

std::string_view error_name(ShowError e) {
    switch (e) {
        case ShowError::Unknown: return "UNKNOWN";
        case ShowError::NotInitialized: return "NOT_INITIALIZED";
        case ShowError::NotReady: return "NOT_READY";
        case ShowError::VideoPlayerError: return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument: return "INVALID_ARGUMENT";
        case ShowError::NoConnection: return "NO_CONNECTION";
        case ShowError::AlreadyShowing: return "ALREADY_SHOWING";
        case ShowError::InternalError: return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

namespace {
// The searches leave out the first letter so that "Rewarded_1" and "rewarded_1" both match, though
// the rest is case-sensitive. Order matters: a name holding both words counts as rewarded, and a
// name with neither is an interstitial.
sim::Format format_of(const std::string& placement) {
    // The network serves what the publisher set the placement up as; ours go by their names.
    if (placement.find("ewarded") != std::string::npos) return sim::Format::Rewarded;
    if (placement.find("anner") != std::string::npos) return sim::Format::Banner;
    return sim::Format::Interstitial;
}
}  // namespace

struct ZelvoAds::State {
    // Both are held as references, so the world and the network must outlive this object.
    State(engine::World& w, sim::SimNetwork& n) : world(w), net(n) {}
    engine::World& world;
    sim::SimNetwork& net;
    std::string game_id;
    bool test_mode = false;
    bool initialized = false;
    bool initializing = false;
    std::map<std::string, bool> loaded;
    std::vector<std::pair<std::string, sim::Listener<LoadListener>>> waiting;  // loads asked before initialisation
    BannerPosition banner_position = BannerPosition::BottomCenter;
    std::string banner_placement;
    bool banner_loaded = false;
    bool banner_on_screen = false;

    void start_load(const std::string& placement, sim::Listener<LoadListener> listener) {
        // The answer may come after this call returns, so the placement and the listener handle
        // are captured by value. State itself is captured as a plain pointer and must still exist
        // then.
        net.load(kNetwork, format_of(placement), placement, [this, placement, listener](const sim::LoadResult& r) {
            // Recorded before the listener is looked up: the ad is ready even if the listener has
            // gone, and a listener that calls show from its loaded answer finds it ready.
            if (r.filled) loaded[placement] = true;
            LoadListener* l = listener.get();
            if (!l) return;
            if (r.filled) {
                l->OnZelvoAdsAdLoaded(placement);
            } else {
                // Any failure other than "NO_FILL" is reported as a timeout; the network's own
                // message goes along unchanged.
                const LoadError e = r.error_name == "NO_FILL" ? LoadError::NoFill : LoadError::Timeout;
                l->OnZelvoAdsFailedToLoad(placement, e, r.message);
            }
        });
    }
};

ZelvoAds::ZelvoAds(engine::World& world, sim::SimNetwork& network) : state_(std::make_unique<State>(world, network)) {}
// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
ZelvoAds::~ZelvoAds() = default;

void ZelvoAds::initialize(const std::string& game_id, bool test_mode, InitializationListener* listener) {
    auto& s = *state_;
    s.game_id = game_id;
    s.test_mode = test_mode;
    // A repeated call still replaces the game id and test mode above, but posts no second answer.
    if (s.initialized || s.initializing) return;
    s.initializing = true;
    sim::Listener<InitializationListener> held(listener);
    s.net.post(kNetwork, sim::Callback::Initialized, [this, held] {
        auto& st = *state_;
        // The flags change before the listener is told, so a load made inside
        // OnInitializationComplete starts at once. If "A" was waiting and the listener loads "B",
        // B starts first and A follows.
        st.initializing = false;
        st.initialized = true;
        if (auto* l = held.get()) l->OnInitializationComplete();
        // The queue is moved to a local, so the loop does not walk a member that other calls can
        // reach. The clear leaves the moved-from vector in a known empty state.
        auto waiting = std::move(st.waiting);
        st.waiting.clear();
        for (auto& [placement, l] : waiting) st.start_load(placement, l);
    });
}

bool ZelvoAds::is_initialized() const { return state_->initialized; }
bool ZelvoAds::test_mode() const { return state_->test_mode; }
const std::string& ZelvoAds::game_id() const { return state_->game_id; }

void ZelvoAds::load(const std::string& placement_id, LoadListener* listener) {
    auto& s = *state_;
    if (!s.initialized) {
        s.waiting.emplace_back(placement_id, sim::Listener<LoadListener>(listener));
        return;
    }
    s.start_load(placement_id, sim::Listener<LoadListener>(listener));
}

bool ZelvoAds::is_loaded(const std::string& placement_id) const {
    // Looked up with find, so asking about an unknown placement adds no entry; absent and used up
    // both read as not loaded.
    auto it = state_->loaded.find(placement_id);
    return it != state_->loaded.end() && it->second;
}

void ZelvoAds::show(const std::string& placement_id, ShowListener* listener) {
    auto& s = *state_;
    sim::Listener<ShowListener> held(listener);
    // Failures go through the network's post, as the initialisation answer does, instead of
    // calling the listener from inside show.
    auto fail = [this, placement_id, held](ShowError e, std::string message) {
        state_->net.post(kNetwork, sim::Callback::ShowFailed, [placement_id, held, e, message] {
            if (auto* l = held.get()) l->OnZelvoAdsShowFailure(placement_id, e, message);
        });
    };
    if (!s.initialized) return fail(ShowError::NotInitialized, "Zelvo Ads is not initialised.");
    if (!is_loaded(placement_id)) return fail(ShowError::NotReady, "The placement is not ready.");
    sim::ShowHandlers h;
    h.opened = [placement_id, held] {
        if (auto* l = held.get()) l->OnZelvoAdsShowStart(placement_id);
    };
    h.clicked = [placement_id, held] {
        if (auto* l = held.get()) l->OnZelvoAdsShowClick(placement_id);
    };
    h.completed = [placement_id, held](sim::ShowEnd how) {
        // An ending that is neither completed nor skipped becomes Unknown, so a caller granting a
        // reward should test for Completed.
        const ShowCompletionState state = how == sim::ShowEnd::Completed ? ShowCompletionState::Completed
                                          : how == sim::ShowEnd::Skipped ? ShowCompletionState::Skipped
                                                                         : ShowCompletionState::Unknown;
        if (auto* l = held.get()) l->OnZelvoAdsShowComplete(placement_id, state);
    };
    // A refused show returns before the ready mark is cleared, so the same loaded ad can be tried
    // again later.
    if (!s.net.show(kNetwork, format_of(placement_id), placement_id, std::move(h)))
        return fail(ShowError::AlreadyShowing, "Another ad is showing.");
    s.loaded[placement_id] = false;  // a shown ad is used up: the next show needs a new load
}

void ZelvoAds::banner_set_position(BannerPosition position) { state_->banner_position = position; }

void ZelvoAds::banner_show(const std::string& placement_id) {
    auto& s = *state_;
    s.banner_on_screen = true;
    // A banner hidden without destroy comes back here with no new load, since the line above has
    // already put it on screen. Another placement, or one not yet filled, goes on to a load.
    if (s.banner_loaded && s.banner_placement == placement_id) return;
    s.banner_placement = placement_id;
    s.banner_loaded = false;
    s.net.load(kNetwork, sim::Format::Banner, placement_id, [this, placement_id](const sim::LoadResult& r) {
        // An answer counts if its placement is still the current one. After showing "A" and then
        // "B", a late answer for A is ignored, so it cannot mark B as loaded.
        if (state_->banner_placement == placement_id) state_->banner_loaded = r.filled;
    });
}

void ZelvoAds::banner_hide(bool destroy) {
    auto& s = *state_;
    s.banner_on_screen = false;
    if (destroy) {
        s.banner_loaded = false;
        s.banner_placement.clear();
    }
}

// Loading and showing are tracked apart: a banner hidden while its load is pending may still fill,
// yet stays invisible until shown again.
bool ZelvoAds::banner_visible() const { return state_->banner_loaded && state_->banner_on_screen; }
BannerPosition ZelvoAds::banner_position() const { return state_->banner_position; }

}  // namespace sdk::zelvo
