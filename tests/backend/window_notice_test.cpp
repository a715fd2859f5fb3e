// The window's own front-end touches: a saved screenshot is announced over the game (never in
// the picture itself), and the picture and the pointer follow the window into and out of full
// screen.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/notice.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"
#include "support/offscreen.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

using namespace engine;
using namespace engine::sdl;

namespace {

// Builds a frame with no shapes or text, only a clear colour, so a saved picture that holds
// another colour must have got it from the window. The size comes from the window's current game
// area and must be read again after a resize.
DrawList plain_frame(const WindowBackend& w, Rgba8 colour) {
    DrawList list;
    list.width = w.draw_width();
    list.height = w.draw_height();
    list.clear = colour;
    return list;
}

}  // namespace

TEST(ScreenshotNotice, NamesTheFileAndStaysOutOfThePicture) {
    auto window = test_util::software_window();
    ASSERT_TRUE(window);
    World world;
    ASSERT_TRUE(window->pump_events(world));
    EXPECT_FALSE(window->notice());
    const std::string shot = test_util::temp_dir("notice-shot") + "/kite-fight-20260114-101500.png";
    // The request only names the path. The picture is written by the next present, so the report
    // and the notice are read after that call.
    window->request_screenshot(shot);
    window->present(plain_frame(*window, {20, 140, 60, 255}));
    ASSERT_TRUE(window->take_screenshot_report());
    ASSERT_TRUE(window->notice());
    EXPECT_EQ(*window->notice(), "Screenshot saved: kite-fight-20260114-101500.png");

    // The saved picture is the game alone: the band's place is the frame's colour.
    int w = 0, h = 0;
    const auto px = test_util::read_png_rgb(shot, w, h);
    // The sample is taken at mid-width, 16% of the way down, where the band lies on screen. In a
    // 1280x720 picture that is x 640, row 115, and the index below becomes (115 * 1280 + 640) * 3
    // = 443520, as rows follow one another with three bytes a pixel.
    const int x = w / 2, y = static_cast<int>(h * 0.16);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)) * 3;
    EXPECT_EQ(px[i], 20);
    EXPECT_EQ(px[i + 1], 140);
    EXPECT_EQ(px[i + 2], 60);
}

TEST(ScreenshotNotice, AShotThatCannotBeWrittenSaysSoOnScreen) {
    auto window = test_util::software_window();
    ASSERT_TRUE(window);
    World world;
    ASSERT_TRUE(window->pump_events(world));
    // The folders below the temporary one are not created here, so the file cannot be opened and
    // the save has to fail.
    window->request_screenshot(test_util::temp_dir("notice-bad") + "/no/such/folder/shot.png");
    window->present(plain_frame(*window, {0, 0, 0, 255}));
    const auto report = window->take_screenshot_report();
    ASSERT_TRUE(report);
    ASSERT_TRUE(window->notice());
    EXPECT_FALSE(report->saved);
    EXPECT_EQ(*window->notice(), report->message);
    // Searching backwards from position 0 can match only at the very start, so npos means the
    // notice does not begin with the words of success.
    EXPECT_EQ(window->notice()->rfind("Screenshot saved", 0), std::string::npos);
}

TEST(ScreenshotNotice, TheBandIsDrawnOverTheFrameUnderTheReadOut) {
    std::string error;
    auto off = OffscreenBackend::create(1280, 720, error);
    ASSERT_TRUE(off) << error;
    DrawList list;
    list.reset(1280, 720);
    list.clear = {200, 220, 255, 255};  // a bright sky
    add_notice(list, screenshot_notice("/some/folder/kite-fight-1.png"));
    // The notice must add exactly one text, whose rectangle is also the band measured and sampled
    // below.
    ASSERT_EQ(list.texts.size(), 1u);
    EXPECT_EQ(list.texts[0].spans[0].text, "Screenshot saved: kite-fight-1.png");
    const Rect band = list.texts[0].rect;
    EXPECT_GT(band.y, 80.0f) << "clear of the distance read-out";
    EXPECT_LT(band.y + band.h, 200.0f);
    EXPECT_GT(band.x, 0.0f);
    EXPECT_LT(band.x + band.w, 1280.0f);
    off->present(list);
    const Image img = off->pixels();
    // Four pixels inside the left edge, at half height, shows the band and not a letter. The sky's
    // blue of 255 has to drop below 100 there, while ten pixels outside the edge it must stay 255.
    const Rgba8 left_of_text = img.at(static_cast<int>(band.x + 4), static_cast<int>(band.y + band.h * 0.5f));
    EXPECT_LT(left_of_text.b, 100) << "dark band over the bright sky";
    const Rgba8 outside = img.at(static_cast<int>(band.x) - 10, static_cast<int>(band.y + band.h * 0.5f));
    EXPECT_EQ(outside.b, 255);
}

TEST(FullScreen, ThePictureAndThePointerFollowTheWindowInAndBack) {
    auto window = test_util::software_window();
    ASSERT_TRUE(window);
    World world;
    ASSERT_TRUE(window->pump_events(world));

    // One change to make to the window. The steps share a single window and run in order, so
    // "back" undoes the full screen before it.
    struct Step {
        const char* what;
        void (*act)(WindowBackend&);
    };
    const Step steps[] = {
        {"full screen", [](WindowBackend& w) { w.toggle_fullscreen(); }},
        {"back", [](WindowBackend& w) { w.toggle_fullscreen(); }},
        {"a taller window", [](WindowBackend& w) { w.set_window_size(900, 900); }},
    };
    for (const Step& s : steps) {
        s.act(*window);
        // A change of size may reach the window as events over more than one pump, so several are
        // run before the frame is sized and drawn.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(window->pump_events(world));
        window->present(plain_frame(*window, {0, 0, 0, 255}));
        // The game area is the largest 16:9 box of the window, centred, and a click in the
        // window's middle lands in the canvas's middle.
        const int dw = window->draw_width(), dh = window->draw_height();
        // The tolerance leaves room for whole pixels: a 900x900 window fits a box of about
        // 900x506, a ratio of 1.779 against 1.778.
        EXPECT_NEAR(static_cast<float>(dw) / static_cast<float>(dh), 16.0f / 9.0f, 0.01f) << s.what;
        int ww = 0, wh = 0;
        window->window_size(ww, wh);
        const CanvasFit fit = fit_canvas(ww, wh);
        EXPECT_EQ(dw, fit.width) << s.what;
        // The bars count here. In a 900x900 window the box starts about 197 pixels down, so the
        // middle maps to (450 - 197) / 506 * 720 = 360 on the canvas.
        const Vec2 mid = window->window_to_canvas({static_cast<float>(ww) * 0.5f, static_cast<float>(wh) * 0.5f});
        EXPECT_NEAR(mid.x, 640.0f, 2.0f) << s.what;
        EXPECT_NEAR(mid.y, 360.0f, 2.0f) << s.what;
    }
}
