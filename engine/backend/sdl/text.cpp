/*
 * Finds the font files, loads SDL2_ttf at run time and turns draw-list text into measured, placed
 * runs and string pictures. FontLibrary::open must succeed first: it checks that the table
 * returned by ttf() is complete, and the other methods call through that table without checking it
 * again. Measuring, rendering and layout_text share the cache of opened fonts kept by
 * FontLibrary::font, keyed by size and weight. layout_text only measures and places; the pictures
 * come from FontLibrary::render.
 */
#include "engine/backend/sdl/text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace engine::sdl {

namespace {

bool file_exists(const std::string& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// SDL2_ttf, and the FreeType, HarfBuzz and GLib it brings, are loaded when text is first
// drawn: a headless run that writes no picture never maps them.
struct Ttf {
    // decltype takes just the type from SDL_ttf.h and never uses the function itself, so these
    // members add no link-time need for the library.
    decltype(&::TTF_Init) init = nullptr;
    decltype(&::TTF_Quit) quit = nullptr;
    decltype(&::TTF_OpenFont) open_font = nullptr;
    decltype(&::TTF_CloseFont) close_font = nullptr;
    decltype(&::TTF_SizeUTF8) size_utf8 = nullptr;
    decltype(&::TTF_FontAscent) font_ascent = nullptr;
    decltype(&::TTF_FontDescent) font_descent = nullptr;
    decltype(&::TTF_FontLineSkip) font_line_skip = nullptr;
    decltype(&::TTF_RenderUTF8_Blended) render_utf8_blended = nullptr;
    std::string error;  // why it could not be loaded; empty once it is
};

// F is deduced from the member passed in, so the address from dlsym gets that member's exact
// signature. The first missing name stays in `error`; later ones do not overwrite it.
template <typename F>
bool find(void* lib, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(lib, name));
    if (!out && error.empty()) error = std::string("SDL2_ttf has no ") + name;
    return out != nullptr;
}

const Ttf& ttf() {
    static Ttf t;
    static std::once_flag once;
    // Runs once even if several threads draw text first together; the others wait for it. A failed
    // load also counts as done, so the same error is returned for the rest of the process.
    std::call_once(once, [] {
        // Kept for the life of the process: fonts may be closed as late as exit.
        void* lib = dlopen("libSDL2_ttf-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib) {
            // dlerror may return null, and building a std::string from null is undefined.
            const char* why = dlerror();
            t.error = std::string("SDL2_ttf could not be loaded: ") + (why ? why : "not found");
            return;
        }
        find(lib, "TTF_Init", t.init, t.error);
        find(lib, "TTF_Quit", t.quit, t.error);
        find(lib, "TTF_OpenFont", t.open_font, t.error);
        find(lib, "TTF_CloseFont", t.close_font, t.error);
        find(lib, "TTF_SizeUTF8", t.size_utf8, t.error);
        find(lib, "TTF_FontAscent", t.font_ascent, t.error);
        find(lib, "TTF_FontDescent", t.font_descent, t.error);
        find(lib, "TTF_FontLineSkip", t.font_line_skip, t.error);
        find(lib, "TTF_RenderUTF8_Blended", t.render_utf8_blended, t.error);
    });
    return t;
}

}  // namespace

// The first folder holding the regular face wins; a folder with just the bold one is passed over.
// Without a bold file, bold text uses the regular face, so on success both paths are filled.
FontPaths find_fonts(std::string& error) {
    std::vector<std::string> dirs;
    // A variable set to nothing is ignored; it would otherwise make the search look in the root
    // folder.
    if (const char* env = std::getenv("KITE_FONT_DIR"); env && *env) dirs.emplace_back(env);
    dirs.insert(dirs.end(), {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                             "/usr/local/share/fonts/dejavu"});
    for (const auto& d : dirs) {
        const std::string regular = d + "/DejaVuSans.ttf";
        const std::string bold = d + "/DejaVuSans-Bold.ttf";
        if (file_exists(regular)) return {regular, file_exists(bold) ? bold : regular};
    }
    error =
        "The game's font (DejaVu Sans) is missing: it was looked for at "
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf. Install the fonts-dejavu-core package, "
        "or set KITE_FONT_DIR to a folder that holds DejaVuSans.ttf.";
    return {};
}

