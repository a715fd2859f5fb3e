#include "art/kite_style.h"

#include <array>

namespace art {

namespace {

struct NamedColor {
    const char* name;
    Color color;
};

// Sixteen dominant colours. A pattern uses the eight at even or at odd positions (its
// parity), so each half holds eight clearly different hues: no pattern gets two reds.
constexpr std::array<NamedColor, 16> kMains = {{
    {"Saffron", festive::saffron},
    {"Marigold", festive::marigold},
    {"Crimson", festive::crimson},
    {"Vermilion", festive::vermilion},
    {"Lemon", festive::lemon},
    {"Emerald", festive::emerald},
    {"Parrot", festive::parrot},
    {"Sky", festive::sky},
    {"Turquoise", festive::turquoise},
    {"Indigo", festive::indigo},
    {"Royal", festive::royal_blue},
    {"Magenta", festive::magenta},
    {"Violet", festive::violet},
    {"Maroon", festive::maroon},
    {"Rani", festive::rani_pink},
    {"Peacock", festive::peacock},
}};

// Partners that read well against each main colour (same order as kMains).
constexpr std::array<std::array<Color, 4>, 16> kPartners = {{
    {festive::indigo, festive::emerald, festive::ivory, festive::magenta},        // saffron
    {festive::crimson, festive::royal_blue, festive::violet, festive::emerald},   // marigold
    {festive::lemon, festive::ivory, festive::turquoise, festive::charcoal},      // crimson
    {festive::ivory, festive::indigo, festive::turquoise, festive::lemon},        // vermilion
    {festive::crimson, festive::violet, festive::peacock, festive::charcoal},     // lemon
    {festive::lemon, festive::rani_pink, festive::ivory, festive::vermilion},     // emerald
    {festive::magenta, festive::indigo, festive::crimson, festive::ivory},        // parrot
    {festive::charcoal, festive::vermilion, festive::indigo, festive::ivory},     // sky
    {festive::maroon, festive::rani_pink, festive::charcoal, festive::saffron},   // turquoise
    {festive::saffron, festive::ivory, festive::parrot, festive::rani_pink},      // indigo
    {festive::marigold, festive::ivory, festive::rani_pink, festive::parrot},     // royal
    {festive::lemon, festive::parrot, festive::ivory, festive::turquoise},        // magenta
    {festive::lemon, festive::saffron, festive::ivory, festive::parrot},          // violet
    {festive::gold, festive::ivory, festive::turquoise, festive::parrot},         // maroon
    {festive::turquoise, festive::lemon, festive::indigo, festive::ivory},        // rani
    {festive::marigold, festive::ivory, festive::vermilion, festive::rani_pink},  // peacock
}};

constexpr std::array<Color, 4> kAccents = {festive::ivory, festive::gold, festive::charcoal, festive::crimson};

// Two nouns per pattern: one for even variants, one for odd (which change the layout).
constexpr std::array<std::array<const char*, 2>, kKitePatternCount> kNouns = {{
    {"Halves", "Topper"},
    {"Quarters", "Cross"},
    {"Band", "Twin Band"},
    {"Stripes", "Slant"},
    {"Chevron", "Arrow"},
    {"Moon", "Crescent"},
    {"Star", "Sitara"},
    {"Eye", "Nazar"},
    {"Checker", "Chowk"},
    {"Border", "Frame"},
    {"Diamonds", "Jewel"},
    {"Sun", "Chakri"},
}};

}  // namespace

KiteStyle kite_style(int index) {
    const int p = index % kKitePatternCount;
    const int v = index / kKitePatternCount;
    const std::size_t m = static_cast<std::size_t>((2 * v + p) % 16);
    KiteStyle s;
    s.pattern = static_cast<KitePattern>(p);
    s.variant = v;
    s.main = kMains[m].color;
    s.contrast = kPartners[m][static_cast<std::size_t>((v + p) % 4)];
    s.accent = kAccents[static_cast<std::size_t>((v + 2 * p) % 4)];
    // An accent equal to either paper colour would vanish; step to the next one.
    for (int k = 0; k < 4; ++k) {
        const Color a = s.accent;
        const bool same_as_main = a.r == s.main.r && a.g == s.main.g && a.b == s.main.b;
        const bool same_as_contrast = a.r == s.contrast.r && a.g == s.contrast.g && a.b == s.contrast.b;
        if (!same_as_main && !same_as_contrast) break;
        s.accent = kAccents[static_cast<std::size_t>((v + 2 * p + k + 1) % 4)];
    }
    s.tail = (v % 2 == 0) ? s.contrast : s.accent;
    s.name = std::string(kMains[m].name) + " " + kNouns[static_cast<std::size_t>(p)][static_cast<std::size_t>(v % 2)];
    return s;
}

}  // namespace art
