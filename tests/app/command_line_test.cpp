// kite-fight's command line and start-up: bad options exit with 2 and say why, the data
// folder is where a desktop keeps it, a folder in use stops the game, pictures get written.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/app.h"
#include "app/options.h"
#include "engine/prefs/prefs.h"
#include "test_util.h"

using kite_app::parse_options;
using kite_app::run;

namespace {

struct Result {
    int code;
    std::string out, err;
};
// Runs the program inside the test process: two string streams take the console's place, and the
// exit code comes back as a value, so a refused start can be checked like any other result. `args`
// holds the options alone, without the program's name in front.
Result run_with(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = run(args, out, err);
    return {code, out.str(), err.str()};
}

}  // namespace

TEST(CommandLine, BadOptionsPrintUsageAndExitWithTwo) {
    struct Case {
        std::vector<std::string> args;
        // A piece of the message, not all of it, so the words around it can change without
        // touching the table.
        const char* says;
    };
    const Case cases[] = {
        {{"--fly-faster"}, "unknown option '--fly-faster'"},
        {{"stray"}, "unknown option 'stray'"},
        {{"--frames"}, "--frames needs"},
        {{"--frames", "ten"}, "'ten'"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "-5"}, "at least 1"},
        {{"--seconds", "-1"}, "above 0"},
        {{"--seconds", "nan"}, "'nan'"},
        {{"--seconds"}, "--seconds needs"},
        {{"--fixed-dt", "0"}, "--fixed-dt"},
        {{"--fixed-dt", "2"}, "--fixed-dt"},
        {{"--seed", "-3"}, "--seed"},
        {{"--seed", "1.5"}, "--seed"},
        {{"--scene"}, "--scene needs"},
        {{"--data-dir"}, "--data-dir needs"},
        {{"--screenshot"}, "--screenshot needs"},
        {{"--weather", "4"}, "1, 2 or 3"},
        {{"--renderer", "vulkan"}, "'auto', 'gpu' or 'software', not 'vulkan'"},
        {{"--renderer"}, "--renderer needs"},
        {{"--screenshot-at", "noon", "--screenshot", "x.png"}, "'noon'"},
        {{"--screenshot-at", "fight"}, "needs --screenshot"},
        {{"--headless=yes"}, "takes no value"},
        {{"--headless", "--frames", "3", "--scene", "Nowhere"}, "no scene called 'Nowhere'"},
    };
    const std::string dir = test_util::temp_dir("badopts");
    for (const auto& c : cases) {
        // The folder goes in front so that a case such as `--frames` stays last on the line. Put
        // behind it, `--data-dir` would stand where the missing number belongs, and the case would
        // test something else.
        std::vector<std::string> args{"--data-dir", dir};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run_with(args);
        EXPECT_EQ(r.code, kite_app::kExitUsage) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << c.says;
    }
    const Result r = run_with({"--frames", "x"});
    EXPECT_NE(r.err.find("Usage: kite-fight"), std::string::npos);
}

