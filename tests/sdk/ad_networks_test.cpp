// Each ad network stand-in offers the calls its manager makes and answers with the callbacks a
// real network sends, in their order, on later frames; faults reach the game's handlers as a
// real network's would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "sdk/admob/mobile_ads.h"
#include "sdk/applovin/max_sdk.h"
#include "sdk/audience_network/audience_network.h"
#include "sdk/ironsource/ironsource.h"
#include "sdk/platform.h"
#include "sdk/zelvo/zelvo_ads.h"

using namespace sdk;
using sim::Callback;
using sim::Fault;
using sim::FaultKind;
using sim::FillPolicy;
using sim::Viewer;

namespace {

using Log = std::vector<std::string>;

// One world and its simulated network for each test. Tests set how ads fill and how the viewer
// behaves, call a network's own API, run frames so that the answers arrive, and compare what the
// handlers wrote to the log.
class Networks : public ::testing::Test {
protected:
    engine::World w;
    // Bound to the network that belongs to w, so w has to be declared above it.
    sim::SimNetwork& net = sim_network(w);
    Log log;

    // Sets the same viewer on all five networks, so a test need not say which one it is using.
    void viewer(Viewer v) {
        for (const char* n :
             {admob::kNetwork, max::kNetwork, ironsource::kNetwork, zelvo::kNetwork, audience_network::kNetwork})
            net.config(n).viewer = v;
    }
    void fill(const char* network, FillPolicy f) { net.config(network).fill = std::move(f); }
    // 480 frames, or eight seconds at 60 a second. It advances only the fixture's own world; tests
    // that make another world run the same number of frames there.
    void watch_out() { w.run_frames(8 * 60); }  // past a whole test ad
};

// ---------------------------------------------------------------- AdMob

TEST_F(Networks, AdMobHandsBackOneAdPerLoadAndItShowsOnce) {
    auto& ads = admob::mobile_ads(w);
    bool initialised = false;
    ads.initialize([&] { initialised = true; });
    // Nothing may answer inside the call itself, so the flag is still false until frames have run.
    EXPECT_FALSE(initialised);
    std::shared_ptr<admob::InterstitialAd> ad;
    // The callback takes an ad and an optional error. The ad is moved out to the test's pointer,
    // since it is needed long after the callback returns.
    ads.load_interstitial("inter", admob::AdRequest{{"bdayn-gkrkl-gfshzk"}}, [&](auto a, auto e) {
        EXPECT_FALSE(e.has_value());
        ad = std::move(a);
    });
    EXPECT_EQ(ads.last_request().keywords, std::vector<std::string>{"bdayn-gkrkl-gfshzk"});
    w.run_frames(60);
    EXPECT_TRUE(initialised);
    ASSERT_TRUE(ad);
    EXPECT_TRUE(ad->can_show_ad());
    ad->on_ad_full_screen_content_opened = [&] { log.push_back("opened"); };
    ad->on_ad_impression_recorded = [&] { log.push_back("impression"); };
    ad->on_ad_paid = [&](const admob::AdValue& v) { log.push_back("paid " + v.currency_code); };
    ad->on_ad_full_screen_content_closed = [&] { log.push_back("closed"); };
    ad->on_ad_full_screen_content_failed = [&](const admob::AdError& e) {
        log.push_back("failed: " + e.get_message());
    };
    ad->show();
    // Showing uses the ad up at once, before any frame has run and before the opened callback.
    EXPECT_FALSE(ad->can_show_ad());
    watch_out();
    EXPECT_EQ(log, (Log{"opened", "impression", "paid USD", "closed"}));
    log.clear();
    // The handlers are still attached, so the second attempt is answered through the failed
    // callback with its message.
    ad->show();  // used up
    w.run_frames(10);
    EXPECT_EQ(log, (Log{"failed: The ad has already been shown."}));
}

TEST_F(Networks, AdMobAnswersNoFillWithAnErrorAndTheEmptyFaultWithNeither) {
    auto& ads = admob::mobile_ads(w);
    fill(admob::kNetwork, FillPolicy::never());
    std::vector<std::string> answers;
    // Sorts an answer into three: an ad, an error with its text, or neither of them. The first
    // parameter is auto so that one lambda serves both rewarded and app open ads.
    auto note = [&](auto a, std::optional<admob::AdError> e) {
        answers.push_back(a ? "ad" : e ? "error: " + e->message : "neither");
    };
    ads.load_rewarded("rwd", {}, note);
    // Affects only the load asked for after it. The rewarded load is still waiting at this point
    // and yet gets its ordinary no fill error.
    ads.answer_next_load_empty();
    ads.load_app_open("open", admob::ScreenOrientation::Portrait, {}, note);
    w.run_frames(60);
    EXPECT_EQ(answers, (std::vector<std::string>{"error: No fill.", "neither"}));
}

TEST_F(Networks, AdMobRewardIsEarnedOnlyByWatchingToTheEnd) {
    // The number is how many rewards are expected: one for watching to the end, none for skipping
    // or closing.
    const std::vector<std::pair<Viewer, int>> cases = {{Viewer::Watch, 1}, {Viewer::Skip, 0}, {Viewer::Close, 0}};
    for (const auto& [v, want] : cases) {
        // The three rounds share one world, so each sets its viewer before loading and then waits
        // until its ad is over.
        viewer(v);
        std::shared_ptr<admob::RewardedAd> ad;
        admob::mobile_ads(w).load_rewarded("rwd", {}, [&](auto a, auto) { ad = std::move(a); });
        w.run_frames(60);
        ASSERT_TRUE(ad);
        int earned = 0;
        ad->show([&](const admob::Reward&) { ++earned; });
        watch_out();
        EXPECT_EQ(earned, want);
    }
}

TEST_F(Networks, AdMobDestroyedOrDroppedAdsRaiseNothing) {
    std::shared_ptr<admob::InterstitialAd> ad;
    admob::mobile_ads(w).load_interstitial("inter", {}, [&](auto a, auto) { ad = std::move(a); });
    w.run_frames(60);
    ASSERT_TRUE(ad);
    ad->on_ad_full_screen_content_closed = [&] { log.push_back("closed"); };
    ad->show();
    w.run_frames(10);
    // Ten frames after show, so the ad is up and its closed callback is still to come. Destroying
    // it must silence that callback without leaving the ad stuck on screen.
    ad->destroy();  // the game replaces it while it is on screen
    watch_out();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(net.showing());  // the viewer still got out of it
}

TEST_F(Networks, AdMobBannerComesUpOnLoadAndHidesShowsAndGoes) {
    auto& ads = admob::mobile_ads(w);
    auto view = ads.create_banner_view("banner", admob::AdSize::Banner, admob::AdPosition::Bottom);
    view->on_banner_ad_loaded = [&] { log.push_back("loaded"); };
    view->on_ad_impression_recorded = [&] { log.push_back("impression"); };
    // Loading is enough to bring the banner up: no show call is made before it is found visible.
    // It is not visible yet right after this call, because the answer takes some frames.
    view->load_ad({});
    EXPECT_FALSE(view->visible());
    w.run_frames(60);
    EXPECT_EQ(log, (Log{"loaded", "impression"}));
    EXPECT_TRUE(view->visible());
    view->hide();
    EXPECT_FALSE(view->visible());
    view->show();
    EXPECT_TRUE(view->visible());
    view->destroy();
    EXPECT_FALSE(view->visible());

    // The policy is changed after the first banner has loaded, so only the second one meets no
    // fill.
    fill(admob::kNetwork, FillPolicy::never());
    auto other = ads.create_banner_view("banner", admob::AdSize::Banner, admob::AdPosition::Bottom);
    other->on_banner_ad_load_failed = [&](const admob::AdError& e) {
        log.push_back("failed " + std::to_string(e.code));
    };
    other->load_ad({});
    w.run_frames(60);
    // Only the last entry is compared, as the log still holds "loaded" and "impression" from the
    // first banner. No fill arrives here as code 3.
    EXPECT_EQ(log.back(), "failed 3");
    // The manager answers with the second view, although its load failed and the first had loaded.
    EXPECT_EQ(ads.banner(), other);
}

// ---------------------------------------------------------------- AppLovin MAX

TEST_F(Networks, MaxInitialisesLaterAndServesEachFormatByAdUnit) {
    // Events belong to the ad format, not to a single ad, and handlers are added with +=. The ad
    // unit comes as the first argument, which is how a handler tells units apart.
    auto& max = max::max_sdk(w);
    max.on_sdk_initialized += [&](const max::SdkConfiguration&) { log.push_back("initialised"); };
    max.rewarded.on_ad_loaded += [&](const std::string& unit, const max::AdInfo&) { log.push_back("loaded " + unit); };
    max.rewarded.on_ad_displayed += [&](const std::string&, const max::AdInfo&) { log.push_back("displayed"); };
    max.rewarded.on_ad_revenue_paid += [&](const std::string&, const max::AdInfo&) { log.push_back("revenue"); };
    max.rewarded.on_ad_received_reward +=
        [&](const std::string&, const max::Reward&, const max::AdInfo&) { log.push_back("reward"); };
    max.rewarded.on_ad_hidden += [&](const std::string&, const max::AdInfo&) { log.push_back("hidden"); };
    max.set_sdk_key("key");
    max.initialize_sdk();
    EXPECT_TRUE(log.empty());
    // Asked for while initialisation is still under way. The expected log has "initialised" before
    // "loaded rwd", so the load does not overtake it.
    max.load_rewarded_ad("rwd");
    w.run_frames(60);
    EXPECT_TRUE(max.is_rewarded_ad_ready("rwd"));
    // Readiness is kept for each ad unit: a loaded "rwd" says nothing about another name.
    EXPECT_FALSE(max.is_rewarded_ad_ready("other unit"));
    max.show_rewarded_ad("rwd");
    // The ad stops being ready as soon as show is called, with no frame in between.
    EXPECT_FALSE(max.is_rewarded_ad_ready("rwd"));
    watch_out();
    EXPECT_EQ(log, (Log{"initialised", "loaded rwd", "displayed", "revenue", "reward", "hidden"}));
}

// Brings out three codes in turn: a load with no fill, a load that fails, and a show with nothing
// loaded. The first two come through the load handler and the third through the display handler,
// and both write to one list.
TEST_F(Networks, MaxFailuresCarryANamedErrorCode) {
    auto& max = max::max_sdk(w);
    std::vector<std::string> codes;
    max.interstitial.on_ad_load_failed +=
        [&](const std::string&, const max::ErrorInfo& e) { codes.emplace_back(max::error_code_name(e.code)); };
    max.interstitial.on_ad_display_failed += [&](const std::string&, const max::ErrorInfo& e, const max::AdInfo&) {
        codes.emplace_back(max::error_code_name(e.code));
    };
    fill(max::kNetwork, FillPolicy::never());
    max.load_interstitial("inter");
    w.run_frames(60);
    // The fill policy is still never, yet the code changes to NetworkError, so a failing load
    // takes precedence over a missing fill.
    net.config(max::kNetwork).failing_loads = true;
    max.load_interstitial("inter");
    w.run_frames(60);
    // Neither load brought an ad, so the show is refused.
    max.show_interstitial("inter");
    w.run_frames(10);
    EXPECT_EQ(codes, (std::vector<std::string>{"NoFill", "NetworkError", "FullscreenAdNotReady"}));
}

TEST_F(Networks, MaxBannerAndMRecAreMadeOnceAndShownOrHiddenByCall) {
    auto& max = max::max_sdk(w);
    int revenue = 0;
    max.banner.on_ad_revenue_paid += [&](const std::string&, const max::AdInfo&) { ++revenue; };
    max.create_banner("banner", max::AdViewPosition::TopLeft);
    max.set_banner_background_color("banner", {0, 0, 0, 1});
    max.create_mrec("mrec", max::AdViewPosition::TopRight);
    w.run_frames(60);
    ASSERT_NE(max.banner_view("banner"), nullptr);
    EXPECT_TRUE(max.banner_view("banner")->loaded);
    // Creating a banner also loads it, but it stays hidden until show_banner is called.
    EXPECT_FALSE(max.banner_view("banner")->shown);
    // Compares the enum's number: TopRight must be 2.
    EXPECT_EQ(static_cast<int>(max.mrec_view("mrec")->position), 2);
    max.show_banner("banner");
    max.show_mrec("mrec");
    w.run_frames(10);
    EXPECT_TRUE(max.banner_view("banner")->shown);
    EXPECT_TRUE(max.mrec_view("mrec")->shown);
    // Both views were shown, but the handler is on the banner format alone, so the MRec adds
    // nothing to the count.
    EXPECT_EQ(revenue, 1);
    max.hide_banner("banner");
    EXPECT_FALSE(max.banner_view("banner")->shown);
    max.show_banner("nothing made");  // not created: nothing happens
    EXPECT_EQ(max.banner_view("nothing made"), nullptr);
}

// ---------------------------------------------------------------- ironSource

TEST_F(Networks, IronSourceKeepsItsOwnRewardedVideoAvailable) {
    auto& is = ironsource::ironsource(w);
    is.on_rewarded_video_ad_rewarded +=
        [&](const ironsource::Placement& p) { log.push_back("rewarded " + p.reward_name); };
    is.validate_integration();
    // No load is ever asked for in this test. Starting up is enough for the network to fetch a
    // rewarded video, which becomes available some frames later.
    is.init("app key");
    EXPECT_FALSE(is.is_rewarded_video_available());
    w.run_frames(60);
    EXPECT_TRUE(is.is_rewarded_video_available());
    is.show_rewarded_video();
    // Gone as soon as the show is asked for; the next one is there only after the running ad has
    // been closed.
    EXPECT_FALSE(is.is_rewarded_video_available());
    watch_out();
    EXPECT_EQ(log, (Log{"rewarded Virtual Item"}));
    EXPECT_TRUE(is.is_rewarded_video_available());  // loaded again by the network after the close
}

TEST_F(Networks, IronSourceRewardedLoadsThatFailAgainAndAgainAreRetriedForever) {
    auto& is = ironsource::ironsource(w);
    net.config(ironsource::kNetwork).failing_loads = true;
    is.init("app key");
    w.run_frames(60 * 60);  // a minute
    EXPECT_FALSE(is.is_rewarded_video_available());
    // At least six requests within 3600 frames, though the test asked for none, shows that the
    // retries go on by themselves.
    EXPECT_GE(net.loads_requested(ironsource::kNetwork, sim::Format::Rewarded), 6);
    net.config(ironsource::kNetwork).failing_loads = false;
    // Eleven seconds give the retry already being waited for time to come round and then to load.
    w.run_frames(11 * 60);
    EXPECT_TRUE(is.is_rewarded_video_available());
}

TEST_F(Networks, IronSourceInterstitialBannerAndPause) {
    auto& is = ironsource::ironsource(w);
    is.on_interstitial_ad_show_failed +=
        [&](const ironsource::IronSourceError& e) { log.push_back("show failed " + std::to_string(e.get_code())); };
    is.on_interstitial_ad_closed += [&] { log.push_back("closed"); };
    is.on_banner_ad_load_failed += [&](const ironsource::IronSourceError&) { log.push_back("banner failed"); };
    is.init("app key");
    // Nothing has been loaded yet, so this is the refusal logged as "show failed 509".
    is.show_interstitial();
    w.run_frames(10);
    is.load_interstitial();
    w.run_frames(60);
    EXPECT_TRUE(is.is_interstitial_ready());
    is.show_interstitial();
    watch_out();
    is.load_banner(ironsource::BannerSize::Banner, ironsource::BannerPosition::Bottom);
    // Asked for before the banner has loaded. The wish to display it is kept, and the banner is
    // visible once the load is answered.
    is.display_banner();
    w.run_frames(60);
    EXPECT_TRUE(is.banner_visible());
    is.hide_banner();
    EXPECT_FALSE(is.banner_visible());
    // Set only now, so that the interstitial and the first banner could load. The banner asked for
    // next is the one that fails.
    fill(ironsource::kNetwork, FillPolicy::never());
    is.load_banner(ironsource::BannerSize::Banner, ironsource::BannerPosition::Bottom);
    w.run_frames(60);
    EXPECT_EQ(log, (Log{"show failed 509", "closed", "banner failed"}));
    is.on_application_pause(true);
    EXPECT_TRUE(is.application_paused());
}

// ---------------------------------------------------------------- Zelvo Ads

class ZelvoListener : public engine::Behaviour,
                      public zelvo::InitializationListener,
                      public zelvo::LoadListener,
                      public zelvo::ShowListener {
public:
    // Each callback adds one line in the order heard, so a test can compare the whole conversation
    // at once. The listener is also a Behaviour, which lets a test destroy it with its object
    // while an answer is still on the way.
    Log heard;
    void OnInitializationComplete() override { heard.push_back("init"); }
    void OnInitializationFailed(zelvo::InitializationError, const std::string&) override {
        heard.push_back("init failed");
    }
    void OnZelvoAdsAdLoaded(const std::string& p) override { heard.push_back("loaded " + p); }
    void OnZelvoAdsFailedToLoad(const std::string& p, zelvo::LoadError e, const std::string&) override {
        // The error is written by name, giving for example "load failed Android_Interstitial_Xtra
        // NO_FILL". The free text message is left out of the line.
        heard.push_back("load failed " + p + " " + std::string(zelvo::error_name(e)));
    }
    void OnZelvoAdsShowFailure(const std::string& p, zelvo::ShowError e, const std::string&) override {
        heard.push_back("show failed " + p + " " + std::string(zelvo::error_name(e)));
    }
    void OnZelvoAdsShowStart(const std::string& p) override { heard.push_back("start " + p); }
    void OnZelvoAdsShowComplete(const std::string& p, zelvo::ShowCompletionState s) override {
        // The state is written as its number: 0 for a skipped ad, 1 for one watched to the end, 2
        // for one closed early.
        heard.push_back("complete " + p + " " + std::to_string(static_cast<int>(s)));
    }
};

TEST_F(Networks, ZelvoLoadsAskedBeforeInitialisationWaitForIt) {
    auto* l = w.create("Zelvo")->add_component<ZelvoListener>();
    auto& z = zelvo::zelvo_ads(w);
    z.initialize("game id", true, l);
    // Asked for in the same frame as initialisation, before that has answered. The load must
    // neither fail nor be lost: it is heard after "init".
    z.load("Android_Interstitial", l);
    EXPECT_TRUE(z.test_mode());
    w.run_frames(60);
    EXPECT_EQ(l->heard, (Log{"init", "loaded Android_Interstitial"}));
}

TEST_F(Networks, ZelvoShowCompletionStateFollowsTheViewerAndAShownPlacementIsUsedUp) {
    const std::vector<std::pair<Viewer, int>> cases = {{Viewer::Watch, 1}, {Viewer::Skip, 0}, {Viewer::Close, 2}};
    for (const auto& [v, state] : cases) {
        // A new world for each case, so that no placement, setting or listener carries over from
        // the last one.
        engine::World world;
        auto* l = world.create("Zelvo")->add_component<ZelvoListener>();
        auto& z = zelvo::zelvo_ads(world);
        sim_network(world).config(zelvo::kNetwork).viewer = v;
        z.initialize("game id", false, l);
        z.load("Android_Rewarded", l);
        world.run_frames(60);
        z.show("Android_Rewarded", l);
        world.run_frames(8 * 60);
        // The first show used the placement up and no load followed, so this one must report
        // NOT_READY, not start again.
        z.show("Android_Rewarded", l);  // not loaded again
        world.run_frames(10);
        EXPECT_EQ(l->heard, (Log{"init", "loaded Android_Rewarded", "start Android_Rewarded",
                                 "complete Android_Rewarded " + std::to_string(state),
                                 "show failed Android_Rewarded NOT_READY"}));
    }
}

TEST_F(Networks, ZelvoNoFillAndAGoneListener) {
    auto* obj = w.create("Zelvo");
    auto* l = obj->add_component<ZelvoListener>();
    auto& z = zelvo::zelvo_ads(w);
    fill(zelvo::kNetwork, FillPolicy::never());
    z.initialize("game id", false, l);
    z.load("Android_Interstitial_Xtra", l);
    w.run_frames(60);
    EXPECT_EQ(l->heard.back(), "load failed Android_Interstitial_Xtra NO_FILL");
    // The first load was answered while the listener lived. This second one is still waiting when
    // the listener's object is destroyed.
    z.load("Android_Interstitial_Xtra", l);
    w.destroy(obj);
    w.run_frames(60);  // the answer finds no listener: dropped (the sanitizers watch this)
    // From here on l points to a destroyed component, so the check asks the network and does not
    // read l->heard.
    EXPECT_FALSE(z.is_loaded("Android_Interstitial_Xtra"));
}

// ---------------------------------------------------------------- Audience Network

TEST_F(Networks, AudienceNetworkRewardedCompletesOnlyWhenWatchedAndLeavingEarlyKillsTheActivity) {
    struct Case {
        Viewer viewer;
        Log want;
    };
    const std::vector<Case> cases = {
        {Viewer::Watch, {"loaded", "impression", "complete", "validated", "closed"}},
        {Viewer::Close, {"loaded", "impression", "activity destroyed", "closed"}},
        {Viewer::Skip, {"loaded", "impression", "closed"}},
    };
    for (const auto& c : cases) {
        viewer(c.viewer);
        // A fresh list for every case, so each expected order starts from "loaded".
        Log heard;
        auto ad = audience_network::audience_network(w).create_rewarded_video("rwd", {"USER_ID", "REWARD_ID"});
        ad->rewarded_video_ad_did_load = [&] { heard.push_back("loaded"); };
        ad->rewarded_video_ad_will_log_impression = [&] { heard.push_back("impression"); };
        ad->rewarded_video_ad_complete = [&] { heard.push_back("complete"); };
        ad->rewarded_video_ad_did_succeed = [&] { heard.push_back("validated"); };
        ad->rewarded_video_ad_activity_destroyed = [&] { heard.push_back("activity destroyed"); };
        ad->rewarded_video_ad_did_close = [&] { heard.push_back("closed"); };
        ad->load_ad();
        w.run_frames(60);
        EXPECT_TRUE(ad->show());
        watch_out();
        EXPECT_EQ(heard, c.want);
    }
}

// Two ways to silence an ad are tried on loads that are still waiting: a is tied to a scene object
// that gets destroyed, and b is disposed of directly.
TEST_F(Networks, AudienceNetworkObjectsFallSilentWhenDisposedOrTheirSceneObjectGoes) {
    auto& an = audience_network::audience_network(w);
    auto* owner = w.create("FB");
    auto a = an.create_interstitial("inter");
    auto b = an.create_interstitial("inter");
    a->register_for_ad_updates(*owner);
    a->interstitial_ad_did_load = [&] { log.push_back("a loaded"); };
    b->interstitial_ad_did_load = [&] { log.push_back("b loaded"); };
    a->load_ad();
    b->load_ad();
    b->dispose();
    // Disposing twice is allowed. Both calls are counted, hence 2, and the ad stays silent.
    b->dispose();
    EXPECT_EQ(b->disposals(), 2);
    w.destroy(owner);
    w.run_frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(b->show());

    // This view is neither disposed of nor tied to an object, and its load is answered. So the
    // silence above came from those two acts and not from a network that had stopped answering.
    auto view = an.create_ad_view("banner", audience_network::AdSize::BannerHeight50);
    view->ad_view_did_load = [&] { log.push_back("banner loaded"); };
    view->load_ad();
    w.run_frames(60);
    EXPECT_TRUE(view->show(audience_network::AdPosition::Bottom));
    EXPECT_TRUE(view->visible());
    EXPECT_EQ(log, (Log{"banner loaded"}));
}

// ---------------------------------------------------------------- faults through a stand-in

TEST_F(Networks, FaultsReachTheGamesHandlersAsARealNetworksWould) {
    struct Case {
        const char* name;
        Fault fault;
        int hidden_before_scene_change;
        int hidden_after;
    };
    // Counts of the hidden callback at two moments: after the ad has run its time, and five frames
    // after the change to "Loading". A late close gives 0 and then 1, so it lands in the next
    // scene, while a doubled one gives 2 before the change and no more after.
    const std::vector<Case> cases = {
        {"closed twice", {FaultKind::Twice, Callback::Closed}, 2, 2},
        {"closed never", {FaultKind::Never, Callback::Closed}, 0, 0},
        {"closed late", {FaultKind::Late, Callback::Closed}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::World world;
        // Two empty scenes are enough, since all that matters is that the scene changes between
        // the two counts.
        world.register_scene("Home", 0, [](engine::World&) {});
        world.register_scene("Loading", 1, [](engine::World&) {});
        world.load_scene_now("Home");
        auto& max = max::max_sdk(world);
        int hidden = 0;
        max.interstitial.on_ad_hidden += [&](const std::string&, const max::AdInfo&) { ++hidden; };
        // Replaces the whole list, so the case's fault is the only one in force. It is set before
        // the load, ahead of every callback of the ad.
        sim_network(world).config(max::kNetwork).faults = {c.fault};
        max.load_interstitial("inter");
        world.run_frames(60);
        max.show_interstitial("inter");
        world.run_frames(8 * 60);
        // A fault in the callback changes only what the game hears: even when no close is
        // reported, the ad itself has left the screen.
        EXPECT_FALSE(sim_network(world).showing());  // the viewer is out of the ad in every case
        EXPECT_EQ(hidden, c.hidden_before_scene_change);
        world.load_scene("Loading");
        world.run_frames(5);
        EXPECT_EQ(hidden, c.hidden_after);
    }
}

}  // namespace