// Uses the same 4..256 bounds as FontLibrary::font, so a size measured or keyed here is the size
// really opened. 13.5 gives 14, and 2 gives 4.
int font_px(float size) { return std::clamp(static_cast<int>(std::lround(size)), 4, 256); }

// The control character keeps text and size apart. Without it "HP 1" at 24 and "HP 12" at 4 would
// both become "HP 124r" and share one picture.
std::string string_key(const std::string& text, int px, bool bold) {
    std::string key = text;
    key.push_back('\x1f');
    key += std::to_string(px);
    key.push_back(bold ? 'b' : 'r');
    return key;
}

std::unique_ptr<FontLibrary> FontLibrary::open(std::string& error) {
    FontPaths paths = find_fonts(error);
    if (paths.regular.empty()) return nullptr;
    if (!ttf().error.empty()) {
        error = "Text drawing could not start: " + ttf().error;
        return nullptr;
    }
    // Counted by SDL2_ttf: each library holds one start and gives it back when it goes.
    if (ttf().init() != 0) {
        // TTF_GetError is a macro for SDL_GetError, so it needs no entry in the loaded table.
        error = std::string("Text drawing could not start: ") + TTF_GetError();
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique. From here on the destructor gives
    // back the start made above, also on the failing return below.
    auto lib = std::unique_ptr<FontLibrary>(new FontLibrary(std::move(paths)));
    if (!lib->font(24, false) || !lib->font(24, true)) {
        error = "The game's font could not be opened (" + lib->paths_.regular + "): " + TTF_GetError();
        return nullptr;
    }
    return lib;
}

// Fonts must be closed before SDL2_ttf is shut down. Pointers handed out by font() end here too.
FontLibrary::~FontLibrary() {
    for (auto& [k, f] : fonts_) ttf().close_font(f);
    ttf().quit();
}

// Opens a font on first use and keeps ownership of it. Size and weight share one key: 24 regular
// is 48, 24 bold is 49. A failed open is not stored, so the next call tries again, and callers
// must accept null.
TTF_Font* FontLibrary::font(int px, bool bold) {
    px = std::clamp(px, 4, 256);
    const std::uint32_t key = static_cast<std::uint32_t>(px) * 2u + (bold ? 1u : 0u);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* f = ttf().open_font((bold ? paths_.bold : paths_.regular).c_str(), px);
    if (f) fonts_[key] = f;
    return f;
}

// Empty text, or a font that cannot be opened, measures 0.
int FontLibrary::width(const std::string& text, int px, bool bold) {
    int w = 0, h = 0;
    if (TTF_Font* f = font(px, bold); f && !text.empty()) ttf().size_utf8(f, text.c_str(), &w, &h);
    return w;
}

int FontLibrary::ascent(int px, bool bold) {
    TTF_Font* f = font(px, bold);
    return f ? ttf().font_ascent(f) : px;
}

// SDL2_ttf reports the descent as a negative number; the sign is turned so that layout can add it
// to the ascent.
int FontLibrary::descent(int px, bool bold) {
    TTF_Font* f = font(px, bold);
    return f ? -ttf().font_descent(f) : 0;
}

int FontLibrary::line_skip(int px, bool bold) {
    TTF_Font* f = font(px, bold);
    return f ? ttf().font_line_skip(f) : px;
}

SDL_Surface* FontLibrary::render(const std::string& text, int px, bool bold) {
    TTF_Font* f = font(px, bold);
    if (!f || text.empty()) return nullptr;
    SDL_Surface* s = ttf().render_utf8_blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    // Conversion makes a new surface, so the first is freed whether or not it worked; a failed
    // conversion returns null.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    return s;
}

// Works in three passes: words are packed into lines, each line is trimmed and given its height,
// then the runs are placed from the total height. Neighbouring words of one size merge into one
// piece, so they become one picture.
std::vector<PlacedRun> layout_text(const DrawText& t, FontLibrary& fonts) {
    struct Piece {
        std::string text;
        int px;
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0, ascent = 0, descent = 0, skip = 0;
    };
    // Starting with one line keeps lines.back() valid for the first word.
    std::vector<Line> lines(1);
    // A rect less than a pixel wide gives 0 or below, which turns wrapping off in add_word.
    const int max_w = static_cast<int>(std::floor(t.rect.w));
    auto relayout = [&](Line& line) {
        line.width = 0;
        for (const Piece& p : line.pieces) line.width += p.width;
    };
    // Words keep their trailing space; a word that would cross the rect's edge starts a line.
    auto add_word = [&](const std::string& word, int px) {
        // emplace_back may move the lines, so the pointer is taken again from its result when a
        // line is added.
        Line* line = &lines.back();
        // A line's first word stays there even when too wide; moving it would just leave an empty
        // line above.
        if (!line->pieces.empty() && max_w > 0) {
            std::string bare = word;
            while (!bare.empty() && bare.back() == ' ') bare.pop_back();
            // The word is measured without its trailing space. With max_w 100 and a line of 70, a
            // word of 30 still fits and one of 31 starts a new line.
            if (line->width + fonts.width(bare, px, t.bold) > max_w) line = &lines.emplace_back();
        }
        if (!line->pieces.empty() && line->pieces.back().px == px) {
            line->pieces.back().text += word;
            // The joined text is measured afresh because kerning can make it differ from the sum
            // of its parts.
            line->pieces.back().width = fonts.width(line->pieces.back().text, px, t.bold);
        } else {
            line->pieces.push_back({word, px, fonts.width(word, px, t.bold)});
        }
        relayout(*line);
    };
    int first_px = 0;
    for (const DrawTextSpan& span : t.spans) {
        const int px = font_px(span.size);
        // font_px never gives less than 4, so 0 can stand for "no span yet".
        if (!first_px) first_px = px;
        std::string word;
        for (char ch : span.text) {
            // The pending word goes on the old line before the new one opens. Two newlines in a
            // row leave an empty line.
            if (ch == '\n') {
                if (!word.empty()) add_word(word, px);
                word.clear();
                lines.emplace_back();
                continue;
            }
            // Going byte by byte is fine for UTF-8: space and newline never occur inside a
            // multi-byte character.
            word.push_back(ch);
            if (ch == ' ') {
                add_word(word, px);
                word.clear();
            }
        }
        // A word ends with its span, so one written across two spans is placed in two parts and
        // may wrap between them.
        if (!word.empty()) add_word(word, px);
    }
    if (!first_px) return {};

    int total = 0;
    for (Line& line : lines) {
        if (!line.pieces.empty()) {
            // A trailing space takes no room at the end of a line.
            Piece& last = line.pieces.back();
            while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
            last.width = fonts.width(last.text, last.px, t.bold);
            relayout(line);
        }
        // The largest ascent in the line sets the shared baseline. A piece trimmed to nothing
        // still counts here, so a line of spaces keeps its height.
        for (const Piece& p : line.pieces) {
            line.ascent = std::max(line.ascent, fonts.ascent(p.px, t.bold));
            line.descent = std::max(line.descent, fonts.descent(p.px, t.bold));
            line.skip = std::max(line.skip, fonts.line_skip(p.px, t.bold));
        }
        // A blank line has no size of its own and borrows the first span's.
        if (line.pieces.empty()) {
            line.ascent = fonts.ascent(first_px, t.bold);
            line.descent = fonts.descent(first_px, t.bold);
            line.skip = fonts.line_skip(first_px, t.bold);
        }
        // Mixed sizes or a tight font must not let lines overlap: ascent 24, descent 6 and skip 28
        // give 30.
        line.skip = std::max(line.skip, line.ascent + line.descent);
        total += line.skip;
    }

    std::vector<PlacedRun> out;
    // Text taller than the rect sticks out equally above and below: height 100 with total 120
    // starts 10 above the top.
    float y = t.rect.y + (t.rect.h - static_cast<float>(total)) * 0.5f;
    for (const Line& line : lines) {
        float x = t.rect.x;
        if (t.align == TextAlign::Center) x += (t.rect.w - static_cast<float>(line.width)) * 0.5f;
        else if (t.align == TextAlign::Right) x += t.rect.w - static_cast<float>(line.width);
        // Each run's top is the baseline less its own ascent: in a line of ascent 30, a run of
        // ascent 20 starts 10 lower.
        const float baseline = y + static_cast<float>(line.ascent);
        for (const Piece& p : line.pieces) {
            if (!p.text.empty())
                out.push_back({p.text, p.px, x, baseline - static_cast<float>(fonts.ascent(p.px, t.bold))});
            x += static_cast<float>(p.width);
        }
        y += static_cast<float>(line.skip);
    }
    return out;
}

}  // namespace engine::sdl