TEST(CommandLine, GoodOptionsAreRead) {
    // Mixes the two ways to give a value: `--seconds=2.5` as one argument, the others as an option
    // followed by its value. Flags such as `--autoplay` stand among them and must not swallow what
    // comes next.
    const auto r = parse_options({"--headless",
                                  "--scene",
                                  "Home",
                                  "--frames",
                                  "30",
                                  "--seconds=2.5",
                                  "--fixed-dt",
                                  "0.02",
                                  "--seed",
                                  "18446744073709551615",
                                  "--data-dir",
                                  "/tmp/x",
                                  "--screenshot",
                                  "a.png",
                                  "--screenshot-at",
                                  "fight",
                                  "--weather",
                                  "3",
                                  "--autoplay",
                                  "--offline",
                                  "--log",
                                  "--renderer",
                                  "software"});
    ASSERT_TRUE(r.ok()) << r.error;
    const auto& o = r.options;
    EXPECT_TRUE(o.headless && o.autoplay && o.offline && o.log);
    EXPECT_EQ(o.scene, "Home");
    EXPECT_EQ(*o.frames, 30);
    EXPECT_DOUBLE_EQ(*o.seconds, 2.5);
    EXPECT_DOUBLE_EQ(*o.fixed_dt, 0.02);
    // 2^64 - 1, the largest unsigned 64-bit number. A parser that went through a signed type or a
    // double would lose it: just below 2^64, doubles lie 2048 apart.
    EXPECT_EQ(*o.seed, 18446744073709551615ull);
    EXPECT_EQ(*o.data_dir, "/tmp/x");
    EXPECT_EQ(*o.screenshot, "a.png");
    EXPECT_EQ(o.screenshot_at, kite_app::ShotMoment::Fight);
    EXPECT_EQ(*o.weather, 3);
    EXPECT_EQ(o.renderer, engine::sdl::RendererChoice::Software);
    EXPECT_EQ(parse_options({"--renderer=gpu"}).options.renderer, engine::sdl::RendererChoice::Gpu);
    // An empty command line is valid and yields the defaults.
    const auto plain = parse_options({});
    ASSERT_TRUE(plain.ok());
    EXPECT_FALSE(plain.options.headless);
    EXPECT_EQ(plain.options.scene, "Home");
    EXPECT_EQ(plain.options.renderer, engine::sdl::RendererChoice::Auto);
}

