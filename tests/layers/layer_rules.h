#pragma once
// The layer arrows of the code base, as a check on each include line:
//   app -> scenes -> game -> sdk -> engine, scenes may also use art, art uses only engine;
//   SDL only under engine/backend/; engine/core sees only itself and engine/math;
//   no engine module but the backend sees the backend.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace layers {

// The rule that `file` (a path from the repo root) breaks by including `target`, or nothing.
// `angled` is true for #include <...>.
std::optional<std::string> crossing(std::string_view file, std::string_view target, bool angled);

struct Include {
    int line;
    std::string target;
    bool angled;
};
// Every #include line of a source text.
std::vector<Include> includes_of(std::string_view text);

}  // namespace layers
