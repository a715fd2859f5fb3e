#pragma once
// The simulated ad network that every vendor stand-in sits on. It decides whether a load is
// filled, answers after a latency, plays full-screen shows to a simulated viewer and delivers
// every callback on the frame thread, in unscaled time, never inside the call that caused it.
// Tests switch on the faults a real network shows: a callback twice, late, never, and loads
// that fail again and again.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class World;
}

namespace sdk::sim {

enum class Format { Banner, MRec, Interstitial, Rewarded, RewardedInterstitial, AppOpen };
std::string_view format_label(Format f);  // "Interstitial", "Rewarded video", ...
bool is_full_screen(Format f);

enum class FillKind { Always, Never, Chance, Script };

// Whether a load finds an ad. A script answers its loads in order, then has no fill.
struct FillPolicy {
    FillKind kind = FillKind::Always;
    double probability = 1.0;
    std::deque<bool> script;

    static FillPolicy always() { return {FillKind::Always, 1.0, {}}; }
    static FillPolicy never() { return {FillKind::Never, 0.0, {}}; }
    static FillPolicy chance(double p) { return {FillKind::Chance, p, {}}; }
    static FillPolicy scripted(std::initializer_list<bool> outcomes) { return {FillKind::Script, 0.0, outcomes}; }
};

// What the simulated viewer does with a full-screen ad.
enum class Viewer { Watch, Skip, Close };

// How a show ended. Skipped: the viewer used the skip button; ClosedEarly: the viewer left the
// ad before its end (back key, app switch). Only Completed earns a reward.
enum class ShowEnd { Completed, Skipped, ClosedEarly };

// The kinds of callback, for aiming a fault at one of them.
enum class Callback {
    Any,
    Initialized,
    Loaded,
    LoadFailed,
    ShowFailed,
    Opened,
    Impression,
    Clicked,
    RewardEarned,
    RevenuePaid,
    Completed,
    Closed,
    Answer,  // any other answer of a platform service (tracking authorisation, ...)
};

enum class FaultKind {
    Twice,  // the callback arrives twice, the second a frame after the first
    Late,   // the callback is held until the scene has changed
    Never,  // the callback never arrives
};

struct Fault {
    FaultKind kind;
    Callback on = Callback::Any;
};

struct NetworkConfig {
    FillPolicy fill;
    Viewer viewer = Viewer::Watch;
    double load_latency = 0.5;       // unscaled seconds from a load to its answer
    double callback_latency = 0.05;  // unscaled seconds for every other callback
    double ad_seconds = 5.0;         // a full-screen test ad watched to the end
    double leave_after = 1.5;        // when a viewer who skips or closes leaves
    bool failing_loads = false;      // every load fails with a network error, again and again
    std::vector<Fault> faults;
};

struct LoadResult {
    bool filled = false;
    int error_code = 0;      // 0 when filled
    std::string error_name;  // "NO_FILL", "NETWORK_ERROR"
    std::string message;
};

// The handlers of one full-screen show, raised in this order: opened, impression, revenue paid,
// (clicked when the viewer taps the ad), reward earned (watched to the end), completed, closed.
struct ShowHandlers {
    std::function<void()> opened;
    std::function<void()> impression;
    std::function<void(std::int64_t value_micros)> paid;
    std::function<void()> clicked;
    std::function<void()> reward;
    std::function<void(ShowEnd)> completed;
    std::function<void()> closed;
};

// What is on screen now, for the overlay and tests.
struct ShowInfo {
    std::string network;
    Format format = Format::Interstitial;
    std::string unit;
    double elapsed = 0;        // unscaled seconds since it opened
    double length = 0;         // seconds to the end of the ad
    bool opened = false;       // on screen (it comes up a frame after the show call)
    std::uint64_t serial = 0;  // which show of the run, from 1
    bool can_close() const { return elapsed >= length; }
    double remaining() const { return elapsed >= length ? 0.0 : length - elapsed; }
};

class SimNetwork {
public:
    explicit SimNetwork(engine::World& world);

    // --- set-up: the command line and tests
    // Every network, present and future, starts from these.
    void set_defaults(const NetworkConfig& c);
    const NetworkConfig& defaults() const { return defaults_; }
    // One network's settings; made from the defaults on first use.
    NetworkConfig& config(std::string_view network);
    void seed(std::uint64_t s) { rng_.seed(s); }
    // A person is watching (a window): a show waits for the close button instead of the policy.
    void set_interactive(bool on) { interactive_ = on; }
    bool interactive() const { return interactive_; }

    // --- what the stand-ins call
    // Runs `fn` on a later frame, after `delay` unscaled seconds (at least the next frame),
    // through the network's faults for that callback kind.
    void post(std::string_view network, Callback kind, double delay, std::function<void()> fn);
    // Same, with the network's callback latency.
    void post(std::string_view network, Callback kind, std::function<void()> fn);
    // Asks the network for an ad; `done` gets the answer after the load latency.
    void load(std::string_view network, Format format, std::string_view unit,
              std::function<void(const LoadResult&)> done);
    // Puts a full-screen ad on screen for the viewer. False, with nothing raised, when another
    // full-screen ad is already up: the caller reports its own show failure.
    bool show(std::string_view network, Format format, std::string_view unit, ShowHandlers handlers);

    // --- the viewer
    bool showing() const { return show_.has_value(); }
    std::optional<ShowInfo> current_show() const;
    void click_ad();     // taps the ad itself
    void press_close();  // the close button: ends the show now (Skipped before the end)

    // --- counters
    int loads_requested(std::string_view network, Format f) const;
    int shows_started(std::string_view network, Format f) const;
    int shows_started(Format f) const;  // all networks
    // Shows that came off the screen again, watched to the end, skipped or closed; all networks.
    int shows_ended(Format f) const;
    std::size_t pending_callbacks() const { return queue_.size(); }

    // The frame loop: the input phase of every frame, in unscaled time.
    void frame(double unscaled_dt);

private:
    struct Pending {
        double at;
        std::uint64_t order;
        std::uint64_t posted_frame;  // never delivered in the frame it was posted in
        std::string hold_scene;      // non-empty: late, waits for another scene
        std::function<void()> fn;
    };
    struct Show {
        std::string network;
        Format format;
        std::string unit;
        ShowHandlers handlers;
        Viewer viewer;
        double elapsed = 0;
        double length = 0;
        bool opened = false;
        bool ending = false;
        std::uint64_t serial = 0;
    };
    bool fills(NetworkConfig& c);
    void enqueue(double delay, std::string hold, std::function<void()> fn);
    void end_show(ShowEnd how);

    engine::World& world_;
    NetworkConfig defaults_;
    std::map<std::string, NetworkConfig, std::less<>> configs_;
    std::mt19937_64 rng_;
    bool interactive_ = false;
    std::vector<Pending> queue_;
    std::uint64_t next_order_ = 0;
    std::uint64_t frame_ = 0;
    std::uint64_t shows_so_far_ = 0;
    std::optional<Show> show_;
    std::map<std::pair<std::string, Format>, int> loads_, shows_;
    std::map<Format, int> ended_;
};

}  // namespace sdk::sim
