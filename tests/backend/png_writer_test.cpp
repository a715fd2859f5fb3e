// Screenshots on disk: the pixels come back as they went in, and every way a write can fail
// is reported, with no broken file left behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl/png_writer.h"
#include "support/png_file.h"
#include "support/temp_dir.h"

using namespace engine::sdl;
namespace fs = std::filesystem;

// Writes small frames to PNG files in a temporary folder and checks both outcomes. The first test
// reads its file back and compares every pixel with the source frame. The second hands the writer
// paths and arguments it must refuse, then looks at the returned false, the wording left in the
// error string and what is on disk afterwards.
TEST(PngWriter, PixelsComeBackAsTheyWentIn) {
    const std::string dir = test_util::temp_dir("png-back");
    // A frame inside a wider buffer (a locked texture's pitch), with a gradient and noise.
    const int w = 37, h = 11, pitch = 40;
    // The three columns past w keep this filler on every row, so a writer that stepped by w
    // instead of pitch would shift the rows and fail the comparison.
    std::vector<std::uint32_t> frame(static_cast<std::size_t>(pitch * h), 0xDEADBEEFu);
    // Each channel stays inside its byte: red peaks at 36 * 7 = 252 and green at 10 * 23 = 230.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            frame[static_cast<std::size_t>(y * pitch + x)] = 0xFF000000u | static_cast<std::uint32_t>(x * 7) << 16 |
                                                             static_cast<std::uint32_t>(y * 23) << 8 |
                                                             ((static_cast<std::uint32_t>(x * y) * 2654435761u) >> 24);
    const std::string path = dir + "/shot.png";
    std::string error;
    ASSERT_TRUE(write_png_rgb(path, frame.data(), w, h, pitch, error)) << error;
    int rw = 0, rh = 0;
    const auto back = test_util::read_png_rgb(path, rw, rh);
    ASSERT_EQ(rw, w);
    ASSERT_EQ(rh, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const std::uint32_t p = frame[static_cast<std::size_t>(y * pitch + x)];
            const std::uint8_t* q = &back[static_cast<std::size_t>((y * w + x) * 3)];
            ASSERT_EQ(q[0], (p >> 16) & 255u) << x << "," << y;
            ASSERT_EQ(q[1], (p >> 8) & 255u) << x << "," << y;
            ASSERT_EQ(q[2], p & 255u) << x << "," << y;
        }
}

TEST(PngWriter, EveryFailedWriteIsReportedInPlainWords) {
    const std::string dir = test_util::temp_dir("png-fail");
    std::vector<std::uint32_t> frame(64 * 64, 0xFF336699u);
    struct Case {
        std::string path;
        const char* says;
    };
    const Case cases[] = {
        {"/dev/full", "No space left on device"},  // the disk fills while writing
        {dir + "/no/such/folder/shot.png", "No such file or directory"},
        {dir, "Is a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(write_png_rgb(c.path, frame.data(), 64, 64, 64, error)) << c.path;
        // The message has to carry both the full path and the system's own reason.
        EXPECT_NE(error.find("Could not save the screenshot to " + c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
    EXPECT_TRUE(fs::exists("/dev/full"));  // a device is reported, never removed
    std::string error;
    EXPECT_FALSE(write_png_rgb(dir + "/empty.png", nullptr, 64, 64, 64, error));
    // A pitch of 32 cannot hold a row of 64 pixels, so the call must be refused.
    EXPECT_FALSE(write_png_rgb(dir + "/narrow.png", frame.data(), 64, 64, 32, error));
    EXPECT_FALSE(fs::exists(dir + "/empty.png"));
}
