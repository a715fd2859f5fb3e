#pragma once
// What makes one kite design: a pattern, its variant and four colours. Rendering is in kites.cpp.
#include <string>

#include "art/color.h"

namespace art {

enum class KitePattern {
    Halves,
    Quarters,
    Bands,
    Stripes,
    Chevrons,
    Moon,
    Star,
    Eye,
    Checker,
    Border,
    Diamonds,
    Rays,
};
constexpr int kKitePatternCount = 12;

struct KiteStyle {
    KitePattern pattern = KitePattern::Halves;
    int variant = 0;  // 0..7, changes the pattern's geometry
    Color main;       // the largest area
    Color contrast;   // the pattern's second colour
    Color accent;     // thin trims and small motifs
    Color tail;       // the tail flap
    std::string name;
};

// Index must already be clamped.
KiteStyle kite_style(int index);

}  // namespace art
