/*
 * Checks the kite designs, their names and their tails by probing fixed pixels and measuring
 * colour distance. The designs are painted once for the whole suite and then read by each fixture
 * test, while tests of repeatability and clamping paint again and compare with that shared set.
 * Names and tails need no shared pictures and use plain tests.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "art/kites.h"
#include "image_checks.h"

namespace {

using art_test::opaque;
using art_test::transparent;

// Painting every design per test would repeat the same work, so the pictures live in a static
// vector. Tests get const references and must not change them, since later tests read the same
// images.
class KiteDesigns : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Runs once before the fixture's first test. design() dereferences this pointer and does
        // no range check, so it may be used just between here and the teardown, with an index from
        // 0 to kKiteDesignCount - 1.
        designs_ = new std::vector<engine::Image>();
        for (int i = 0; i < art::kKiteDesignCount; ++i) designs_->push_back(art::kite_design(i));
    }
    static void TearDownTestSuite() {
        delete designs_;
        designs_ = nullptr;
    }
    static const engine::Image& design(int i) { return (*designs_)[static_cast<std::size_t>(i)]; }
    static std::vector<engine::Image>* designs_;
};

std::vector<engine::Image>* KiteDesigns::designs_ = nullptr;

TEST_F(KiteDesigns, EveryDesignIsAKiteShapeOnTransparency) {
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        SCOPED_TRACE("design " + std::to_string(i));
        const engine::Image& k = design(i);
        // The size is asserted first because the probes below are fixed coordinates that would lie
        // outside a smaller image.
        ASSERT_EQ(k.width, 128);
        ASSERT_EQ(k.height, 128);
        EXPECT_TRUE(transparent(k, 0, 0));
        EXPECT_TRUE(transparent(k, 127, 0));
        EXPECT_TRUE(transparent(k, 0, 127));
        EXPECT_TRUE(transparent(k, 127, 127));
        EXPECT_TRUE(opaque(k, 64, 64));
        // A diamond: the side corners reach out at the bow line, the top narrows to a point.
        EXPECT_TRUE(opaque(k, 12, 52));
        // The mirror of column 12 in a 128 wide image: 127 - 12 = 115.
        EXPECT_TRUE(opaque(k, 115, 52));
        EXPECT_TRUE(transparent(k, 12, 10));
        EXPECT_TRUE(transparent(k, 115, 10));
        // The tail flap hangs below the bottom corner.
        EXPECT_TRUE(opaque(k, 64, 121));
        EXPECT_TRUE(transparent(k, 40, 121));
    }
}

TEST_F(KiteDesigns, EdgesAreAntiAliased) {
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        // Partly transparent pixels, neither 0 nor 255, are what a smoothed edge leaves behind.
        const int soft = art_test::count_alpha(design(i), 1, 254);
        EXPECT_GT(soft, 100) << "design " << i << " has hard, stair-stepped edges";
    }
}

TEST_F(KiteDesigns, AnyTwoDesignsDifferClearly) {
    // Mean colour distance over the paper both kites cover. The designs score 60 or more;
    // the same layout in two reds (crimson and vermilion) scored 27 and must fail.
    constexpr double kMinDistance = 40.0;
    // Keeps the closest pair of all, so a failure names the two designs most alike. With 96
    // designs that is 96 * 95 / 2 = 4560 comparisons.
    double closest = 1e9;
    int ci = -1, cj = -1;
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        for (int j = i + 1; j < art::kKiteDesignCount; ++j) {
            const double d = art_test::mean_distance_over_opaque(design(i), design(j));
            if (d < closest) closest = d, ci = i, cj = j;
        }
    }
    EXPECT_GE(closest, kMinDistance) << "designs " << ci << " (" << art::kite_design_name(ci) << ") and " << cj << " ("
                                     << art::kite_design_name(cj) << ") look alike";
}

TEST_F(KiteDesigns, SameIndexGivesSamePixelsWhateverWasMadeBefore) {
    // Made again after all the others: no hidden state leaks from one design into the next.
    for (int i : {0, 17, 42, 95}) EXPECT_EQ(art::kite_design(i).pixels, design(i).pixels) << "design " << i;
}

TEST_F(KiteDesigns, OutOfRangeIndexFallsBackToNearestDesign) {
    struct Case {
        int asked, expected;
    };
    // The cases 96 and -1 sit one step outside the valid range of 0 to 95, the others far outside.
    // Picture, name and clamp function must agree on the result.
    for (const Case c : {Case{-1, 0}, Case{-1000, 0}, Case{96, 95}, Case{5000, 95}}) {
        EXPECT_EQ(art::clamp_kite_index(c.asked), c.expected);
        EXPECT_EQ(art::kite_design(c.asked).pixels, design(c.expected).pixels) << "asked " << c.asked;
        EXPECT_EQ(art::kite_design_name(c.asked), art::kite_design_name(c.expected));
    }
}

TEST(KiteDesignNames, ShortAndUniqueForTheShop) {
    std::set<std::string> seen;
    for (int i = 0; i < art::kKiteDesignCount; ++i) {
        const std::string name = art::kite_design_name(i);
        EXPECT_FALSE(name.empty());
        EXPECT_LE(name.size(), 20u) << name;
        // insert() reports false in second when the name is already in the set.
        EXPECT_TRUE(seen.insert(name).second) << "duplicate name " << name;
    }
}

TEST(KiteTails, RibbonHangsFromTheTopOnTransparency) {
    for (int i : {0, 1, 50, 95}) {
        const engine::Image t = art::kite_tail(i);
        ASSERT_EQ(t.width, art::kKiteTailWidth);
        ASSERT_EQ(t.height, art::kKiteTailHeight);
        // Opaque at column 8 but clear in both top corners: the ribbon touches the top edge
        // without filling the width.
        EXPECT_TRUE(opaque(t, 8, 0)) << "tail " << i << " is not attached at the top";
        EXPECT_TRUE(transparent(t, 0, 0));
        EXPECT_TRUE(transparent(t, art::kKiteTailWidth - 1, 0));
        EXPECT_EQ(art::kite_tail(i).pixels, t.pixels);
    }
    EXPECT_EQ(art::kite_tail(-3).pixels, art::kite_tail(0).pixels);
}

}  // namespace
