/*
 * Checks the drawn interface images against a table of expected sizes and a few properties a
 * player would notice. The table drives the general test of size, clear corner, visible area and
 * soft edges, and also the check of names. Further tests compare related images: pressed buttons
 * with normal ones, and the bar's fill with its frame. Ids outside the range must give the first
 * or last image.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "art/ui_skin.h"
#include "image_checks.h"

namespace {

using art::UiImage;

struct Expected {
    UiImage id;
    int width, height;
};

// Each image needs one row here.
constexpr Expected kSizes[] = {
    {UiImage::RoundButton, 128, 128},  {UiImage::RoundButtonPressed, 128, 128},
    {UiImage::WideButton, 256, 96},    {UiImage::WideButtonPressed, 256, 96},
    {UiImage::SliderTrack, 256, 32},   {UiImage::SliderFill, 256, 32},
    {UiImage::SliderHandle, 64, 64},   {UiImage::JoystickBase, 256, 256},
    {UiImage::JoystickKnob, 128, 128}, {UiImage::JoystickArrow, 64, 64},
    {UiImage::BarFrame, 256, 48},      {UiImage::BarFill, 256, 48},
    {UiImage::CoinIcon, 64, 64},       {UiImage::PauseIcon, 64, 64},
    {UiImage::TapIcon, 128, 128},
};
// A new image without a row stops the build. A row repeated in place of another would still pass
// this count, but the unique name test catches it.
static_assert(std::size(kSizes) == art::kUiImageCount);

TEST(UiSkin, EveryImageHasItsSizeAShapeAndSoftEdges) {
    for (const Expected& e : kSizes) {
        const engine::Image img = art::ui_image(e.id);
        SCOPED_TRACE(std::string(art::ui_image_name(e.id)));
        ASSERT_EQ(img.width, e.width);
        ASSERT_EQ(img.height, e.height);
        EXPECT_TRUE(art_test::transparent(img, 0, 0)) << "a corner should be clear";
        // More than a twentieth of the area must be visible: over 204 pixels for a 64 by 64 icon,
        // over 614 for a 256 by 48 bar.
        EXPECT_GT(art_test::count_alpha(img, 1, 255), img.width * img.height / 20) << "nearly empty";
        // Straight edges on the pixel grid are crisp by right; the curves must be soft.
        EXPECT_GT(art_test::count_alpha(img, 1, 254), 16) << "edges should be anti-aliased";
    }
}

TEST(UiSkin, PressedButtonsAreDarkerThanNormal) {
    struct Pair {
        UiImage normal, pressed;
    };
    for (const Pair p : {Pair{UiImage::RoundButton, UiImage::RoundButtonPressed},
                         Pair{UiImage::WideButton, UiImage::WideButtonPressed}}) {
        const engine::Image a = art::ui_image(p.normal), b = art::ui_image(p.pressed);
        const int cx = a.width / 2, cy = a.height / 2;
        auto lum = [](engine::Rgba8 c) { return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b; };
        // The weights add up to 1, so brightness stays on the 0 to 255 scale and the pressed
        // centre must be at least 10 steps darker. Only the centre pixel is compared.
        EXPECT_LT(lum(b.at(cx, cy)), lum(a.at(cx, cy)) - 10.0) << art::ui_image_name(p.pressed);
    }
}

TEST(UiSkin, JoystickArrowPointsUp) {
    const engine::Image a = art::ui_image(UiImage::JoystickArrow);
    auto row_cover = [&](int y) {
        int n = 0;
        for (int x = 0; x < a.width; ++x) n += a.at(x, y).a > 128 ? 1 : 0;
        return n;
    };
    // The head is wide near the middle and narrows to a tip at the top.
    EXPECT_GT(row_cover(30), row_cover(12));
    // Without this, an empty row 12 would pass the comparison above.
    EXPECT_GT(row_cover(12), 0);
}

TEST(UiSkin, BarFillSitsInsideTheFrameRim) {
    const engine::Image frame = art::ui_image(UiImage::BarFrame), fill = art::ui_image(UiImage::BarFill);
    // One index can serve both images only because they have the same size, 256 by 48, and so the
    // same row length.
    for (std::size_t i = 0; i < fill.pixels.size(); ++i)
        if (fill.pixels[i].a > 0) {
            // Even the faintest fill pixel needs a fully opaque frame pixel at the same place, so
            // the fill's soft edge may not lie on the frame's own soft edge.
            ASSERT_EQ(frame.pixels[i].a, 255) << "fill pokes out of the frame at pixel " << i;
        }
}

TEST(UiSkin, NamesAreUniqueAndIdsClamp) {
    std::set<std::string> names;
    for (const Expected& e : kSizes) EXPECT_TRUE(names.insert(std::string(art::ui_image_name(e.id))).second);
    // Ids below the range become RoundButton and those above it TapIcon, so these two must remain
    // the first and last ids.
    EXPECT_EQ(art::ui_image(static_cast<UiImage>(-1)).pixels, art::ui_image(UiImage::RoundButton).pixels);
    EXPECT_EQ(art::ui_image(static_cast<UiImage>(99)).pixels, art::ui_image(UiImage::TapIcon).pixels);
    EXPECT_EQ(art::ui_image_name(static_cast<UiImage>(99)), art::ui_image_name(UiImage::TapIcon));
}

}  // namespace
