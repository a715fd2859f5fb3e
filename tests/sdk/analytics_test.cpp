// The analytics client and its outbox: events kept as reported, across a reopen, within the
// bound (oldest first out, and counted), printed as JSON lines; tracking authorisation answers
// on a later frame and never reaches a listener that has gone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/world.h"
#include "sdk/analytics/analytics.h"
#include "sdk/platform.h"

using namespace sdk::analytics;

namespace {

// The process id keeps test programs running side by side apart, and whatever an earlier run left
// is removed. The folder is not created here, so the path returned does not exist yet.
std::filesystem::path fresh_dir(const std::string& name) {
    const auto p = std::filesystem::temp_directory_path() / ("kite-sdk-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    return p;
}

// Puts the same text in both name fields, so a test can tell events apart by sdk_name. In the JSON
// lines, status 1 reads "Clicked" and ad_type 6 reads "Banner".
OutboxEvent ad_event(const std::string& text) {
    OutboxEvent e;
    e.kind = EventKind::Ad;
    e.status = 1;
    e.ad_type = 6;
    e.sdk_name = e.placement = text;
    return e;
}

}  // namespace

TEST(Outbox, EventsSurviveAReopenInOrderAndEachRunIsANewSession) {
    const auto dir = fresh_dir("reopen");
    {
        auto box = Outbox::open(dir, 100);
        ASSERT_TRUE(box);
        EXPECT_EQ(box->session(), 1);
        ASSERT_TRUE(box->append(ad_event("A")));
        ASSERT_TRUE(box->append(ad_event("B")));
    }  // the game quits
    // The inner scope has closed the first outbox, so this open reads back what was stored and
    // begins session 2.
    auto box = Outbox::open(dir, 100);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->session(), 2);
    ASSERT_TRUE(box->append(ad_event("C")));
    const auto events = box->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].sdk_name, "A");
    EXPECT_EQ(events[1].sdk_name, "B");
    EXPECT_EQ(events[2].sdk_name, "C");
    EXPECT_EQ(events[1].session, 1);
    EXPECT_EQ(events[2].session, 2);
    // Sequence numbers go on rising across the reopen and do not start over with the new session.
    EXPECT_LT(events[1].seq, events[2].seq);
    // Three events are stored, but only "C" was written in this session.
    EXPECT_EQ(box->written_this_session(), 1);
    // A reader that only prints starts no session.
    auto reader = Outbox::open(dir, 100, nullptr, false);
    ASSERT_TRUE(reader);
    // The final false given to open keeps the session at 2, where an ordinary open would have made
    // it 3.
    EXPECT_EQ(reader->session(), 2);
}

TEST(Outbox, TheBoundDropsTheOldestFirstAndCountsThemAcrossReopens) {
    const auto dir = fresh_dir("bound");
    {
        auto box = Outbox::open(dir, 3);
        ASSERT_TRUE(box);
        // With room for three, the fourth event pushes out "1" and the fifth pushes out "2",
        // leaving 3, 4 and 5.
        for (const char* t : {"1", "2", "3", "4", "5"}) ASSERT_TRUE(box->append(ad_event(t)));
        EXPECT_EQ(box->size(), 3u);
        EXPECT_EQ(box->dropped(), 2);
    }
    auto box = Outbox::open(dir, 3);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->size(), 3u);
    ASSERT_TRUE(box->append(ad_event("6")));
    std::vector<std::string> kept;
    for (auto& e : box->events()) kept.push_back(e.sdk_name);
    EXPECT_EQ(kept, (std::vector<std::string>{"4", "5", "6"}));
    // The count goes on from the stored 2: event "6" pushed out "3", which makes 3 dropped in all.
    EXPECT_EQ(box->dropped(), 3);
}

TEST(Outbox, ALargeOutboxDropsItsOldestHundredthAtOnceAndASmallerBoundTrimsOnTheNextEvent) {
    const auto dir = fresh_dir("batch");
    {
        auto box = Outbox::open(dir, 200);  // drops 2 at a time
        ASSERT_TRUE(box);
        // The 201st event passes the bound of 200, and a hundredth of that bound, 2 events, goes
        // at once. That leaves 199, from "3" to "201".
        for (int i = 1; i <= 201; ++i) ASSERT_TRUE(box->append(ad_event(std::to_string(i))));
        EXPECT_EQ(box->size(), 199u);
        EXPECT_EQ(box->dropped(), 2);
        const auto events = box->events();
        ASSERT_EQ(events.size(), 199u);
        EXPECT_EQ(events.front().sdk_name, "3");
        EXPECT_EQ(events.back().sdk_name, "201");
    }
    auto smaller = Outbox::open(dir, 50);
    ASSERT_TRUE(smaller);
    // The stored 199 are trimmed by this event. With it there are 200, so 150 must go to reach 50,
    // and the oldest one left is 3 + 150 = 153.
    ASSERT_TRUE(smaller->append(ad_event("202")));
    EXPECT_EQ(smaller->size(), 50u);
    EXPECT_EQ(smaller->events().size(), 50u);
    EXPECT_EQ(smaller->events().front().sdk_name, "153");
    EXPECT_EQ(smaller->dropped(), 2 + 150);
}

