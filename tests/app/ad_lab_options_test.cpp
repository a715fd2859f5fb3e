// The ad lab on the command line: --ads and --ad-viewer are read or refused in plain words,
// and --events prints the analytics outbox of the data folder as JSON lines and exits.
#include <gtest/gtest.h>

#include <sstream>

#include "app/app.h"
#include "app/options.h"
#include "sdk/analytics/outbox.h"
#include "test_util.h"

using kite_app::AdFill;
using kite_app::AdViewer;
using kite_app::parse_options;

// The cases mix the two ways to give a value, "--ads none" and "--ads=random", and leave out each
// option in turn to check that reading one does not disturb the other's default.
TEST(AdLabOptions, FillAndViewerAreReadAndDefaultToAllAndUnset) {
    struct Case {
        std::vector<std::string> args;
        AdFill fill;
        std::optional<AdViewer> viewer;
    };
    const std::vector<Case> cases = {
        {{}, AdFill::All, std::nullopt},
        {{"--ads", "none"}, AdFill::None, std::nullopt},
        {{"--ads=random", "--ad-viewer", "skip"}, AdFill::Random, AdViewer::Skip},
        {{"--ads", "all", "--ad-viewer=close"}, AdFill::All, AdViewer::Close},
        {{"--ad-viewer", "watch"}, AdFill::All, AdViewer::Watch},
    };
    for (const auto& c : cases) {
        const auto r = parse_options(c.args);
        // Stops at the first refused case and prints the parser's own words, since the options of
        // a failed parse would tell nothing.
        ASSERT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.options.ads, c.fill);
        EXPECT_EQ(r.options.ad_viewer, c.viewer);
        EXPECT_FALSE(r.options.events);
    }
    EXPECT_TRUE(parse_options({"--events"}).options.events);
}

TEST(AdLabOptions, BadValuesSayWhatIsWanted) {
    // Three kinds of mistake: a value missing at the end of the line, a word outside the list, and
    // a value given to a plain flag.
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases = {
        {{"--ads"}, "--ads needs 'all', 'none' or 'random'"},
        {{"--ads", "some"}, "not 'some'"},
        {{"--ad-viewer"}, "--ad-viewer needs 'watch', 'skip' or 'close'"},
        {{"--ad-viewer", "stare"}, "not 'stare'"},
        {{"--events=yes"}, "--events takes no value"},
    };
    for (const auto& [args, want] : cases) {
        const auto r = parse_options(args);
        EXPECT_FALSE(r.ok());
        // Looks for a fragment, so the rest of the message can be reworded without touching this
        // test.
        EXPECT_NE(r.error.find(want), std::string::npos) << r.error;
    }
}

TEST(AdLabOptions, HelpNamesTheAdLab) {
    const std::string u = kite_app::usage();
    for (const char* word : {"--ads FILL", "--ad-viewer WHAT", "--events", "'random'", "'close'"})
        EXPECT_NE(u.find(word), std::string::npos) << word;
}

TEST(AdLabOptions, EventsPrintsTheOutboxAsJsonLinesAndExits) {
    const std::string dir = test_util::temp_dir("events");
    std::ostringstream out, err;
    ASSERT_EQ(kite_app::run({"--events", "--data-dir", dir}, out, err), kite_app::kExitOk);
    // With no events the output stream stays empty and the note goes to the error stream, so a
    // program reading the JSON lines never meets prose.
    EXPECT_EQ(out.str(), "");
    EXPECT_NE(err.str().find("No analytics events"), std::string::npos);
    {
        // The inner block closes this outbox before the second run opens the same folder.
        auto box = sdk::analytics::Outbox::open(dir, 100);
        ASSERT_TRUE(box);
        sdk::analytics::OutboxEvent start;
        start.kind = sdk::analytics::EventKind::Progression;
        start.status = 1;
        start.progression = "LEVEL_3";
        ASSERT_TRUE(box->append(start));
        sdk::analytics::OutboxEvent call;
        // The kind is left at its default, which prints as "ad" below. The same status 1 reads
        // "Start" for a progression event and "Clicked" for an ad event, and ad type 6 reads
        // "Banner".
        call.status = 1;
        call.ad_type = 6;
        call.sdk_name = call.placement = "INS_ADS_CALL";
        ASSERT_TRUE(box->append(call));
    }
    std::ostringstream out2, err2;
    ASSERT_EQ(kite_app::run({"--events", "--data-dir", dir}, out2, err2), kite_app::kExitOk);
    // Compared whole, so the order of the fields is fixed too. Fields that do not belong to a kind
    // are left out: the progression line has no placement, and the ad line no progression.
    EXPECT_EQ(out2.str(),
              "{\"seq\":1,\"session\":1,\"frame\":0,\"kind\":\"progression\",\"status\":\"Start\",\"progression\":"
              "\"LEVEL_3\",\"before_initialise\":false}\n"
              "{\"seq\":2,\"session\":1,\"frame\":0,\"kind\":\"ad\",\"action\":\"Clicked\",\"ad_type\":\"Banner\","
              "\"sdk_name\":\"INS_ADS_CALL\",\"placement\":\"INS_ADS_CALL\",\"before_initialise\":false}\n");
    EXPECT_NE(err2.str().find("2 analytics events kept"), std::string::npos) << err2.str();
}
