/*
 * Finds the include lines in a source text and judges an include by the folders at its two ends. A
 * path is first mapped to a layer and, inside the engine, a module; the layer table is consulted
 * next, and the narrower module rules come last. Angled includes take a shorter way and meet just
 * the SDL rule. Nothing is kept between calls, so the functions can be used in any order.
 */
#include "layer_rules.h"

#include <array>

namespace layers {

namespace {

// substr cuts its count to the length at hand, so a text shorter than the prefix simply compares
// unequal.
bool starts_with(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

// Without a slash find gives npos and the whole path comes back: "hud.h" stays "hud.h", matches no
// layer and ends up as a local name.
std::string_view first_part(std::string_view path) { return path.substr(0, path.find('/')); }

// The part of the tree a file belongs to, by its folder: a test or bench counts as the layer
// it exercises, so tests/game follows game's arrows.
struct Place {
    std::string layer;   // app, scenes, game, sdk, art, engine; empty for a local name
    std::string module;  // for engine: core, math, physics, backend...
};

Place place_of(std::string_view path) {
    if (starts_with(path, "tests/")) {
        // Dropping the 6 characters of "tests/" turns tests/game/state_test.cpp into
        // game/state_test.cpp, which then falls through to the ordinary lookup below.
        path.remove_prefix(6);
        if (starts_with(path, "backend/")) return {"engine", "backend"};
        if (starts_with(path, "engine/")) return {"engine", ""};  // engine tests use many modules
        if (starts_with(path, "layers/")) return {"app", ""};
    }
    if (starts_with(path, "bench/")) return {"app", ""};
    const std::string_view layer = first_part(path);
    for (std::string_view known : {"app", "scenes", "game", "sdk", "art"})
        if (layer == known) return {std::string(layer), ""};
    if (layer == "engine") {
        // Removes "engine/", so engine/core/world.h leaves core/world.h and gives module core. A
        // file directly under engine/ gets an empty module.
        path.remove_prefix(7);
        const auto slash = path.find('/');
        return {"engine", slash == std::string_view::npos ? "" : std::string(path.substr(0, slash))};
    }
    return {"", ""};
}

// The rows list indirect arrows too, as the lookup does not follow chains: app names engine
// itself. A layer with no row, such as engine, may use just itself. The empty strings are padding.
bool may_use(std::string_view from, std::string_view to) {
    if (from == to) return true;
    struct Arrow {
        std::string_view from;
        std::array<std::string_view, 5> to;
    };
    static constexpr Arrow arrows[] = {
        {"app", {"scenes", "game", "sdk", "art", "engine"}},
        {"scenes", {"game", "sdk", "art", "engine", ""}},
        {"game", {"sdk", "engine", "", "", ""}},
        {"sdk", {"engine", "", "", "", ""}},
        {"art", {"engine", "", "", "", ""}},
    };
    for (const Arrow& a : arrows)
        if (a.from == from)
            for (std::string_view t : a.to)
                if (!t.empty() && t == to) return true;
    return false;
}

bool is_sdl(std::string_view target) { return starts_with(target, "SDL") || starts_with(target, "SDL2/"); }

}  // namespace

std::optional<std::string> crossing(std::string_view file, std::string_view target, bool angled) {
    const Place from = place_of(file);
    // An angled include is settled here and never reaches the layer table.
    if (angled) {
        if (is_sdl(target) && !(from.layer == "engine" && from.module == "backend"))
            return "SDL headers only under engine/backend/";
        return std::nullopt;
    }
    const Place to = place_of(target);
    if (to.layer.empty()) return std::nullopt;  // a name beside the file
    if (from.layer.empty()) return std::nullopt;
    if (!may_use(from.layer, to.layer)) return from.layer + " may not include " + to.layer;
    // Past this line both ends are in the engine, because engine may use no other layer.
    if (from.layer != "engine") return std::nullopt;
    if (from.module == "math" && to.module != "math")
        return std::string("engine/math includes nothing else of the engine");
    if (from.module == "core" && to.module != "core" && to.module != "math")
        return std::string("engine/core includes only engine/core and engine/math");
    // Engine tests have an empty module, so they pass the math and core rules above but are still
    // stopped here.
    if (to.module == "backend" && from.module != "backend")
        return std::string("only engine/backend includes engine/backend");
    return std::nullopt;
}

std::vector<Include> includes_of(std::string_view text) {
    std::vector<Include> out;
    int line = 0;
    while (!text.empty()) {
        // Counted before any continue, so skipped lines still advance the number and the first
        // line is 1.
        ++line;
        const auto end = text.find('\n');
        std::string_view l = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        const auto hash = l.find_first_not_of(" \t");
        if (hash == std::string_view::npos || l[hash] != '#') continue;
        l.remove_prefix(hash + 1);
        // With nothing but blanks left the search gives npos; min turns that into the full length,
        // since removing more than the view holds is undefined.
        l.remove_prefix(std::min(l.size(), l.find_first_not_of(" \t")));
        if (!starts_with(l, "include")) continue;
        l.remove_prefix(7);
        l.remove_prefix(std::min(l.size(), l.find_first_not_of(" \t")));
        if (l.empty() || (l[0] != '"' && l[0] != '<')) continue;
        const char close = l[0] == '"' ? '"' : '>';
        // The search starts at 1 to step over the opening mark. For "a/b.h" the closing quote is
        // at 6, so five characters are taken; with no closing mark the line is dropped.
        const auto stop = l.find(close, 1);
        if (stop == std::string_view::npos) continue;
        out.push_back({line, std::string(l.substr(1, stop - 1)), close == '>'});
    }
    return out;
}

}  // namespace layers
