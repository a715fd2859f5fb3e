#include "engine/backend/sdl/png_writer.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

namespace engine::sdl {

namespace {

struct WriteState {
    char message[256] = "";
};

void on_png_error(png_structp png, png_const_charp msg) {
    auto* st = static_cast<WriteState*>(png_get_error_ptr(png));
    // libpng's own "Write Error" says less than the system does.
    const int err = errno;
    std::snprintf(st->message, sizeof st->message, "%s", err ? std::strerror(err) : msg);
    png_longjmp(png, 1);
}

void on_png_warning(png_structp, png_const_charp) {}

// The libpng part, apart: nothing here has a destructor that a longjmp could skip.
bool encode(std::FILE* f, const std::uint32_t* pixels, int width, int height, int pitch, png_bytep row,
            WriteState& st) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &st, on_png_error, on_png_warning);
    if (!png) {
        std::snprintf(st.message, sizeof st.message, "out of memory");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        if (!info) std::snprintf(st.message, sizeof st.message, "out of memory");
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_compression_level(png, 1);
    // Unfiltered: on our frames (flat walls, sprites, text) level 1 finds the repeats itself,
    // faster and smaller than with the SUB, UP or Paeth filters (measured on a fight shot).
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<png_byte>(src[x] >> 16);
            row[3 * x + 1] = static_cast<png_byte>(src[x] >> 8);
            row[3 * x + 2] = static_cast<png_byte>(src[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png_rgb(const std::string& path, const std::uint32_t* pixels, int width, int height, int pitch,
                   std::string& error) {
    const std::string what = "Could not save the screenshot to " + path + ": ";
    if (!pixels || width <= 0 || height <= 0 || pitch < width) {
        error = what + "there is no picture to save";
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
    errno = 0;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = what + std::strerror(errno);
        return false;
    }
    WriteState st;
    errno = 0;
    bool ok = encode(f, pixels, width, height, pitch, row.data(), st);
    // What stdio still holds is written now: a full disk shows here, not only in libpng.
    if (ok && (std::fflush(f) != 0 || std::ferror(f))) {
        ok = false;
        std::snprintf(st.message, sizeof st.message, "%s", std::strerror(errno ? errno : EIO));
    }
    errno = 0;
    if (std::fclose(f) != 0 && ok) {
        ok = false;
        std::snprintf(st.message, sizeof st.message, "%s", std::strerror(errno ? errno : EIO));
    }
    if (ok) return true;
    error = what + st.message;
    // A broken picture is worse than none; devices and pipes are not ours to remove.
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec)) std::filesystem::remove(path, ec);
    return false;
}

}  // namespace engine::sdl
