#pragma once
// The yardstick for start-up: a bare SDL window that opens, presents one cleared frame with
// the renderer SDL picks by itself, and closes. Nothing of the game is in it.
namespace engine::sdl {

// 0 when the frame was presented, 1 when SDL could not open or draw the window.
int present_bare_window();

}  // namespace engine::sdl
