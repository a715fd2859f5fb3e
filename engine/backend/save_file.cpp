#include "engine/backend/save_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

namespace engine {

bool save_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = std::strerror(errno);
        return false;
    }
    int failed = 0;  // the first errno seen
    errno = 0;
    if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size()) failed = errno ? errno : EIO;
    // Buffered bytes meet the disk here and at the close: a full disk says so only then.
    if (std::fflush(f) != 0 && !failed) failed = errno ? errno : EIO;
    errno = 0;
    if (std::fclose(f) != 0 && !failed) failed = errno ? errno : EIO;
    if (!failed) return true;
    error = std::strerror(failed);
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

}  // namespace engine
