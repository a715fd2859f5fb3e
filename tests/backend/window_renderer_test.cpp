// What draws the window: software GL is recognised and left for our rasterizer, and a window
// drawn by our rasterizer shows and saves the frame.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/world.h"
#include "engine/render/draw_list.h"
#include "support/offscreen.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

using namespace engine;
using namespace engine::sdl;

TEST(WindowRenderer, SoftwareGlIsToldFromAGpu) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // The names overlap on purpose: the Radeon entry mentions LLVM just as llvmpipe does, and Mesa
    // appears on both sides, so neither word alone may decide. An empty name counts as a GPU.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Apple Software Renderer", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_software_gl(c.gl_renderer), c.software) << c.gl_renderer;
}

TEST(WindowRenderer, OurRasterizerDrawsAWindowWhenAskedTo) {
    auto window = test_util::software_window();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->software_renderer());
    EXPECT_FALSE(window->hidden());

    World world;
    ASSERT_TRUE(window->pump_events(world));
    DrawList list;
    list.width = window->draw_width();
    list.height = window->draw_height();
    list.clear = {20, 140, 60, 255};
    const std::string shot = test_util::temp_dir("window-shot") + "/frame.png";
    window->request_screenshot(shot);
    window->present(list);
    // The report exists once present has handled the request, and its message gives the full path,
    // unlike the short notice on screen.
    const auto report = window->take_screenshot_report();
    ASSERT_TRUE(report);
    EXPECT_TRUE(report->saved);
    EXPECT_EQ(report->message, "Screenshot saved to " + shot);
    int w = 0, h = 0;
    const auto px = test_util::read_png_rgb(shot, w, h);
    // The saved picture has the size of the draw list. These checks stop the test on a mismatch,
    // before any pixel is read.
    ASSERT_EQ(w, list.width);
    ASSERT_EQ(h, list.height);
    EXPECT_EQ(px[0], 20);
    EXPECT_EQ(px[1], 140);
    EXPECT_EQ(px[2], 60);

    // A picture that cannot be written is reported as not saved, with the reason.
    window->request_screenshot("/dev/full");
    // A waiting request is enough to make the window ask for a frame, so a shot does not depend on
    // something else changing the picture.
    EXPECT_TRUE(window->wants_frame());
    window->present(list);
    const auto full = window->take_screenshot_report();
    ASSERT_TRUE(full);
    EXPECT_FALSE(full->saved);
    // On Linux /dev/full opens normally and then fails each write for lack of space. This
    // therefore covers an error while writing, where a missing folder would fail on opening, and
    // the system's own reason must end the message.
    EXPECT_EQ(full->message, "Could not save the screenshot to /dev/full: No space left on device");
}
