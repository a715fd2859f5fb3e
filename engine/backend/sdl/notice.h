#pragma once
// A short line the front end itself shows over the game for a moment (a saved screenshot),
// drawn on a dark band near the top of the picture so it reads over any sky.
#include <string>

#include "engine/render/draw_list.h"

namespace engine::sdl {

// How long a notice stays up, in seconds of real time.
inline constexpr double kNoticeSeconds = 2.5;

// Adds the band and its text to the end of `list`, sized for the list's picture.
void add_notice(DrawList& list, const std::string& text);

// What the notice says about a screenshot written to `path`: its file name.
std::string screenshot_notice(const std::string& path);

}  // namespace engine::sdl
