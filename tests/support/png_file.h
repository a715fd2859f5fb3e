#pragma once
// Reads a PNG back for tests that check what was written.
#include <png.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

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

// An empty folder of this process's own for files a test writes.
inline std::string png_test_dir(const std::string& name) {
    const auto p = std::filesystem::temp_directory_path() / ("kite-png-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace test_util
