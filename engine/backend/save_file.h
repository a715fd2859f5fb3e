#pragma once
// Writes a whole file and says whether it really reached the disk: every write, the flush and
// the close are checked, so a full disk or a device that takes nothing is reported, not hidden.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace engine {

// False with `error` set to the system's reason ("No space left on device"). A regular file
// left half written is removed.
bool save_file(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace engine
