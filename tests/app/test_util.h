#pragma once
// Helpers for the front end's tests: the render scenes and offscreen pictures the lower
// layers' tests use too, and a fresh temp folder per test.
#include <filesystem>
#include <string>
#include <vector>

#include <png.h>
#include <unistd.h>

#include "support/offscreen.h"
#include "support/render_scene.h"

namespace test_util {

// A fresh empty folder under the system's temp folder.
inline std::string temp_dir(const std::string& name) {
    const auto p = std::filesystem::temp_directory_path() / ("kite-front-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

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
