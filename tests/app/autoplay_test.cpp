// The built-in player, through the real command line: it reaches string fights, cuts rivals,
// and says so in one line; the same seed plays the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/autoplay.h"
#include "engine/prefs/prefs.h"
#include "game/state/prefs_keys.h"
#include "scenes/home/tuning.h"
#include "test_util.h"

namespace {

struct Tally {
    int fights = -1, rivals_cut = -1, player_cut = -1;
    long long frames = -1;
    std::string line;
};

Tally autoplay(const std::string& seed, const std::string& seconds, const std::string& tag) {
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--scene", "Kite_Fly", "--autoplay", "--seconds", seconds, "--seed",
                                    seed, "--data-dir", test_util::temp_dir("autoplay-" + tag)},
                                   out, err);
    EXPECT_EQ(code, 0) << err.str();
    Tally t;
    t.line = out.str();
    // Exactly the one line: sscanf's %n is set only when the whole pattern matched.
    Tally read;
    int end = -1;
    std::sscanf(t.line.c_str(), "fights=%d rivals_cut=%d player_cut=%d frames=%lld\n%n", &read.fights, &read.rivals_cut,
                &read.player_cut, &read.frames, &end);
    if (end == static_cast<int>(t.line.size()) && t.line.find('\n') == t.line.size() - 1) {
        read.line = t.line;
        t = read;
    }
    return t;
}

}  // namespace

TEST(Autoplay, FightsAndCutsRivalsInOneLine) {
    const Tally t = autoplay("1", "120", "a");
    ASSERT_GE(t.fights, 0) << "not the one summary line: '" << t.line << "'";
    EXPECT_GE(t.fights, 1);
    EXPECT_GE(t.rivals_cut, 1);
    EXPECT_EQ(t.frames, 120 * 60);
    EXPECT_LE(t.rivals_cut + t.player_cut, t.fights);  // every cut ends a fight
}

TEST(Autoplay, SameSeedSameGame) {
    const Tally a = autoplay("7", "40", "b");
    const Tally b = autoplay("7", "40", "c");
    ASSERT_GE(a.fights, 0);
    EXPECT_EQ(a.line, b.line);
}

TEST(Autoplay, LosesSomeAndRestartsAfterwards) {
    // Over five minutes the built-in player both wins and loses; after each loss it plays on.
    const Tally t = autoplay("1", "300", "d");
    EXPECT_GE(t.player_cut, 1);
    EXPECT_GE(t.rivals_cut, 1);
    EXPECT_GT(t.fights, t.player_cut + 1);  // it kept fighting after being cut
}

namespace {

struct LevelsRun {
    int levels = -1, won = -1, lost = -1, rivals = -1, coins = -1, kites_owned = -1, spins = -1;
    int interstitials = -1, rewarded = -1;
    long long events = -1, frames = -1;
    std::string line, log;
};

LevelsRun autoplay_levels(const char* levels, const std::string& tag) {
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--autoplay", "--levels", levels, "--seed", "1", "--log",
                                    "--data-dir", test_util::temp_dir(tag)},
                                   out, err);
    EXPECT_EQ(code, 0) << err.str();
    LevelsRun r;
    r.line = out.str();
    r.log = err.str();
    int end = -1;
    std::sscanf(r.line.c_str(),
                "levels=%d won=%d lost=%d rivals_cut=%d coins=%d kites_owned=%d spins=%d interstitials=%d rewarded=%d "
                "events=%lld frames=%lld\n%n",
                &r.levels, &r.won, &r.lost, &r.rivals, &r.coins, &r.kites_owned, &r.spins, &r.interstitials,
                &r.rewarded, &r.events, &r.frames, &end);
    EXPECT_EQ(end, static_cast<int>(r.line.size())) << "not the one summary line: '" << r.line << "'";
    return r;
}

// The kite the bot's log says it bought and the one it says the next level flew, or 0.
int logged_kite(const std::string& log, const std::string& what) {
    const auto at = log.find("Autoplay " + what + " kite ");
    return at == std::string::npos ? 0 : std::atoi(log.c_str() + at + what.size() + 15);
}

}  // namespace

