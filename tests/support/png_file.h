#pragma once
// Reads a PNG back for tests that check what was written.
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace test_util {

// A PNG file's pixels as RGB bytes; empty when it does not read.
inline std::vector<std::uint8_t> read_png_rgb(const std::string& path, int& w, int& h) {
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, path.c_str())) return {};
    img.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> px(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    w = static_cast<int>(img.width);
    h = static_cast<int>(img.height);
    return px;
}

}  // namespace test_util
