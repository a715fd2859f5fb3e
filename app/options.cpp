/*
 * Turns the command line into an Options value, or into an error message for the first thing found
 * wrong, and works out the default folder for saved data. parse_options walks the arguments once,
 * left to right; its branches fetch values through two small helpers and check numbers with the
 * strict parsers. Rules between options are checked after the walk, so their order on the command
 * line doesn't matter. Nothing here prints, opens the files named or ends the program; that is
 * left to the caller.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace kite_app {

namespace {

// Succeeds only when the whole text is one decimal number: '12' passes, while '12x', ' 12' and
// '+12' fail. out means something only after a true return, since '12x' still writes 12 to it.
bool parse_int(std::string_view s, long long& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Both tests are needed: ec reports overflow or no digits at all, while a leftover tail shows
    // as ptr short of the end.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Takes the full unsigned 64-bit range, which parse_int could not hold: 18446744073709551615
// passes, and one more overflows and fails. A sign is refused before the digits are read.
bool parse_u64(std::string_view s, std::uint64_t& out) {
    if (s.empty() || s[0] == '-' || s[0] == '+') return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

bool parse_double(std::string_view s, double& out) {
    if (s.empty()) return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars reads 'inf' and 'nan' as valid numbers. isfinite must turn them away, because
    // comparisons such as s <= 0 are false for a NaN, so it would pass the callers' range checks.
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

// The limits and defaults are written out by hand, so a changed bound or a new choice in
// parse_options has to be changed in this text too.
std::string usage() {
    return "Usage: kite-fight [options]\n"
           "\n"
           "Fly a kite over the festival rooftops and cut the rival kites' strings.\n"
           "\n"
           "Options:\n"
           "  --headless            run without a window or sound (stops after --frames or\n"
           "                        --seconds, by default after 10 seconds)\n"
           "  --scene NAME          scene to open (default Home)\n"
           "  --frames N            stop after N frames\n"
           "  --seconds S           stop after S seconds of game clock\n"
           "  --fixed-dt S          seconds a frame, 0.001 to 1 (default 1/60 headless; a\n"
           "                        window uses real time, at most 0.1 s a frame)\n"
           "  --seed N              seed of the game's random numbers\n"
           "  --data-dir DIR        where progress is kept (default $XDG_DATA_HOME/kite-fight\n"
           "                        or ~/.local/share/kite-fight)\n"
           "  --screenshot FILE     save the last frame as a PNG (headless too)\n"
           "  --record-audio FILE   write what the game plays to a WAV file (headless too)\n"
           "  --screenshot-at WHEN  'end' (default) or 'fight': 0.6 s into the first string\n"
           "                        fight; 'level-complete', 'game-over' (the first such\n"
           "                        screen) or 'pause' (the menu opened 4 s into a level);\n"
           "                        each but 'end' also ends the run\n"
           "  --weather N           choose the weather first: 1 clear day, 2 evening, 3 night\n"
           "  --renderer WHAT       what draws the window: 'auto' (default: the GPU, unless\n"
           "                        its only GL is a software one), 'gpu' or 'software'\n"
           "  --autoplay            a built-in player flies the kite and fights\n"
           "  --levels N            with --autoplay: play until N levels have ended, then stop\n"
           "  --monkey N            N frames of random input (presses, drags, keys, the\n"
           "                        stick, back, focus and pause, odd frame times) to\n"
           "                        whatever scene is up, the same for the same --seed;\n"
           "                        a quit starts the game again. Progress is kept only\n"
           "                        with --data-dir. Prints what it did\n"
           "  --offline             behave as if there were no network\n"
           "  --ads FILL            what the simulated ad networks fill: 'all' (default),\n"
           "                        'none', or 'random' (half of the requests)\n"
           "  --ad-viewer WHAT      what the simulated viewer does with a full-screen ad:\n"
           "                        'watch' to the end (default), 'skip' it or 'close' it\n"
           "                        early; in a window without it, you close the test ad\n"
           "  --events              print the analytics events kept in the data folder as\n"
           "                        JSON lines, oldest first, and exit\n"
           "  --log                 print the game's log lines on stderr\n"
           "  --help                show this help\n"
           "  --version             show the version\n"
           "\n"
           "Keys: arrows or WASD steer, Q and E shorten and lengthen the string, Space taps,\n"
           "Escape goes back, Enter flies again after a cut, F11 full screen, F12 saves a\n"
           "screenshot.\n";
}

// Stops at the first bad argument. A repeated option overwrites its earlier value, so '--ads all
// --ads none' ends as none, while a switch once set stays set. --help and --version are just
// recorded, and a mistake after them still fails the parse.
ParseResult parse_options(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    // Hands back a copy of the result with the message in it. Options read before the mistake are
    // still filled in, so a caller has to look at error before using them.
    auto fail = [&](std::string msg) {
        r.error = std::move(msg);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inline_value;
        // Names with two dashes are split at the first '=': '--data-dir=/a=b' gives the name
        // --data-dir and the value '/a=b'. An argument such as '-h=1' stays whole and ends as
        // unknown.
        if (name.starts_with("--")) {
            if (const auto eq = name.find('='); eq != std::string::npos) {
                inline_value = name.substr(eq + 1);
                name.resize(eq);
            }
        }
        // An inline value wins and may be empty: '--scene=' succeeds here with an empty text,
        // which is why the branches for names and folders test v.empty() as well.
        auto takes_value = [&](std::string& value) -> bool {
            if (inline_value) {
                value = *inline_value;
                return true;
            }
            if (i + 1 >= args.size()) return false;
            // Moving i on keeps the loop from reading the value as an option. The argument is
            // taken whatever it begins with, so '--frames -5' reaches the number check and is
            // refused there.
            value = args[++i];
            return true;
        };
        auto flag = [&](bool& f) -> bool {
            // '--headless=no' is an error rather than a quiet yes.
            if (inline_value) return false;
            f = true;
            return true;
        };
        std::string v;
        if (name == "--headless") {
            if (!flag(o.headless)) return fail("--headless takes no value");
        } else if (name == "--autoplay") {
            if (!flag(o.autoplay)) return fail("--autoplay takes no value");
        } else if (name == "--levels") {
            long long n = 0;
            // takes_value has to run first, since it fills v for the parser. The upper bound also
            // keeps the cast to int exact.
            if (!takes_value(v) || !parse_int(v, n) || n < 1 || n > 100000)
                return fail("--levels needs a number of levels from 1 up");
            o.levels = static_cast<int>(n);
        } else if (name == "--offline") {
            if (!flag(o.offline)) return fail("--offline takes no value");
        } else if (name == "--events") {
            if (!flag(o.events)) return fail("--events takes no value");
        } else if (name == "--ads") {
            if (!takes_value(v)) return fail("--ads needs 'all', 'none' or 'random'");
            if (v == "all") o.ads = AdFill::All;
            else if (v == "none") o.ads = AdFill::None;
            else if (v == "random") o.ads = AdFill::Random;
            else return fail("--ads needs 'all', 'none' or 'random', not '" + v + "'");
        } else if (name == "--ad-viewer") {
            if (!takes_value(v)) return fail("--ad-viewer needs 'watch', 'skip' or 'close'");
            if (v == "watch") o.ad_viewer = AdViewer::Watch;
            else if (v == "skip") o.ad_viewer = AdViewer::Skip;
            else if (v == "close") o.ad_viewer = AdViewer::Close;
            else return fail("--ad-viewer needs 'watch', 'skip' or 'close', not '" + v + "'");
        } else if (name == "--log") {
            if (!flag(o.log)) return fail("--log takes no value");
        } else if (name == "--help" || name == "-h") {
            if (!flag(o.help)) return fail("--help takes no value");
        } else if (name == "--version") {
            if (!flag(o.version)) return fail("--version takes no value");
        } else if (name == "--scene") {
            if (!takes_value(v) || v.empty()) return fail("--scene needs a scene name");
            o.scene = v;
        } else if (name == "--frames") {
            long long n = 0;
            if (!takes_value(v)) return fail("--frames needs a number of frames");
            if (!parse_int(v, n) || n < 1) return fail("--frames needs a whole number of at least 1, not '" + v + "'");
            o.frames = n;
        } else if (name == "--seconds") {
            double s = 0;
            if (!takes_value(v)) return fail("--seconds needs a number of seconds");
            if (!parse_double(v, s) || s <= 0) return fail("--seconds needs a number above 0, not '" + v + "'");
            o.seconds = s;
        } else if (name == "--fixed-dt") {
            double s = 0;
            if (!takes_value(v)) return fail("--fixed-dt needs seconds per frame");
            // The comparisons are strict, so both bounds themselves are accepted.
            if (!parse_double(v, s) || s < kMinFrameTime || s > kMaxFrameTime)
                return fail("--fixed-dt needs seconds from 0.001 to 1, not '" + v + "'");
            o.fixed_dt = s;
        } else if (name == "--monkey") {
            long long n = 0;
            if (!takes_value(v)) return fail("--monkey needs a number of frames");
            if (!parse_int(v, n) || n < 1)
                return fail("--monkey needs a whole number of frames of at least 1, not '" + v + "'");
            o.monkey = n;
        } else if (name == "--seed") {
            std::uint64_t s = 0;
            if (!takes_value(v)) return fail("--seed needs a number");
            if (!parse_u64(v, s)) return fail("--seed needs a whole number of 0 or more, not '" + v + "'");
            o.seed = s;
        } else if (name == "--data-dir") {
            if (!takes_value(v) || v.empty()) return fail("--data-dir needs a folder");
            o.data_dir = v;
        } else if (name == "--screenshot") {
            if (!takes_value(v) || v.empty()) return fail("--screenshot needs a file name");
            o.screenshot = v;
        } else if (name == "--record-audio") {
            if (!takes_value(v) || v.empty()) return fail("--record-audio needs a file name");
            o.record_audio = v;
        } else if (name == "--screenshot-at") {
            const char* kWhen = "--screenshot-at needs 'end', 'fight', 'level-complete', 'game-over' or 'pause'";
            if (!takes_value(v)) return fail(kWhen);
            if (v == "end") o.screenshot_at = ShotMoment::End;
            else if (v == "fight") o.screenshot_at = ShotMoment::Fight;
            else if (v == "level-complete") o.screenshot_at = ShotMoment::LevelComplete;
            else if (v == "game-over") o.screenshot_at = ShotMoment::GameOver;
            else if (v == "pause") o.screenshot_at = ShotMoment::Pause;
            else return fail(std::string(kWhen) + ", not '" + v + "'");
        } else if (name == "--renderer") {
            using engine::sdl::RendererChoice;
            if (!takes_value(v)) return fail("--renderer needs 'auto', 'gpu' or 'software'");
            if (v == "auto") o.renderer = RendererChoice::Auto;
            else if (v == "gpu") o.renderer = RendererChoice::Gpu;
            else if (v == "software") o.renderer = RendererChoice::Software;
            else return fail("--renderer needs 'auto', 'gpu' or 'software', not '" + v + "'");
        } else if (name == "--weather") {
            long long n = 0;
            if (!takes_value(v)) return fail("--weather needs 1, 2 or 3");
            if (!parse_int(v, n) || n < 1 || n > 3) return fail("--weather needs 1, 2 or 3, not '" + v + "'");
            o.weather = static_cast<int>(n);
        } else {
            // Quotes the argument as it was typed rather than name, so an inline value stays
            // visible, as in '--foo=1'.
            return fail("unknown option '" + args[i] + "'");
        }
    }
    // '--screenshot-at end' passes without a file, because here it can't be told apart from
    // leaving the option out.
    if (o.screenshot_at != ShotMoment::End && !o.screenshot) return fail("--screenshot-at needs --screenshot");
    // This also shuts out --levels with --monkey, since the --autoplay it needs is refused just
    // below.
    if (o.levels && !o.autoplay) return fail("--levels needs --autoplay");
    // The monkey brings its own input, length of run and frame times, so options that set these
    // are refused rather than ignored.
    if (o.monkey) {
        if (o.autoplay) return fail("--monkey and --autoplay both want the controls; choose one");
        if (o.frames || o.seconds) return fail("--monkey N runs N frames; leave out --frames and --seconds");
        // run_loop takes the player's frame time before the fixed one, and the monkey gives one
        // each frame, so a fixed value would not set the pace.
        if (o.fixed_dt) return fail("--monkey picks its own frame times; leave out --fixed-dt");
    }
    return r;
}

// The environment is read through getenv_fn, so the result depends on nothing but what that
// returns. The folder is named here, not created.
std::string default_data_dir(const std::function<const char*(const char*)>& getenv_fn) {
    // A relative XDG_DATA_HOME is ignored, as the XDG base directory rules ask: with 'data' there
    // and HOME set to '/h', the result is '/h/.local/share/kite-fight'.
    if (const char* xdg = getenv_fn("XDG_DATA_HOME"); xdg && *xdg == '/') return std::string(xdg) + "/kite-fight";
    if (const char* home = getenv_fn("HOME"); home && *home) return std::string(home) + "/.local/share/kite-fight";
    // An empty text means no folder could be worked out, and the caller has to test for it before
    // building paths.
    return {};
}

}  // namespace kite_app
