// The built-in player, through the real command line: it reaches string fights, cuts rivals,
// and says so in one line; the same seed plays the same game.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "app/app.h"
#include "app/autoplay.h"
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

TEST(Autoplay, PlaysFiveLevelsFromTheHomeScreenThroughTheirEndScreens) {
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--autoplay", "--levels", "5", "--seed", "1", "--data-dir",
                                    test_util::temp_dir("autoplay-levels")},
                                   out, err);
    ASSERT_EQ(code, 0) << err.str();
    const std::string line = out.str();
    int levels = -1, won = -1, lost = -1, rivals = -1, coins = -1, spins = -1, end = -1;
    long long frames = -1;
    std::sscanf(line.c_str(), "levels=%d won=%d lost=%d rivals_cut=%d coins=%d spins=%d frames=%lld\n%n", &levels, &won,
                &lost, &rivals, &coins, &spins, &frames, &end);
    ASSERT_EQ(end, static_cast<int>(line.size())) << "not the one summary line: '" << line << "'";
    EXPECT_EQ(levels, 5);
    EXPECT_EQ(won + lost, 5);
    EXPECT_GE(rivals, 2 * won) << "a won level cut its target, two at least";
    // First-run coins, the welcome bonus (30 to 79) and the wheel's prize (10 at least), 15 to
    // 24 a rival cut, and 30 to 44 a rival for each won level.
    EXPECT_EQ(spins, 1) << "the bonus's one spin, taken on the wheel";
    EXPECT_GE(coins, 100 + 30 + 10 + rivals * 15);
    EXPECT_GT(frames, 5 * 180) << "each level has its two seconds before the screen";
}

TEST(Autoplay, TheLastLevelsScreenStaysUpBeforeTheRunEnds) {
    // Seed 3 wins level 1. The run's frames go on for the hold after the screen shows, so a
    // recording keeps the end sound and the lowered music after it.
    std::ostringstream out, err;
    const int code = kite_app::run({"--headless", "--autoplay", "--levels", "1", "--seed", "3", "--log", "--data-dir",
                                    test_util::temp_dir("autoplay-hold")},
                                   out, err);
    ASSERT_EQ(code, 0) << err.str();
    int levels = -1, won = -1;
    long long frames = -1;
    const std::string line = out.str();
    std::sscanf(line.c_str(), "levels=%d won=%d", &levels, &won);
    if (const auto f = line.find(" frames="); f != std::string::npos) frames = std::stoll(line.substr(f + 8));
    EXPECT_EQ(levels, 1);
    EXPECT_EQ(won, 1);
    const std::string log = err.str();
    const auto at = log.find(" s: level-complete screen");
    ASSERT_NE(at, std::string::npos) << log;
    const auto from = log.rfind("Autoplay ", at);
    ASSERT_NE(from, std::string::npos);
    const double shown = std::stod(log.substr(from + 9, at - from - 9));
    EXPECT_EQ(log.find(" s: level-complete screen", at + 1), std::string::npos) << "no second level was played";
    const double ran = static_cast<double>(frames) / 60.0;
    EXPECT_GE(ran, shown + kite_app::Autoplay::kLastScreenHold - 1e-6);
    EXPECT_LT(ran, shown + kite_app::Autoplay::kLastScreenHold + 0.1);
}
