#pragma once
// Helpers for the front end's tests: the render scenes and offscreen pictures the lower
// layers' tests use too, and a fresh temp folder per test.
#include <filesystem>
#include <string>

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

}  // namespace test_util