TEST(Autoplay, PlaysFiveLevelsFromTheHomeScreenThroughTheirEndScreens) {
    const LevelsRun r = autoplay_levels("5", "autoplay-levels");
    EXPECT_EQ(r.levels, 5);
    EXPECT_EQ(r.won + r.lost, 5);
    EXPECT_GE(r.rivals, 2 * r.won) << "a won level cut its target, two at least";
    // First-run coins, the welcome bonus (30 to 79) and the wheel's prize (10 at least), 15 to
    // 24 a rival cut, and 30 to 44 a rival for each won level, less what a kite from the shop cost.
    EXPECT_EQ(r.spins, 1) << "the bonus's one spin, taken on the wheel";
    const int bought = logged_kite(r.log, "bought");
    const int spent = bought ? home::default_tuning().prices.list(96)[static_cast<std::size_t>(bought - 1)] : 0;
    EXPECT_GE(r.coins, 100 + 30 + 10 + r.rivals * 15 - spent);
    EXPECT_GT(r.frames, 5 * 180) << "each level has its two seconds before the screen";
    // Every network fills and the viewer watches: each end screen but the last (the run stops
    // as it shows) brings an interstitial, and the bot took a video somewhere in five screens.
    EXPECT_GE(r.interstitials, 4);
    EXPECT_GE(r.rewarded, 1);
    EXPECT_GE(r.events, 5 + 5 + 4) << "a start and an end a level, an interstitial request a screen";
}

TEST(Autoplay, BuysTheFirstCoinKiteItCanAffordAndFliesIt) {
    const LevelsRun r = autoplay_levels("12", "autoplay-shop");
    EXPECT_EQ(r.levels, 12);
    EXPECT_EQ(r.kites_owned, 2) << "kite 1 and the one bought";
    const int bought = logged_kite(r.log, "bought");
    EXPECT_EQ(bought, 2) << "the cheapest coin kite is the first the coins reach";
    EXPECT_EQ(logged_kite(r.log, "flies"), bought) << "the next level flies the kite bought";
}

TEST(Autoplay, TheLastLevelsScreenStaysUpBeforeTheRunEnds) {
    // The run's frames go on for the hold after the screen shows, so a recording keeps the end
    // sound and the lowered music after it; no second level starts meanwhile.
    const LevelsRun r = autoplay_levels("1", "autoplay-hold");
    EXPECT_EQ(r.levels, 1);
    const auto at = r.log.find(" screen\n");
    ASSERT_NE(at, std::string::npos) << r.log;
    const auto from = r.log.rfind("Autoplay ", at);
    ASSERT_NE(from, std::string::npos);
    const double shown = std::atof(r.log.c_str() + from + 9);
    EXPECT_EQ(r.log.find("level in play", at), std::string::npos) << "no second level was played";
    const double ran = static_cast<double>(r.frames) / 60.0;
    EXPECT_GE(ran, shown + kite_app::Autoplay::kLastScreenHold - 1e-6);
    EXPECT_LT(ran, shown + kite_app::Autoplay::kLastScreenHold + 0.1);
}

namespace {

struct EndToEnd {
    std::map<std::string, long long> field;
    std::vector<std::string> events;  // --events, one JSON line each
};

EndToEnd levels_with_ads(const std::string& ads, const std::string& seed, const std::string& tag) {
    const std::string dir = test_util::temp_dir("autoplay-ads-" + tag);
    std::ostringstream out, err;
    EXPECT_EQ(
        kite_app::run({"--headless", "--autoplay", "--levels", "5", "--ads", ads, "--seed", seed, "--data-dir", dir},
                      out, err),
        0)
        << err.str();
    EndToEnd r;
    std::istringstream words(out.str());
    std::vector<std::string> names;
    for (std::string w; words >> w;) {
        const auto eq = w.find('=');
        if (eq == std::string::npos) continue;
        names.push_back(w.substr(0, eq));
        r.field[w.substr(0, eq)] = std::stoll(w.substr(eq + 1));
    }
    // The line, in its order; the fields other pieces of the game add sit between coins and
    // the ad counts.
    EXPECT_EQ(names.front(), "levels") << out.str();
    EXPECT_EQ(names.back(), "frames") << out.str();
    std::ostringstream listed, note;
    EXPECT_EQ(kite_app::run({"--events", "--data-dir", dir}, listed, note), 0) << note.str();
    std::istringstream lines(listed.str());
    for (std::string l; std::getline(lines, l);) r.events.push_back(l);
    return r;
}

int count_with(const std::vector<std::string>& events, const std::string& part) {
    int n = 0;
    for (const auto& e : events) n += e.find(part) != std::string::npos;
    return n;
}

}  // namespace

