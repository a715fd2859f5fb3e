// The start-up yardstick as a program of its own, so that it loads SDL and nothing else.
#include "engine/backend/sdl/bare_window.h"

int main() { return engine::sdl::present_bare_window(); }
