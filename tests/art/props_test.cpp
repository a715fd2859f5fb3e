/*
 * Draws each prop and spectator sprite and samples single pixels, alpha counts and image distances
 * rather than comparing against stored pictures. Sizes are asserted before any pixel is read,
 * because the sample points only make sense on an image of the expected size. The spectator tests
 * walk variants, poses and frames, then check that poses, frames and variants really differ.
 * Out-of-range variants and frames must give the nearest valid picture, pixel for pixel.
 */
#include <gtest/gtest.h>

#include "art/props.h"
#include "art/spectators.h"
#include "image_checks.h"

namespace {

using art_test::opaque;
using art_test::transparent;

TEST(Props, SpritesSitOnTransparentBackgrounds) {
    struct Case {
        const char* name;
        engine::Image img;
        int width, height;
        int solid_x, solid_y;  // a point that must be covered
    };
    // The solid points lie well inside each shape. Only the two bottom corners are tested for
    // transparency, so a prop may reach the top edge.
    const Case cases[] = {
        {"water tank", art::water_tank(), art::kWaterTankWidth, art::kWaterTankHeight, 32, 40},
        {"kite reel", art::kite_reel(), art::kKiteReelSize, art::kKiteReelSize, 32, 32},
        {"bunting", art::bunting_strip(), art::kBuntingWidth, art::kBuntingHeight, 12, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(c.img.width, c.width);
        ASSERT_EQ(c.img.height, c.height);
        EXPECT_TRUE(transparent(c.img, 0, c.height - 1));
        EXPECT_TRUE(transparent(c.img, c.width - 1, c.height - 1));
        EXPECT_TRUE(opaque(c.img, c.solid_x, c.solid_y));
        // Alpha 1 to 254 means partly covered. A hard-edged drawing would have only 0 and 255 and
        // fail here.
        EXPECT_GT(art_test::count_alpha(c.img, 1, 254), 20) << "edges should be soft";
    }
}

TEST(Props, BuntingStringMeetsItselfWhenRepeated) {
    const engine::Image b = art::bunting_strip();
    // Coverage is compared at half alpha, so slight shading differences between the two end
    // columns are allowed: 140 and 250 match, while 120 and 140 do not.
    for (int y = 0; y < b.height; ++y) EXPECT_EQ(b.at(0, y).a > 128, b.at(b.width - 1, y).a > 128) << "row " << y;
}

TEST(Spectators, EveryVariantAndPoseIsAPersonShapedSprite) {
    for (int v = 0; v < art::kSpectatorCount; ++v) {
        for (auto pose : {art::SpectatorPose::Stand, art::SpectatorPose::Clap, art::SpectatorPose::HandUp}) {
            for (int f = 0; f < art::kSpectatorFrames; ++f) {
                const engine::Image s = art::spectator(v, pose, f);
                SCOPED_TRACE(testing::Message()
                             << "variant " << v << " pose " << static_cast<int>(pose) << " frame " << f);
                ASSERT_EQ(s.width, art::kSpectatorWidth);
                ASSERT_EQ(s.height, art::kSpectatorHeight);
                EXPECT_TRUE(transparent(s, 0, 0));
                EXPECT_TRUE(transparent(s, 31, 63));
                EXPECT_TRUE(opaque(s, 16, 12)) << "head";
                EXPECT_TRUE(opaque(s, 16, 30)) << "body";
                // Either point will do, since the legs may stand apart and leave the centre column
                // clear.
                EXPECT_TRUE(opaque(s, 16, 56) || opaque(s, 13, 56)) << "legs";
            }
        }
    }
}

TEST(Spectators, PosesMoveTheArms) {
    const engine::Image stand = art::spectator(0, art::SpectatorPose::Stand);
    const engine::Image clap_in = art::spectator(0, art::SpectatorPose::Clap, 0);
    const engine::Image clap_out = art::spectator(0, art::SpectatorPose::Clap, 1);
    const engine::Image wave0 = art::spectator(0, art::SpectatorPose::HandUp, 0);
    const engine::Image wave1 = art::spectator(0, art::SpectatorPose::HandUp, 1);
    EXPECT_GT(art_test::mean_distance(stand, clap_in), 1.0);
    EXPECT_GT(art_test::mean_distance(clap_in, clap_out), 1.0) << "the two clap frames are the same picture";
    EXPECT_GT(art_test::mean_distance(wave0, wave1), 1.0) << "the two wave frames are the same picture";
    // The raised hand is above the head; standing, nothing is.
    auto covered_above_head = [](const engine::Image& img) {
        int n = 0;
        // The box is 9 by 6 pixels in the top right corner, 54 in all, and lies clear of the head
        // sampled at (16, 12).
        for (int y = 0; y < 6; ++y)
            for (int x = 23; x < 32; ++x) n += img.at(x, y).a > 128 ? 1 : 0;
        return n;
    };
    EXPECT_GT(covered_above_head(wave0), 3);
    EXPECT_EQ(covered_above_head(stand), 0);
}

TEST(Spectators, VariantsLookDifferentAndClamp) {
    // Starting b at a + 1 visits each pair once and never compares a variant with itself.
    for (int a = 0; a < art::kSpectatorCount; ++a)
        for (int b = a + 1; b < art::kSpectatorCount; ++b)
            EXPECT_GT(art_test::mean_distance(art::spectator(a, art::SpectatorPose::Stand),
                                              art::spectator(b, art::SpectatorPose::Stand)),
                      5.0)
                << a << " vs " << b;
    // Variant and frame are clamped independently: -2 and -1 both become 0, and below 99 and 7
    // become the last variant and the last frame.
    EXPECT_EQ(art::spectator(-2, art::SpectatorPose::Clap, -1).pixels,
              art::spectator(0, art::SpectatorPose::Clap, 0).pixels);
    EXPECT_EQ(art::spectator(99, art::SpectatorPose::HandUp, 7).pixels,
              art::spectator(art::kSpectatorCount - 1, art::SpectatorPose::HandUp, art::kSpectatorFrames - 1).pixels);
}

}  // namespace
