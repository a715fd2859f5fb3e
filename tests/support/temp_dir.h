#pragma once
// A fresh empty folder under the system's temp folder, one per test process.
#include <filesystem>
#include <string>

#include <unistd.h>

namespace test_util {

inline std::string temp_dir(const std::string& name) {
    const auto p = std::filesystem::temp_directory_path() / ("kite-front-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(p);
    std::filesystem::create_directories(p);
    return p.string();
}

}  // namespace test_util
