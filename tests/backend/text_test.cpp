// Text as a player reads it: the size tag makes smaller letters on the same line, alignment
// puts the words where asked, long text breaks into lines.
#include <gtest/gtest.h>

#include "support/offscreen.h"

using namespace engine;

namespace {

// Renders a scene with one label to an image and measures where the ink landed. The fixture builds
// the canvas and label before each test; a test then changes the text's fields and renders, so a
// change counts only from the next render on. The helpers turn the image into a bounding box, runs
// of inked columns or a number of lines. The box starts inside out, so the first lit pixel sets
// all four sides and an image without ink leaves x1 at -1.
struct Lit {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    bool any() const { return x1 >= 0; }
};

class TextShot : public ::testing::Test {
protected:
    World w;
    GameObject* canvas = w.create("Canvas");
    Text* text = nullptr;
    RectTransform* rt = nullptr;

    // The shadow is off so that only the glyphs are measured; ColourAndShadow switches it itself.
    void SetUp() override {
        canvas->add_component<Canvas>();
        canvas->add_component<RectTransform>()->stretch = true;
        GameObject* o = w.create("Label", canvas);
        rt = o->add_component<RectTransform>();
        rt->size = {800, 300};
        text = o->add_component<Text>();
        text->shadow = false;
        text->bold = true;
    }

    // Only red is looked at, so blue text would count as unlit; ColourAndShadow therefore counts
    // its pixels on its own.
    static bool lit(Rgba8 p) { return p.r > 128; }

    // The range to search excludes x1, with -1 meaning the image's right edge, so a run from
    // ink_columns fits as it is. The box returned includes its x1 and y1.
    static Lit bounds(const Image& img, int x0 = 0, int x1 = -1) {
        if (x1 < 0) x1 = img.width;
        Lit b;
        for (int y = 0; y < img.height; ++y)
            for (int x = x0; x < x1; ++x)
                if (lit(img.at(x, y))) {
                    b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                    b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
                }
        return b;
    }

    // Runs of columns with ink: one per glyph for well-spaced digits.
    static std::vector<std::pair<int, int>> ink_columns(const Image& img) {
        std::vector<std::pair<int, int>> runs;
        int start = -1;
        // Goes one column past the image: that column has no ink and so closes a run touching the
        // right edge.
        for (int x = 0; x <= img.width; ++x) {
            bool any = false;
            for (int y = 0; x < img.width && y < img.height && !any; ++y) any = lit(img.at(x, y));
            if (any && start < 0) start = x;
            // The end is exclusive: ink in columns 10 to 14 gives {10, 15}.
            if (!any && start >= 0) runs.emplace_back(start, x), start = -1;
        }
        return runs;
    }

    // Rows with ink, in runs: one per line of text.
    static int ink_lines(const Image& img) {
        int lines = 0;
        bool in = false;
        for (int y = 0; y < img.height; ++y) {
            bool any = false;
            for (int x = 0; x < img.width && !any; ++x) any = lit(img.at(x, y));
            // Counts only the first inked row of a run, so a fully blank row within a line would
            // split it in two.
            lines += any && !in;
            in = any;
        }
        return lines;
    }
};

}  // namespace

TEST_F(TextShot, SizeTagMakesSmallerGlyphsOnTheSameBaseline) {
    text->text = "11<size=20>11</size>";
    text->font_size = 80;
    const Image shot = test_util::render(w);
    const auto glyphs = ink_columns(shot);
    ASSERT_EQ(glyphs.size(), 4u);
    const Lit big = bounds(shot, glyphs[0].first, glyphs[0].second);
    const Lit small = bounds(shot, glyphs[3].first, glyphs[3].second);
    // The box is inclusive, hence the + 1. The sizes ask for 80 / 20 = 4, and the bounds allow a
    // fifth either way.
    const double ratio = static_cast<double>(big.y1 - big.y0 + 1) / (small.y1 - small.y0 + 1);
    EXPECT_GT(ratio, 3.2) << ratio;  // 80 against 20
    EXPECT_LT(ratio, 4.8) << ratio;
    EXPECT_NEAR(big.y1, small.y1, 2);  // both stand on one line
    // Without the tag all four are the same size.
    text->text = "1111";
    const Image plain = test_util::render(w);
    const auto same = ink_columns(plain);
    ASSERT_EQ(same.size(), 4u);
    EXPECT_NEAR(bounds(plain, same[3].first, same[3].second).y1 - bounds(plain, same[3].first, same[3].second).y0,
                big.y1 - big.y0, 2);
}

