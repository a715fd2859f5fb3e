#pragma once
// Fonts, string pictures and the layout of text items, shared by both painters.
// SDL's types are only named here.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/draw_list.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace engine::sdl {

// Where the game's fonts live; empty strings (and `error` in plain words) when missing.
struct FontPaths {
    std::string regular;
    std::string bold;
};
FontPaths find_fonts(std::string& error);

class FontLibrary {
public:
    // Starts SDL2_ttf and opens the fonts once, so a damaged font is a start-up error.
    static std::unique_ptr<FontLibrary> open(std::string& error);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    TTF_Font* font(int px, bool bold);  // px is clamped to 4..256
    int width(const std::string& text, int px, bool bold);
    int ascent(int px, bool bold);
    int descent(int px, bool bold);  // positive, below the baseline
    int line_skip(int px, bool bold);
    // White glyphs on transparent, ARGB8888; the caller frees it. Null for empty text.
    SDL_Surface* render(const std::string& text, int px, bool bold);

private:
    explicit FontLibrary(FontPaths paths) : paths_(std::move(paths)) {}
    FontPaths paths_;
    std::unordered_map<std::uint32_t, TTF_Font*> fonts_;
};

int font_px(float size);

// A piece of one line in one size: its picture goes at (x, top).
struct PlacedRun {
    std::string text;
    int px = 0;
    float x = 0;
    float top = 0;
};
// Lines broken at '\n' and at the rect's width, spans of a line on one baseline, lines
// centred vertically in the rect and aligned sideways as asked.
std::vector<PlacedRun> layout_text(const DrawText& t, FontLibrary& fonts);

// The draw-list key of a string picture.
std::string string_key(const std::string& text, int px, bool bold);

}  // namespace engine::sdl