// Puts a plain file where the outbox needs its folder. Opening must then return null and fill in
// the error text. The braces around the stream close it first, so the file is in place before the
// open.
TEST(Outbox, AFolderThatCannotHoldTheFileIsReportedNotHidden) {
    const auto dir = fresh_dir("blocked");
    std::filesystem::create_directories(dir.parent_path());
    { std::ofstream(dir.string()) << "a file where the folder should be"; }
    std::string error;
    EXPECT_EQ(Outbox::open(dir, 10, &error), nullptr);
    EXPECT_FALSE(error.empty());
    std::filesystem::remove(dir);
}

TEST(Outbox, JsonLinesEscapeWhatTheTextsHold) {
    OutboxEvent e = ad_event("quote \" back \\ tab \t bell \x07 kite ü");
    e.seq = 7;
    e.session = 2;
    e.frame = 99;
    EXPECT_EQ(to_json_line(e),
              "{\"seq\":7,\"session\":2,\"frame\":99,\"kind\":\"ad\",\"action\":\"Clicked\",\"ad_type\":\"Banner\","
              "\"sdk_name\":\"quote \\\" back \\\\ tab \\t bell \\u0007 kite ü\",\"placement\":\"quote \\\" back \\\\ "
              "tab \\t bell \\u0007 kite ü\",\"before_initialise\":false}");
    // A progression event prints its own fields and leaves out those of ads. The sequence, session
    // and frame were never set, so they print as 0.
    OutboxEvent p;
    p.kind = EventKind::Progression;
    p.status = 2;
    p.progression = "LEVEL_-4";
    p.score = 3;
    p.before_initialise = true;
    EXPECT_EQ(to_json_line(p),
              "{\"seq\":0,\"session\":0,\"frame\":0,\"kind\":\"progression\",\"status\":\"Complete\",\"progression\":"
              "\"LEVEL_-4\",\"score\":3,\"before_initialise\":true}");
}

TEST(Analytics, EveryEventIsStoredAsReportedWithItsFrameAndWhetherTheSdkWasReady) {
    engine::World w;
    auto& a = analytics(w);
    // Reported before initialize, so it must be stored with before_initialise true. No score is
    // given, and that is kept as absent, not as 0.
    a.add_progression_event(ProgressionStatus::Start, "LEVEL_1");  // before initialise: kept all the same
    a.initialize();
    w.run_frames(3);
    a.add_progression_event(ProgressionStatus::Complete, "LEVEL_1", 3);
    a.add_ad_event(AdAction::Clicked, AdType::RewardedVideo, "MONEY_RWD_CALL", "MONEY_VIDEO_CALL");
    const auto events = a.outbox().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(events[0].before_initialise);
    EXPECT_EQ(events[0].status, 1);
    EXPECT_FALSE(events[0].score.has_value());
    EXPECT_FALSE(events[1].before_initialise);
    // Three frames ran before this event was reported, and the stored frame says so.
    EXPECT_EQ(events[1].frame, 3u);
    EXPECT_EQ(events[1].score, 3);
    EXPECT_EQ(events[2].kind, EventKind::Ad);
    EXPECT_EQ(events[2].ad_type, 2);
    EXPECT_EQ(events[2].placement, "MONEY_VIDEO_CALL");
}

namespace {
// Writes down which of the four answers arrived. As a Behaviour it belongs to a game object, so a
// test can destroy it while its request is still open.
class Reporter : public engine::Behaviour, public TrackingAuthorizationListener {
public:
    std::vector<std::string> heard;
    void GameAnalyticsATTListenerNotDetermined() override { heard.push_back("not determined"); }
    void GameAnalyticsATTListenerRestricted() override { heard.push_back("restricted"); }
    void GameAnalyticsATTListenerDenied() override { heard.push_back("denied"); }
    void GameAnalyticsATTListenerAuthorized() override { heard.push_back("authorized"); }
};
}  // namespace

TEST(Analytics, TrackingAuthorisationAnswersOnALaterFrameWithTheAnswerSet) {
    const std::vector<std::pair<TrackingAnswer, std::string>> cases = {
        {TrackingAnswer::NotDetermined, "not determined"},
        {TrackingAnswer::Restricted, "restricted"},
        {TrackingAnswer::Denied, "denied"},
        {TrackingAnswer::Authorized, "authorized"},
    };
    for (const auto& [answer, want] : cases) {
        engine::World w;
        auto* r = w.create("GA")->add_component<Reporter>();
        // The answer is chosen before the request, and each case has its own world, so no earlier
        // choice carries over.
        analytics(w).set_tracking_answer(answer);
        analytics(w).request_tracking_authorization(r);
        // The request itself must not call the listener; the answer comes only once frames run.
        EXPECT_TRUE(r->heard.empty());
        w.run_frames(10);
        EXPECT_EQ(r->heard, std::vector<std::string>{want});
    }
}

TEST(Analytics, AListenerDestroyedBeforeTheAnswerHearsNothing) {
    engine::World w;
    auto* obj = w.create("GA");
    auto* gone = obj->add_component<Reporter>();
    auto* kept = w.create("GA copy")->add_component<Reporter>();
    analytics(w).request_tracking_authorization(gone);
    analytics(w).request_tracking_authorization(kept);
    // Destroyed while both requests are open. From here on gone must not be used, so only kept is
    // examined.
    w.destroy(obj);
    w.run_frames(10);  // the answer for the listener that is gone is dropped (the sanitizers watch this)
    // No answer was set in this test, so "authorized" is what a request gets by default.
    EXPECT_EQ(kept->heard, std::vector<std::string>{"authorized"});
    // The dropped answer has left the queue too and is not kept waiting for a listener that will
    // never return.
    EXPECT_EQ(sdk::sim_network(w).pending_callbacks(), 0u);
}
