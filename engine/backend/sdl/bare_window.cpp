/*
 * Builds SDL's video system, a window and a renderer in turn, each step needing the one before,
 * then releases whatever was made in reverse order before returning the status.
 */
#include "engine/backend/sdl/bare_window.h"

#include <SDL.h>

namespace engine::sdl {

int present_bare_window() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, 0) : nullptr;
    int result = 1;
    if (r) {
        SDL_SetRenderDrawColor(r, 30, 90, 200, 255);
        SDL_RenderClear(r);
        SDL_RenderPresent(r);
        SDL_DestroyRenderer(r);
        result = 0;
    }
    if (w) SDL_DestroyWindow(w);
    SDL_Quit();
    return result;
}

}  // namespace engine::sdl