TEST_F(TextShot, AlignmentPlacesTheWordsInTheRect) {
    text->text = "Kite";
    text->font_size = 48;
    const Rect r = rt->rect();
    struct Case {
        TextAlign align;
        const char* name;
    };
    for (const Case c :
         {Case{TextAlign::Left, "left"}, Case{TextAlign::Center, "centre"}, Case{TextAlign::Right, "right"}}) {
        text->align = c.align;
        const Lit b = bounds(test_util::render(w));
        ASSERT_TRUE(b.any()) << c.name;
        if (c.align == TextAlign::Left) {
            // The slack leaves room for the blank margin a glyph may have beside its ink.
            EXPECT_NEAR(b.x0, r.x, 8) << c.name;
        } else if (c.align == TextAlign::Right) {
            EXPECT_NEAR(b.x1, r.x + r.w, 8) << c.name;
        } else {
            EXPECT_NEAR((b.x0 + b.x1) * 0.5, r.x + r.w * 0.5, 4) << c.name;
        }
        EXPECT_NEAR((b.y0 + b.y1) * 0.5, r.y + r.h * 0.5, 10) << c.name;  // centred top to bottom
    }
}

TEST_F(TextShot, LongTextBreaksIntoLinesWithinItsRect) {
    rt->size = {260, 400};
    text->font_size = 40;
    text->text = "Khech pulls the string and Dhil lets it out";
    const Image shot = test_util::render(w);
    // A lower bound, since the exact breaks depend on the glyph widths.
    EXPECT_GE(ink_lines(shot), 3);
    const Lit b = bounds(shot);
    const Rect r = rt->rect();
    EXPECT_GE(b.x0, r.x - 2);
    EXPECT_LE(b.x1, r.x + r.w + 2);
    text->text = "one\ntwo";  // and at line breaks
    EXPECT_EQ(ink_lines(test_util::render(w)), 2);
}

TEST_F(TextShot, ColourAndShadow) {
    // White behind the text, so the shadow shows.
    GameObject* back = w.create("Back", canvas);
    back->add_component<RectTransform>()->stretch = true;
    back->add_component<UiImage>();
    // Leaving the canvas and coming back puts the label behind Back in the order of children.
    text->game_object().transform().set_parent(nullptr);
    text->game_object().transform().set_parent(&canvas->transform());  // drawn after the backdrop
    text->text = "8";
    text->font_size = 120;
    text->color = {0, 0, 1, 1};
    auto count = [&](bool shadow) {
        text->shadow = shadow;
        int blue = 0, dark = 0;
        for (const Rgba8& p : test_util::render(w).pixels) {
            // Blue over white keeps b high even on softened edges, so glyph pixels never count as
            // dark and the count without a shadow can be exactly 0.
            blue += p.b > 200 && p.r < 40 && p.g < 40;
            dark += p.r < 160 && p.g < 160 && p.b < 160;  // half-black over white
        }
        return std::pair(blue, dark);
    };
    const auto [blue, dark] = count(true);
    EXPECT_GT(blue, 300);
    EXPECT_GT(dark, 20);
    const auto [blue_plain, dark_plain] = count(false);
    EXPECT_GT(blue_plain, 300);
    EXPECT_EQ(dark_plain, 0);
}
