// The simulated network core: fill, latency in unscaled time, callbacks never inside the call
// that caused them, the faults, and the viewer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "sdk/platform.h"

using namespace sdk::sim;

namespace {

constexpr const char* kNet = "TestNet";
constexpr double kDt = 1.0 / 60.0;

// Both lists grow by one entry per answer, in order of arrival, so the same index in each
// describes the same load.
struct Answers {
    std::vector<bool> filled;
    std::vector<double> at;  // unscaled time of each answer
};

class SimFixture : public ::testing::Test {
protected:
    engine::World world;
    // Initialised from world, so it must stay declared after it.
    SimNetwork& net = sdk::sim_network(world);

    // The callback keeps a reference to a and runs in a later frame, so a must live until the
    // frames that answer it have run.
    void load(Answers& a, Format f = Format::Interstitial) {
        net.load(kNet, f, "unit", [this, &a](const LoadResult& r) {
            a.filled.push_back(r.filled);
            a.at.push_back(world.unscaled_time());
        });
    }
};

TEST_F(SimFixture, EachFillPolicyAnswersAsItSays) {
    struct Case {
        const char* name;
        FillPolicy fill;
        std::vector<bool> want;
    };
    const std::vector<Case> cases = {
        {"always", FillPolicy::always(), {true, true, true}},
        {"never", FillPolicy::never(), {false, false, false}},
        {"script, then no fill", FillPolicy::scripted({false, true}), {false, true, false}},
        {"chance 0", FillPolicy::chance(0.0), {false, false, false}},
        {"chance 1", FillPolicy::chance(1.0), {true, true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        net.config(kNet).fill = c.fill;
        Answers a;
        // One load per expected answer. The scripted policy holds two entries and is asked three
        // times, so its third answer shows what happens when the script runs out.
        for (std::size_t i = 0; i < c.want.size(); ++i) load(a);
        // Lets every answer arrive before a goes out of scope at the end of this pass.
        world.run_frames(60);
        EXPECT_EQ(a.filled, c.want);
    }
}

TEST_F(SimFixture, ChanceFillIsRoughlyItsProbabilityAndRepeatsFromTheSeed) {
    // Each draw builds its own world and seeds it before the first load, so two draws can differ
    // only through the seed.
    auto draw = [](std::uint64_t seed) {
        engine::World w;
        w.random().seed(seed);
        auto& n = sdk::sim_network(w);
        n.config(kNet).fill = FillPolicy::chance(0.5);
        std::vector<bool> got;
        for (int i = 0; i < 400; ++i)
            n.load(kNet, Format::Rewarded, "u", [&got](const LoadResult& r) { got.push_back(r.filled); });
        w.run_frames(60);
        return got;
    };
    const auto a = draw(7), b = draw(7), c = draw(8);
    ASSERT_EQ(a.size(), 400u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // With 400 loads at 0.5 the expected count is 200 and the standard deviation is 10, so the
    // bounds lie five deviations out on either side. The seed is fixed, so the count does not vary
    // between runs.
    const auto filled = std::count(a.begin(), a.end(), true);
    EXPECT_GT(filled, 150);
    EXPECT_LT(filled, 250);
}

TEST_F(SimFixture, LoadsAnswerAfterTheLatencyInUnscaledTimeEvenWhilePaused) {
    net.config(kNet).load_latency = 0.5;
    world.set_time_scale(0.0f);  // the game is paused; the network is not
    Answers a;
    load(a);
    world.run_frames(29);  // 0.483 s
    EXPECT_TRUE(a.at.empty());
    // Frame 31 is at 0.517 s, past the 0.5 s latency.
    world.run_frames(2);
    ASSERT_EQ(a.at.size(), 1u);
    // Answers come on frame boundaries, so one may be up to a frame late; the tiny extra term
    // absorbs rounding in the summed time.
    EXPECT_NEAR(a.at[0], 0.5, kDt + 1e-9);
    // Scaled time never moved, which shows that the latency was measured on the unscaled clock.
    EXPECT_EQ(world.time(), 0.0);
}

TEST_F(SimFixture, NoCallbackRunsInsideTheCallThatCausedIt) {
    // With both latencies at zero no waiting time can hide a callback that is run too early.
    net.config(kNet).load_latency = 0.0;
    net.config(kNet).callback_latency = 0.0;
    Answers a;
    load(a);
    EXPECT_TRUE(a.filled.empty());  // not inside load()
    // A handler that loads again: the second answer waits for a later frame.
    std::vector<std::uint64_t> frames;
    net.load(kNet, Format::Interstitial, "u", [&](const LoadResult&) {
        frames.push_back(world.frame_count());
        net.load(kNet, Format::Interstitial, "u", [&](const LoadResult&) { frames.push_back(world.frame_count()); });
    });
    // One step answers both loads made outside a handler, but not the one made from inside the
    // handler during this step.
    world.step(kDt);
    EXPECT_EQ(a.filled.size(), 1u);
    ASSERT_EQ(frames.size(), 1u);
    world.step(kDt);
    ASSERT_EQ(frames.size(), 2u);
    // Exactly one frame later: the nested load is neither answered in the same frame nor held back
    // longer.
    EXPECT_EQ(frames[1], frames[0] + 1);
}

TEST_F(SimFixture, FailingLoadsFailEveryTimeWithANetworkError) {
    net.config(kNet).failing_loads = true;
    std::vector<LoadResult> got;
    for (int i = 0; i < 5; ++i) net.load(kNet, Format::Rewarded, "u", [&](const LoadResult& r) { got.push_back(r); });
    world.run_frames(60);
    ASSERT_EQ(got.size(), 5u);
    for (auto& r : got) {
        EXPECT_FALSE(r.filled);
        EXPECT_EQ(r.error_name, "NETWORK_ERROR");
    }
    // Failed loads count as requested too.
    EXPECT_EQ(net.loads_requested(kNet, Format::Rewarded), 5);
}

TEST_F(SimFixture, FaultsTwiceNeverAndLateAimedAtOneCallback) {
    world.register_scene("A", 0, [](engine::World&) {});
    world.register_scene("B", 1, [](engine::World&) {});
    world.load_scene_now("A");
    struct Case {
        const char* name;
        FaultKind kind;
        Callback on;
        int want_before_scene_change;
        int want_after;
    };
    // A fault touches only the callback it is aimed at, so the last case, aimed at Closed, leaves
    // the load with its single normal answer.
    const std::vector<Case> cases = {
        {"twice", FaultKind::Twice, Callback::Loaded, 2, 2},
        {"never", FaultKind::Never, Callback::Loaded, 0, 0},
        {"late", FaultKind::Late, Callback::Loaded, 0, 1},
        {"aimed elsewhere", FaultKind::Never, Callback::Closed, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Goes back to A, since the pass before ended in B and each case needs a real change of
        // scene.
        world.load_scene_now("A");
        // Assigning the list drops the fault of the case before.
        net.config(kNet).faults = {Fault{c.kind, c.on}};
        int answers = 0;
        net.load(kNet, Format::Interstitial, "u", [&](const LoadResult&) { ++answers; });
        // Two seconds are not enough to bring the late answer; it comes within the five frames
        // after the change to B, so its count goes from 0 to 1.
        world.run_frames(120);
        EXPECT_EQ(answers, c.want_before_scene_change);
        world.load_scene("B");
        world.run_frames(5);
        EXPECT_EQ(answers, c.want_after);
    }
}

// Records the show's callbacks by name in the order they run. The handlers capture this, so the
// log must stay in place and alive until the show has ended.
struct ShowLog {
    std::vector<std::string> events;
    ShowHandlers handlers() {
        ShowHandlers h;
        h.opened = [this] { events.push_back("opened"); };
        h.impression = [this] { events.push_back("impression"); };
        // The amount is dropped; only the fact and the position of the callback are compared.
        h.paid = [this](std::int64_t) { events.push_back("paid"); };
        h.clicked = [this] { events.push_back("clicked"); };
        h.reward = [this] { events.push_back("reward"); };
        h.completed = [this](ShowEnd e) {
            events.push_back(e == ShowEnd::Completed ? "completed"
                             : e == ShowEnd::Skipped ? "skipped"
                                                     : "closed early");
        };
        h.closed = [this] { events.push_back("closed"); };
        return h;
    }
};

// Focus and pause calls share one list, so their order relative to each other can be checked as
// well.
class FocusSpy : public engine::Behaviour {
public:
    std::vector<std::string> seen;
    void on_application_focus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void on_application_pause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

TEST_F(SimFixture, EachViewerPolicyEndsTheShowItsWay) {
    struct Case {
        Viewer viewer;
        std::vector<std::string> want;
        double ends_after;
    };
    const std::vector<Case> cases = {
        {Viewer::Watch, {"opened", "impression", "paid", "reward", "completed", "closed"}, 5.0},
        {Viewer::Skip, {"opened", "impression", "paid", "skipped", "closed"}, 1.5},
        {Viewer::Close, {"opened", "impression", "paid", "closed early", "closed"}, 1.5},
    };
    for (const auto& c : cases) {
        // A fresh config for each case, so that nothing set for the viewer before it carries over.
        NetworkConfig conf;
        conf.viewer = c.viewer;
        net.config(kNet) = conf;
        ShowLog log;
        ASSERT_TRUE(net.show(kNet, Format::Rewarded, "u", log.handlers()));
        EXPECT_TRUE(log.events.empty());
        EXPECT_TRUE(net.showing());
        // Stops two frames short of the expected end, at frame 298 for 5.0 s and frame 88 for 1.5
        // s; the 30 frames that follow carry the show past it.
        world.run_frames(static_cast<int>(c.ends_after * 60) - 2);
        EXPECT_TRUE(net.showing());
        world.run_frames(30);
        EXPECT_FALSE(net.showing());
        EXPECT_EQ(log.events, c.want);
    }
}

TEST_F(SimFixture, AShowTakesTheFocusAndGivesItBackAfterClosed) {
    auto* spy = world.create("spy")->add_component<FocusSpy>();
    ShowLog log;
    std::vector<std::string> order;
    auto h = log.handlers();
    // Replaces the log's own closed handler and notes how many calls the spy had seen by then. A
    // count of 2 means only blur and pause, so resume and focus come after closed.
    h.closed = [&] { order.push_back("closed, focus seen: " + std::to_string(spy->seen.size())); };
    ASSERT_TRUE(net.show(kNet, Format::Interstitial, "u", std::move(h)));
    world.run_frames(3);
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"blur", "pause"}));
    world.run_frames(6 * 60);
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
    EXPECT_EQ(order, (std::vector<std::string>{"closed, focus seen: 2"}));
}

TEST_F(SimFixture, OneFullScreenAdAtATime) {
    ShowLog a, b;
    EXPECT_TRUE(net.show(kNet, Format::Interstitial, "u", a.handlers()));
    EXPECT_FALSE(net.show(kNet, Format::Rewarded, "v", b.handlers()));
    // Runs past the end of the first show, to prove that the refused one was dropped and not
    // queued; it is not counted as started either.
    world.run_frames(6 * 60);
    EXPECT_TRUE(b.events.empty());
    EXPECT_EQ(net.shows_started(Format::Interstitial), 1);
    EXPECT_EQ(net.shows_started(Format::Rewarded), 0);
}

TEST_F(SimFixture, APersonClosesTheAdWithTheButton) {
    net.set_interactive(true);
    ShowLog log;
    ASSERT_TRUE(net.show(kNet, Format::Rewarded, "u", log.handlers()));
    // Twice the length of a watched rewarded show, so only the missing button press keeps it up.
    world.run_frames(10 * 60);
    EXPECT_TRUE(net.showing());  // a person has to close it
    ASSERT_TRUE(net.current_show().has_value());
    EXPECT_TRUE(net.current_show()->can_close());
    // The click comes long after the countdown ended, yet it is logged before reward and
    // completed, so those two wait for the close.
    net.click_ad();
    net.press_close();
    world.run_frames(10);
    EXPECT_FALSE(net.showing());
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"opened", "impression", "paid", "clicked", "reward", "completed", "closed"}));

    ShowLog early;
    ASSERT_TRUE(net.show(kNet, Format::Rewarded, "u", early.handlers()));
    // Half a second in, with most of the countdown left; interactive mode is still on from above.
    world.run_frames(30);
    net.press_close();  // before the countdown is over: skipped, no reward
    world.run_frames(10);
    EXPECT_EQ(early.events, (std::vector<std::string>{"opened", "impression", "paid", "skipped", "closed"}));
}

}  // namespace