TEST(CommandLine, HelpAndVersionGoToStdout) {
    Result r = run_with({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--autoplay"), std::string::npos);
    EXPECT_TRUE(r.err.empty());
    r = run_with({"--version"});
    EXPECT_EQ(r.code, 0);
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    EXPECT_EQ(r.out.rfind("kite-fight ", 0), 0u);
}

TEST(CommandLine, DataFolderFollowsTheDesktopsRules) {
    // Makes a getenv-like function over a fixed map, leaving the real environment alone. The inner
    // lambda keeps its own copy of the map, because `vars` is gone once `env` returns and the
    // c_str pointers must stay valid as long as the callable lives. A name not in the map gives
    // null, as getenv does.
    auto env = [](std::map<std::string, std::string> vars) {
        return [vars](const char* name) -> const char* {
            auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    };
    EXPECT_EQ(kite_app::default_data_dir(env({{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}})), "/data/kite-fight");
    EXPECT_EQ(kite_app::default_data_dir(env({{"HOME", "/home/p"}})), "/home/p/.local/share/kite-fight");
    EXPECT_EQ(kite_app::default_data_dir(env({{"XDG_DATA_HOME", "relative"}, {"HOME", "/home/p"}})),
              "/home/p/.local/share/kite-fight");  // a relative XDG path is to be ignored
    // With neither variable set there is no place to name, so the answer is empty rather than a
    // path relative to the current folder.
    EXPECT_EQ(kite_app::default_data_dir(env({})), "");
}

TEST(CommandLine, AFolderInUseStopsTheGameADamagedStoreIsMovedAside) {
    const std::string dir = test_util::temp_dir("locked");
    {
        // `held` keeps the store open until the closing brace, so the run below meets a folder in
        // use even though both sit in one process.
        auto held = engine::Prefs::open(dir);
        ASSERT_EQ(held.status, engine::Prefs::OpenStatus::Ok);
        const Result r = run_with({"--headless", "--frames", "1", "--data-dir", dir});
        EXPECT_EQ(r.code, kite_app::kExitDataInUse);
        EXPECT_FALSE(r.err.empty());
    }
    const std::string bad = test_util::temp_dir("damaged");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the game opens it.
    std::ofstream(bad + "/" + engine::Prefs::kFileName) << "this is not a database, just words";
    const Result r = run_with({"--headless", "--frames", "2", "--data-dir", bad});
    // Unlike a folder in use, a damaged store is not fatal: the run goes on to its end.
    EXPECT_EQ(r.code, 0);
    EXPECT_FALSE(r.err.empty());  // the player is told where the old file went
}

TEST(CommandLine, HeadlessScreenshotIsA1280x720Png) {
    const std::string dir = test_util::temp_dir("shot");
    const std::string file = dir + "/shot.png";
    const Result r = run_with({"--headless", "--scene", "Kite_Fly", "--frames", "20", "--weather", "2", "--data-dir",
                               dir, "--screenshot", file});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(r.out.empty());
    std::ifstream f(file, std::ios::binary);
    // The extra parentheses keep this a variable; without them it would be read as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A PNG starts with 8 signature bytes, then the first chunk's 4-byte length and 4-byte type,
    // so the width sits at bytes 16 to 19 and the height at 20 to 23. The size check keeps those
    // reads inside the string.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    // PNG stores numbers highest byte first. The casts stop a byte of 128 or more from turning
    // negative: 720 is 00 00 02 D0, and 2 * 256 + 208 works only if D0 counts as 208.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    EXPECT_EQ(be32(16), 1280);
    EXPECT_EQ(be32(20), 720);
    // --weather was kept for the next run.
    auto prefs = engine::Prefs::open(dir);
    ASSERT_TRUE(prefs.prefs);
    EXPECT_EQ(prefs.prefs->get_int("SelectedWeather"), 2);
}

TEST(CommandLine, ScreenshotFileNamesSortByTime) {
    // Two-digit padding makes alphabetical order equal time order: 9 o'clock is `09` and sorts
    // before `10`, where a bare `9` would come after it.
    EXPECT_EQ(kite_app::screenshot_file_name(2026, 1, 14, 9, 5, 3), "kite-fight-20260114-090503.png");
}

namespace {

// The shortest decimal that reads back as exactly `v`.
std::string exact(double v) {
    char buf[64];
    // to_chars writes no terminating zero, so the string is built from the start and end pointers.
    // A double in this form fits well within 64 characters.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

TEST(CommandLine, FrameTimeIsAMillisecondToASecond) {
    const double lo = kite_app::kMinFrameTime, hi = kite_app::kMaxFrameTime;
    struct Case {
        std::string value;
        bool ok;
    };
    // nextafter gives the neighbouring double, so each bound is tested on the spot, one step
    // inside and one step outside. Its second argument is only a direction: toward 0.0 falls below
    // `lo`, toward 2.0 rises above `hi`.
    const Case cases[] = {
        {exact(lo), true},
        {exact(std::nextafter(lo, 1.0)), true},
        {exact(std::nextafter(lo, 0.0)), false},
        {exact(hi), true},
        {exact(std::nextafter(hi, 0.0)), true},
        {exact(std::nextafter(hi, 2.0)), false},
        {"1e-300", false},  // would never end a run
        {"1e-9", false},
        {"1e-400", false},  // below what a double holds
        {"0", false},
        {"-0.01", false},
        {"inf", false},
        {"nan", false},
        {"0.5", true},
    };
    const std::string dir = test_util::temp_dir("fixed-dt");
    for (const Case& c : cases) {
        const auto parsed = parse_options({"--fixed-dt", c.value});
        EXPECT_EQ(parsed.ok(), c.ok) << c.value << ": " << parsed.error;
        if (c.ok) {
            // Compared exactly, without a tolerance, because the cases at the bounds differ from
            // them by a single step.
            EXPECT_EQ(*parsed.options.fixed_dt, std::strtod(c.value.c_str(), nullptr)) << c.value;
            continue;
        }
        // A refused value goes through a whole run as well, which checks the exit code and that
        // the message quotes the text as typed, `1e-400` and not 0.
        const Result r = run_with({"--headless", "--data-dir", dir, "--fixed-dt", c.value});
        EXPECT_EQ(r.code, kite_app::kExitUsage) << c.value;
        EXPECT_NE(r.err.find("--fixed-dt needs seconds from 0.001 to 1, not '" + c.value + "'"), std::string::npos)
            << r.err;
    }
}

TEST(CommandLine, AScreenshotThatCannotBeWrittenFailsTheRunAndSaysWhy) {
    const std::string dir = test_util::temp_dir("shot-fails");
    std::ofstream(dir + "/a-file") << "not a folder";
    struct Case {
        std::string path;
        const char* why;
    };
    // Each path fails for its own reason: `/dev/full` opens but refuses every write, the next two
    // meet a missing folder and a file in a folder's place, and the last names a folder as the
    // file to write.
    const Case cases[] = {
        {"/dev/full", "No space left on device"},
        {dir + "/no-such-folder/shot.png", "No such file or directory"},
        {dir + "/a-file/shot.png", "Not a directory"},
        {dir, "Is a directory"},
    };
    for (const Case& c : cases) {
        const Result r = run_with({"--headless", "--frames", "2", "--data-dir", dir, "--screenshot", c.path});
        EXPECT_EQ(r.code, kite_app::kExitFailure) << c.path;
        EXPECT_NE(r.err.find("kite-fight: Could not save the screenshot to " + c.path + ": " + c.why),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("Screenshot saved"), std::string::npos) << r.err;
    }
}

// A disk that fills up part-way through the picture: the file-size limit stands in for it.
TEST(CommandLine, AScreenshotCutShortByAFullDiskLeavesNoHalfFile) {
    const std::string dir = test_util::temp_dir("shot-cut");
    const std::string file = dir + "/shot.png";
    struct rlimit was {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
    // Only the soft limit is lowered. The hard one stays, which lets the process raise the soft
    // limit again without special rights.
    struct rlimit small = was;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // A monkey run keeps its store in memory: only the picture meets the limit.
    const Result r = run_with({"--headless", "--monkey", "2", "--screenshot", file});
    // Limit and signal handler belong to the whole process, so both are put back before the
    // checks; left in place, they would hit the files of later tests too.
    setrlimit(RLIMIT_FSIZE, &was);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_EQ(r.code, kite_app::kExitFailure);
    EXPECT_NE(r.err.find("Could not save the screenshot to " + file + ": File too large"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(file)) << "a half-written picture is removed";
}

TEST(CommandLine, MonkeyOptionsAreCheckedAndItsRunIsTheSameForASeed) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    const Case cases[] = {
        {{"--monkey"}, "--monkey needs a number of frames"},
        {{"--monkey", "0"}, "at least 1, not '0'"},
        {{"--monkey", "many"}, "not 'many'"},
        {{"--monkey", "10", "--autoplay"}, "choose one"},
        {{"--monkey", "10", "--frames", "5"}, "leave out --frames"},
        {{"--monkey", "10", "--seconds", "5"}, "leave out --frames and --seconds"},
        {{"--monkey", "10", "--fixed-dt", "0.01"}, "leave out --fixed-dt"},
    };
    for (const Case& c : cases) {
        // The flag goes first, leaving a bare `--monkey` at the end without its number.
        std::vector<std::string> args{"--headless"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const Result r = run_with(args);
        EXPECT_EQ(r.code, kite_app::kExitUsage) << c.says;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // The game under the monkey from its first scene, twice with one seed and once with another.
    const Result a = run_with({"--headless", "--monkey", "1500", "--seed", "5"});
    const Result b = run_with({"--headless", "--monkey", "1500", "--seed", "5"});
    const Result c = run_with({"--headless", "--monkey", "1500", "--seed", "6"});
    ASSERT_EQ(a.code, 0) << a.err;
    ASSERT_EQ(c.code, 0) << c.err;
    EXPECT_EQ(a.out.rfind("monkey: frames=1500 scenes=", 0), 0u) << a.out;
    // The whole summary has to match, so any chance or clock reading that the seed doesn't govern
    // can show up here as a difference.
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, c.out);
}

TEST(CommandLine, AMonkeyWithoutADataFolderLeavesThePlayersProgressAlone) {
    const std::string home = test_util::temp_dir("monkey-home");
    const char* was = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, which may invalidate the pointer from getenv. Later `was` is only
    // tested for null: that tells an unset variable from an empty one, while `saved` is empty for
    // both.
    const std::string saved = was ? was : "";
    // By the default rule the player's folder is now `kite-fight` inside `home`, so a store opened
    // there would be noticed below.
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    const Result r = run_with({"--headless", "--monkey", "200"});
    if (was) setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(home + "/kite-fight")) << "nothing written where the player's progress lives";
}
