#pragma once
// Draws a draw list with an SDL renderer (the GPU path): textures uploaded once per
// revision, pictures on axis-aligned rects as blits, text as cached string textures.
// Callers never see SDL: its types are only named here.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/text.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_pass.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;
struct SDL_FRect;

namespace engine::sdl {

class Painter {
public:
    // Fails (null, `error` in plain words) when the fonts are missing.
    static std::unique_ptr<Painter> create(SDL_Renderer* renderer, std::string& error);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // Draws into `viewport` of the current target; the bars around it are cleared to black.
    void draw(const DrawList& list, const CanvasFit& viewport);

    struct Stats {
        int geometry_calls = 0;
        int copies = 0;  // pictures drawn as rectangle blits
        int text_runs = 0;
    };
    const Stats& last_stats() const { return stats_; }
    std::size_t texture_cache_size() const { return textures_.size(); }
    std::size_t text_cache_size() const { return strings_.size(); }

private:
    Painter(SDL_Renderer* r, std::unique_ptr<FontLibrary> fonts);

    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        std::uint32_t revision = 0;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        std::uint64_t last_used = 0;
    };
    struct StringEntry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        std::uint64_t last_used = 0;
    };

    SDL_Texture* texture_for(const TexturePtr& t);
    const StringEntry* string_texture(const std::string& text, int px, bool bold);
    void draw_commands(const DrawList& list);
    void flush_geometry(SDL_Texture* tex);
    void push_triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth);
    void copy_rect(SDL_Texture* tex, const Texture& t, const SDL_FRect& dst, Vec2 uv0, Vec2 uv1, Rgba8 col);
    void draw_text(const DrawText& t);
    void evict();

    SDL_Renderer* renderer_;
    std::unique_ptr<FontLibrary> fonts_;
    bool software_ = false;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<std::string, StringEntry> strings_;
    std::vector<SDL_Vertex> scratch_;
    std::uint64_t frame_ = 0;
    Stats stats_;
};

// Two triangles covering an axis-aligned rectangle with an axis-aligned picture in one colour.
bool batch_is_rect(const DrawBatch& b, Vec2& pos0, Vec2& pos1, Vec2& uv0, Vec2& uv1);

}  // namespace engine::sdl
