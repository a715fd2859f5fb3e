// Sums on stored values stop at the ends of int instead of wrapping: the store may hold anything
// an old save or a hand-edited file left there.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/core/world.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/flight/texture_change.h"
#include "game/level/playarea.h"
#include "game/state/prefs_keys.h"
#include "game/state/stored_math.h"

using namespace engine;

namespace {
constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();
}  // namespace

TEST(StoredMath, SaturatesAtBothEndsAndIsExactInside) {
    struct Case {
        char op;
        int a, b, want;
    };
    // The rows sit on both sides of each limit. For example, kMax / 25 is 85899345, and 25 times
    // that is 2147483625, still exact; one more gives 2147483650, which is past 2147483647 and so
    // must stop at kMax.
    const Case cases[] = {
        {'+', kMax, 1, kMax},  // the coin total at the top, plus a payout
        {'+', kMax, 24, kMax},
        {'+', kMax - 1, 1, kMax},  // reaches the top exactly, not one short
        {'+', kMax - 24, 24, kMax},
        {'+', kMax, kMax, kMax},
        {'+', kMin, -1, kMin},
        {'+', kMin, kMin, kMin},
        {'+', kMax, kMin, -1},  // opposite signs never saturate
        {'+', kMin, 15, kMin + 15},
        {'+', 100, 15, 115},
        {'+', 0, 0, 0},
        {'-', kMin, 1, kMin},  // the kite number at the bottom, minus one
        {'-', kMin + 1, 1, kMin},
        {'-', kMin, -1, kMin + 1},
        {'-', 0, kMin, kMax},  // minus the bottom overshoots the top by one
        {'-', -1, kMin, kMax},
        {'-', kMax, -1, kMax},
        {'-', kMax, kMax, 0},
        {'-', 97, 1, 96},
        {'*', kMax, 3, kMax},  // a tripled reward on a full purse
        {'*', kMin, 3, kMin},
        {'*', kMin, -1, kMax},
        {'*', kMax, -1, kMin + 1},
        {'*', kMax / 25 + 1, 25, kMax},
        {'*', kMax / 25, 25, kMax / 25 * 25},
        {'*', 40, 3, 120},
        {'*', kMax, 0, 0},
    };
    for (const Case& c : cases) {
        const int got = c.op == '+'   ? stored::add(c.a, c.b)
                        : c.op == '-' ? stored::sub(c.a, c.b)
                                      : stored::mul(c.a, c.b);
        EXPECT_EQ(got, c.want) << c.a << ' ' << c.op << ' ' << c.b;
    }
    // The compiler refuses signed overflow in a constant expression, so this line also shows that
    // add reaches kMax without overflowing on the way.
    static_assert(stored::add(kMax, 1) == kMax, "usable in constant expressions");
}

TEST(StoredMath, AddToWritesTheSaturatedSumBack) {
    auto prefs = Prefs::in_memory();
    // The steps build on one another: 30 is added to a missing key, the total is then set to kMax
    // - 5 and filled to kMax, and taking kMax off the stored total leaves exactly 0.
    EXPECT_EQ(stored::add_to(*prefs, keys::M_TOTAL_COINS, 30), 30) << "a missing key reads 0";
    prefs->set_int(keys::M_TOTAL_COINS, kMax - 5);
    EXPECT_EQ(stored::add_to(*prefs, keys::M_TOTAL_COINS, 20), kMax);
    EXPECT_EQ(prefs->get_int(keys::M_TOTAL_COINS), kMax);
    EXPECT_EQ(stored::add_to(*prefs, keys::M_TOTAL_COINS, -kMax), 0);
}

TEST(StoredMath, CoinCreditOnAFullPurseStaysFull) {
    struct Case {
        int stored, payout, want;
    };
    const Case cases[] = {
        {kMax, 24, kMax}, {kMax - 10, 15, kMax}, {kMax - 15, 15, kMax}, {kMin, 15, kMin + 15}, {100, 20, 120},
    };
    for (const Case& c : cases) {
        World w;
        w.prefs().set_int(keys::M_TOTAL_COINS, c.stored);
        auto* area = w.create("PlayArea")->add_component<PlayArea>();
        area->Money_GET_Animation_TXT = w.create("Money_TXT")->add_component<Text>();
        w.step();
        area->Give_MONEY_Increase(c.payout);
        // The coins are credited 0.9 s after the call, so a full second is needed before the
        // stored total can be read.
        w.run_seconds(1.0);
        EXPECT_EQ(w.prefs().get_int(keys::M_TOTAL_COINS), c.want) << c.stored << " + " << c.payout;
        // The instance is static while the world ends with each round, so it is cleared before the
        // next PlayArea is made.
        PlayArea::instance.reset();
    }
}

TEST(StoredMath, AnyStoredKiteNumberShowsADesignThereIs) {
    struct Case {
        int stored, shown;
    };
    // Stored kites count from 1 and designs from 0, so 2 shows design 1. Whatever falls outside
    // the five designs goes to the nearest end: 0 would give -1 and shows 0, while 6 would give 5
    // and shows 4. At kMin even taking off the one must not wrap.
    const Case cases[] = {
        {kMin, 0}, {kMin + 1, 0}, {-1, 0}, {0, 0}, {1, 0}, {2, 1}, {5, 4}, {6, 4}, {kMax, 4},
    };
    for (const Case& c : cases) {
        World w;
        w.prefs().set_int(keys::SELECTED_KITE, c.stored);
        GameObject* kite = w.create("Kite");
        kite->add_component<MeshRenderer>();
        auto* design = kite->add_component<Texture_Change>();
        design->PlayerKite = true;
        // The list is filled after the component was added but before the first step, since the
        // design is looked up only after that step.
        for (int i = 0; i < 5; ++i) design->Kite_Mat.push_back(std::make_shared<Material>("kite " + std::to_string(i)));
        w.step();
        EXPECT_EQ(design->shown_index(), c.shown) << "stored kite " << c.stored;
    }
}
