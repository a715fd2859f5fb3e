#pragma once
// Screenshots as PNG files, written for speed (zlib level 1): a headless start to a
// screenshot used to spend half its time compressing. Every write is checked.
#include <cstdint>
#include <string>

namespace engine::sdl {

// Writes 0xAARRGGBB pixels (row-major, top row first, `pitch` pixels from one row to the
// next) as an 8-bit RGB PNG; our frames are opaque, so alpha is left out. False with
// `error` in plain words when the file cannot be written, and no partial file left behind.
bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch,
                   std::string& error);

}  // namespace engine::sdl
