#pragma once
// An offscreen picture of a world, drawn by the SDL backend as a window would show it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/world.h"
#include "engine/render/image.h"
#include "engine/render/render_pass.h"

namespace test_util {

inline engine::Image render(engine::World& w, int width = 1280, int height = 720) {
    std::string error;
    auto out = engine::sdl::OffscreenBackend::create(width, height, error);
    EXPECT_TRUE(out) << error;
    if (!out) return {};
    out->present(engine::build_draw_list(w, width, height));
    return out->pixels();
}

// A window of the offscreen video driver, drawn by our rasterizer, without sound.
inline std::unique_ptr<engine::sdl::WindowBackend> software_window() {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::sdl::WindowOptions o;
    o.audio = false;
    o.renderer = engine::sdl::RendererChoice::Software;
    std::string error;
    auto window = engine::sdl::WindowBackend::create(o, error);
    EXPECT_TRUE(window) << error;
    return window;
}

}  // namespace test_util
