// The built-in player, through the real command line: it reaches string fights, cuts rivals,
// and says so in one line; the same seed plays the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sstream>

#include "app/app.h"
#include "app/autoplay.h"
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
    const int code = kite_app::run({"--headless", "--scene", "Kite_Fly", "--autoplay", "--seconds", seconds, "--seed", seed,
                                    "--data-dir", test_util::temp_dir("autoplay-" + tag)},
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
    long long frames = -1;
    std::string line, log;
};

LevelsRun autoplay_levels(const char* levels, const std::string& tag) {
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--autoplay", "--levels", levels, "--seed", "1", "--log", "--data-dir",
                                    test_util::temp_dir(tag)},
                                   out, err);
    EXPECT_EQ(code, 0) << err.str();
    LevelsRun r;
    r.line = out.str();
    r.log = err.str();
    int end = -1;
    std::sscanf(r.line.c_str(), "levels=%d won=%d lost=%d rivals_cut=%d coins=%d kites_owned=%d spins=%d frames=%lld\n%n",
                &r.levels, &r.won, &r.lost, &r.rivals, &r.coins, &r.kites_owned, &r.spins, &r.frames, &end);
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