TEST(Autoplay, RandomFillsCountTheirAdsAndTheOutboxListsTheRunInOrder) {
    const EndToEnd r = levels_with_ads("random", "2", "random");
    for (const char* f :
         {"levels", "won", "lost", "rivals_cut", "coins", "interstitials", "rewarded", "events", "frames"})
        EXPECT_TRUE(r.field.count(f)) << f;
    EXPECT_EQ(r.field.at("levels"), 5);
    EXPECT_GE(r.field.at("interstitials"), 1);
    // Everything reported was kept, in the order it happened.
    ASSERT_EQ(static_cast<long long>(r.events.size()), r.field.at("events"));
    long long last_seq = 0;
    for (const auto& e : r.events) {
        const long long seq = std::stoll(e.substr(e.find("\"seq\":") + 6));
        EXPECT_GT(seq, last_seq) << e;
        last_seq = seq;
    }
    // Each level is a start, then its end, before the next start.
    std::string progression;
    for (const auto& e : r.events) {
        if (e.find("\"status\":\"Start\"") != std::string::npos) progression += 'S';
        if (e.find("\"status\":\"Complete\"") != std::string::npos) progression += 'C';
        if (e.find("\"status\":\"Fail\"") != std::string::npos) progression += 'F';
    }
    std::string expected_shape;
    for (const char c : progression) expected_shape += c == 'S' ? 'S' : 'E';
    EXPECT_EQ(progression.size(), 10u) << progression;
    EXPECT_EQ(expected_shape, "SESESESESE") << progression;
    EXPECT_EQ(count_with(r.events, "\"status\":\"Complete\""), r.field.at("won"));
    EXPECT_EQ(count_with(r.events, "\"status\":\"Fail\""), r.field.at("lost"));
    // Every rewarded video watched to its end was reported done once; every interstitial that
    // came off the screen had been reported shown.
    EXPECT_EQ(count_with(r.events, "\"sdk_name\":\"TOTAL_RWD_VIDEO__DONE\""), r.field.at("rewarded"));
    EXPECT_GE(count_with(r.events, "\"sdk_name\":\"INS_ADS_DONE\""), r.field.at("interstitials"));
    EXPECT_GE(count_with(r.events, "\"sdk_name\":\"INS_ADS_CALL\""), 4);
}

TEST(Autoplay, WithNoFillNoAdIsCountedAndTheLevelsStillEnd) {
    const EndToEnd r = levels_with_ads("none", "2", "none");
    EXPECT_EQ(r.field.at("levels"), 5);
    EXPECT_EQ(r.field.at("interstitials"), 0);
    EXPECT_EQ(r.field.at("rewarded"), 0);
    EXPECT_EQ(count_with(r.events, "INS_ADS_DONE"), 0);
    EXPECT_GE(count_with(r.events, "\"sdk_name\":\"INS_ADS_CALL\""), 4) << "asked for all the same";
    // It asked for an end screen's video, none came, and it pressed on with the plain button.
    EXPECT_GE(count_with(r.events, "_RWD_CLICK\""), 1);
    EXPECT_EQ(count_with(r.events, "TOTAL_RWD_VIDEO__DONE"), 0);
}

// A home screen that greets the player with the special reward and the rate prompt: the bot
// answers both, as a player would, and still gets to a level.
TEST(Autoplay, AnswersTheHomeScreensPromptsAndGoesOnToALevel) {
    const std::string dir = test_util::temp_dir("autoplay-prompts");
    {
        engine::Prefs::OpenResult store = engine::Prefs::open(dir);
        ASSERT_TRUE(store.prefs);
        store.prefs->set_int(keys::OPEN_SP_REWARD_DIALOG, 1);
        store.prefs->set_int(keys::RateDialog_Open, 1);
    }
    std::ostringstream out, err;
    ASSERT_EQ(kite_app::run({"--headless", "--autoplay", "--seconds", "40", "--seed", "1", "--log", "--data-dir", dir},
                            out, err),
              0)
        << err.str();
    EXPECT_NE(err.str().find("level in play"), std::string::npos) << err.str();
    engine::Prefs::OpenResult store = engine::Prefs::open(dir);
    ASSERT_TRUE(store.prefs);
    EXPECT_EQ(store.prefs->get_int(keys::OPEN_SP_REWARD_DIALOG), 0) << "the special reward was shown";
}
