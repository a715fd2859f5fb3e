#pragma once
// What draws a window's frames: `Auto` takes the GPU unless the only GL there is a software
// one (Mesa's llvmpipe takes five cores and some 90 MB for what our rasterizer does on one).
namespace engine::sdl {

enum class RendererChoice { Auto, Gpu, Software };

}  // namespace engine::sdl
