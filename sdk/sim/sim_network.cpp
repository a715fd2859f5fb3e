#include "sdk/sim/sim_network.h"

#include <algorithm>

#include "engine/core/world.h"

namespace sdk::sim {

namespace {
// What a late callback waits to see change when the world has no scene yet.
constexpr std::string_view kNoSceneYet = "\x01";
std::string_view scene_mark(const std::string& scene) { return scene.empty() ? kNoSceneYet : std::string_view(scene); }
}  // namespace

std::string_view format_label(Format f) {
    switch (f) {
        case Format::Banner: return "Banner";
        case Format::MRec: return "Medium rectangle";
        case Format::Interstitial: return "Interstitial";
        case Format::Rewarded: return "Rewarded video";
        case Format::RewardedInterstitial: return "Rewarded interstitial";
        case Format::AppOpen: return "App open";
    }
    return "Ad";
}

bool is_full_screen(Format f) { return f != Format::Banner && f != Format::MRec; }

// Its own stream from the world's seed: asking for ads does not change the game's random numbers.
SimNetwork::SimNetwork(engine::World& world) : world_(world), rng_(world.random().seed_value() ^ 0x5eed'ad5'0000ULL) {}

void SimNetwork::set_defaults(const NetworkConfig& c) {
    defaults_ = c;
    for (auto& [name, conf] : configs_) conf = c;
}

NetworkConfig& SimNetwork::config(std::string_view network) {
    auto it = configs_.find(network);
    if (it == configs_.end()) it = configs_.emplace(std::string(network), defaults_).first;
    return it->second;
}

// ---------------------------------------------------------------- callbacks

void SimNetwork::enqueue(double delay, std::string hold, std::function<void()> fn) {
    queue_.push_back(
        {world_.unscaled_time() + std::max(0.0, delay), next_order_++, frame_, std::move(hold), std::move(fn)});
}

void SimNetwork::post(std::string_view network, Callback kind, double delay, std::function<void()> fn) {
    if (!fn) return;
    const NetworkConfig& c = config(network);
    int copies = 1;
    std::string hold;
    for (const Fault& f : c.faults) {
        if (f.on != Callback::Any && f.on != kind) continue;
        switch (f.kind) {
            case FaultKind::Never: return;
            case FaultKind::Twice: copies = 2; break;
            case FaultKind::Late: hold = std::string(scene_mark(world_.scene_name())); break;
        }
    }
    if (copies == 2) {
        enqueue(delay, hold, fn);
        // The second copy a little later, so it lands on a later frame.
        enqueue(delay + c.callback_latency + 1e-3, std::move(hold), std::move(fn));
        return;
    }
    enqueue(delay, std::move(hold), std::move(fn));
}

void SimNetwork::post(std::string_view network, Callback kind, std::function<void()> fn) {
    post(network, kind, config(network).callback_latency, std::move(fn));
}

void SimNetwork::frame(double unscaled_dt) {
    ++frame_;
    // 1. The show on screen moves on (the viewer's clock is the wall clock, not game time).
    if (show_ && show_->opened && !show_->ending) {
        show_->elapsed += unscaled_dt;
        if (!interactive_) {
            switch (show_->viewer) {
                case Viewer::Watch:
                    if (show_->elapsed >= show_->length) end_show(ShowEnd::Completed);
                    break;
                case Viewer::Skip:
                    if (show_->elapsed >= config(show_->network).leave_after) end_show(ShowEnd::Skipped);
                    break;
                case Viewer::Close:
                    if (show_->elapsed >= config(show_->network).leave_after) end_show(ShowEnd::ClosedEarly);
                    break;
            }
        }
    }
    // 2. Callbacks that are due, in the order they were posted. What they post in turn waits
    //    for a later frame, so no handler runs inside the call that caused it.
    const double now = world_.unscaled_time() + 1e-9;
    const std::string_view here = scene_mark(world_.scene_name());
    auto is_due = [&](const Pending& p) {
        return p.at <= now && p.posted_frame < frame_ && (p.hold_scene.empty() || p.hold_scene != here);
    };
    // One pass: the ones not due stay in order at the front, the due ones move out.
    auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Pending& p) { return !is_due(p); });
    if (split == queue_.end()) return;
    std::vector<Pending> due(std::make_move_iterator(split), std::make_move_iterator(queue_.end()));
    queue_.erase(split, queue_.end());
    std::sort(due.begin(), due.end(),
              [](const Pending& a, const Pending& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
    for (auto& p : due) p.fn();
}

// ---------------------------------------------------------------- loads

bool SimNetwork::fills(NetworkConfig& c) {
    switch (c.fill.kind) {
        case FillKind::Always: return true;
        case FillKind::Never: return false;
        case FillKind::Chance: return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < c.fill.probability;
        case FillKind::Script: {
            if (c.fill.script.empty()) return false;
            const bool v = c.fill.script.front();
            c.fill.script.pop_front();
            return v;
        }
    }
    return false;
}

void SimNetwork::load(std::string_view network, Format format, std::string_view /*unit*/,
                      std::function<void(const LoadResult&)> done) {
    loads_[{std::string(network), format}] += 1;
    NetworkConfig& c = config(network);
    LoadResult r;
    if (c.failing_loads) {
        r.error_code = 2;
        r.error_name = "NETWORK_ERROR";
        r.message = "Network error: the request timed out.";  // no ad-unit id: games log these texts
    } else if (fills(c)) {
        r.filled = true;
    } else {
        r.error_code = 3;
        r.error_name = "NO_FILL";
        r.message = "No fill.";
    }
    post(network, r.filled ? Callback::Loaded : Callback::LoadFailed, c.load_latency, [done = std::move(done), r] {
        if (done) done(r);
    });
}

// ---------------------------------------------------------------- shows

bool SimNetwork::show(std::string_view network, Format format, std::string_view unit, ShowHandlers handlers) {
    if (show_) return false;
    shows_[{std::string(network), format}] += 1;
    const NetworkConfig& c = config(network);
    show_ = Show{std::string(network), format, std::string(unit), std::move(handlers), c.viewer, 0, c.ad_seconds};
    show_->serial = ++shows_so_far_;
    // The ad's screen comes up on the next frame: the game loses the focus, then hears it opened.
    enqueue(c.callback_latency, {}, [this] {
        if (!show_) return;
        show_->opened = true;
        world_.send_application_focus(false);
        world_.send_application_pause(true);
        const std::string& n = show_->network;
        post(n, Callback::Opened, 0.0, show_->handlers.opened);
        post(n, Callback::Impression, 0.0, show_->handlers.impression);
        if (auto paid = show_->handlers.paid) post(n, Callback::RevenuePaid, 0.0, [paid] { paid(12000); });
    });
    return true;
}

void SimNetwork::end_show(ShowEnd how) {
    if (!show_ || show_->ending) return;
    show_->ending = true;
    Show s = std::move(*show_);
    show_.reset();
    ended_[s.format] += 1;
    const std::string& n = s.network;
    if (how == ShowEnd::Completed) post(n, Callback::RewardEarned, 0.0, s.handlers.reward);
    if (auto completed = s.handlers.completed) post(n, Callback::Completed, 0.0, [completed, how] { completed(how); });
    post(n, Callback::Closed, 0.0, s.handlers.closed);
    // The game gets the focus back after the ad has told it that it closed, as on a phone.
    enqueue(config(n).callback_latency, {}, [this] {
        world_.send_application_pause(false);
        world_.send_application_focus(true);
    });
}

std::optional<ShowInfo> SimNetwork::current_show() const {
    if (!show_) return std::nullopt;
    return ShowInfo{show_->network, show_->format, show_->unit,  show_->elapsed,
                    show_->length,  show_->opened, show_->serial};
}

void SimNetwork::click_ad() {
    if (!show_ || !show_->opened) return;
    post(show_->network, Callback::Clicked, 0.0, show_->handlers.clicked);
}

void SimNetwork::press_close() {
    if (!show_ || !show_->opened) return;
    end_show(show_->elapsed >= show_->length ? ShowEnd::Completed : ShowEnd::Skipped);
}

// ---------------------------------------------------------------- counters

int SimNetwork::loads_requested(std::string_view network, Format f) const {
    auto it = loads_.find({std::string(network), f});
    return it == loads_.end() ? 0 : it->second;
}

int SimNetwork::shows_started(std::string_view network, Format f) const {
    auto it = shows_.find({std::string(network), f});
    return it == shows_.end() ? 0 : it->second;
}

int SimNetwork::shows_started(Format f) const {
    int n = 0;
    for (auto& [key, count] : shows_)
        if (key.second == f) n += count;
    return n;
}

int SimNetwork::shows_ended(Format f) const {
    auto it = ended_.find(f);
    return it == ended_.end() ? 0 : it->second;
}

}  // namespace sdk::sim
