/*
 * Checks the layer rules on made-up paths and the include scanner on a made-up text, without
 * reading the source tree. The table feeds file and target pairs to crossing and compares the
 * answer with the expected message or with none. The scanner test runs apart from it, so a failure
 * tells whether finding an include or judging it went wrong.
 */
#include "layer_rules.h"

#include <gtest/gtest.h>

namespace {

// The rule is compared word for word with what crossing returns, so rewording a message there
// means changing the rows here as well.
struct Case {
    const char* file;
    const char* target;
    bool angled;
    const char* rule;  // null when the include is allowed
};

// Each arrow once each way, and the narrow rules inside the engine.
const Case kCases[] = {
    {"app/app.cpp", "scenes/registry.h", false, nullptr},
    {"app/app.cpp", "engine/backend/sdl/sdl_backend.h", false, nullptr},
    {"scenes/kite_fly/hud.cpp", "game/flight/kite_fly.h", false, nullptr},
    {"scenes/kite_fly/hud.cpp", "art/kites.h", false, nullptr},
    {"scenes/kite_fly/hud.cpp", "app/app.h", false, "scenes may not include app"},
    {"game/flight/kite_fly.cpp", "sdk/ads/network.h", false, nullptr},
    {"game/flight/kite_fly.cpp", "engine/physics/physics.h", false, nullptr},
    {"game/flight/kite_fly.cpp", "scenes/kite_fly/tuning.h", false, "game may not include scenes"},
    {"game/flight/kite_fly.cpp", "art/kites.h", false, "game may not include art"},
    {"game/flight/kite_fly.cpp", "SDL.h", true, "SDL headers only under engine/backend/"},
    {"game/flight/kite_fly.cpp", "SDL2/SDL_mixer.h", true, "SDL headers only under engine/backend/"},
    {"sdk/analytics/client.cpp", "game/state/prefs_keys.h", false, "sdk may not include game"},
    {"art/kites.cpp", "engine/render/image.h", false, nullptr},
    {"art/kites.cpp", "game/flight/kite_fly.h", false, "art may not include game"},
    {"engine/ui/ui.cpp", "game/flight/kite_fly.h", false, "engine may not include game"},
    {"engine/render/render.cpp", "engine/core/world.h", false, nullptr},
    {"engine/render/render.cpp", "engine/backend/sdl/painter.h", false, "only engine/backend includes engine/backend"},
    {"engine/core/world.h", "engine/core/game_object.h", false, nullptr},
    {"engine/core/transform.h", "engine/math/math.h", false, nullptr},
    {"engine/core/world.h", "engine/physics/physics.h", false, "engine/core includes only engine/core and engine/math"},
    {"engine/core/world.cpp", "engine/prefs/prefs.h", false, "engine/core includes only engine/core and engine/math"},
    {"engine/math/math.h", "engine/core/ref.h", false, "engine/math includes nothing else of the engine"},
    {"engine/backend/sdl/painter.cpp", "SDL_ttf.h", true, nullptr},
    {"engine/backend/sdl/painter.cpp", "engine/render/draw_list.h", false, nullptr},
    {"engine/core/world.cpp", "vector", true, nullptr},
    {"tests/game/state_test.cpp", "flight_fixture.h", false, nullptr},
    {"tests/game/state_test.cpp", "scenes/registry.h", false, "game may not include scenes"},
    {"tests/engine/ui_test.cpp", "engine/ui/ui.h", false, nullptr},
    {"tests/engine/ui_test.cpp", "engine/backend/sdl/text.h", false, "only engine/backend includes engine/backend"},
    {"tests/backend/painter_test.cpp", "engine/backend/sdl/painter.h", false, nullptr},
    {"tests/backend/painter_test.cpp", "app/app.h", false, "engine may not include app"},
    {"bench/bench_render.cpp", "app/app.h", false, nullptr},
};

TEST(LayerRules, EachIncludeIsJudgedByItsArrow) {
    for (const Case& c : kCases) {
        // Names the pair in a failure report, which would otherwise show just the loop's line.
        SCOPED_TRACE(std::string(c.file) + " -> " + c.target);
        const auto rule = layers::crossing(c.file, c.target, c.angled);
        if (c.rule) {
            // ASSERT stops the test before an empty optional is dereferenced on the next line; the
            // later rows are then not tried.
            ASSERT_TRUE(rule.has_value());
            EXPECT_EQ(*rule, c.rule);
        } else {
            // The streamed *rule is evaluated on failure alone, which is exactly when the optional
            // holds a value.
            EXPECT_FALSE(rule.has_value()) << *rule;
        }
    }
}

TEST(LayerRules, IncludeLinesAreFoundWithTheirNumbers) {
    const auto found = layers::includes_of(
        "#pragma once\n"
        "#include <vector>\n"
        "  #  include \"engine/core/ref.h\"\n"
        "// #include is mentioned in a comment\n"
        "#define X 1\n"
        "#include \"unterminated.h\n"
        "#include \"game/flight/kite_fly.h\"  // why\n");
    // Must hold before the indexing below, which has no bounds check of its own.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[0].target, "vector");
    EXPECT_TRUE(found[0].angled);
    // This line has blanks both before and after the hash, and neither may hide the include.
    EXPECT_EQ(found[1].line, 3);
    EXPECT_EQ(found[1].target, "engine/core/ref.h");
    EXPECT_FALSE(found[1].angled);
    // The number is 7 and not 3: rejected lines count too, and the comment behind the closing
    // quote stays out of the target.
    EXPECT_EQ(found[2].line, 7);
    EXPECT_EQ(found[2].target, "game/flight/kite_fly.h");
}

}  // namespace
