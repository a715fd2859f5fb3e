/*
 * Plays a DrawList through an SDL renderer. draw() clears the output, sets the viewport and walks
 * the commands in order: plain rectangles become texture copies, other triangles gather in
 * scratch_ until the texture changes or something else must be drawn, and text is drawn from
 * cached string textures. Two caches, one for images and one for rendered strings, stamp their
 * entries with the frame counter, and evict() uses those stamps to drop old ones. Since later
 * commands cover earlier ones, pending triangles must be flushed before any copy or text.
 */
#include "engine/backend/sdl/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

SDL_Color to_sdl(Rgba8 c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace

std::unique_ptr<Painter> Painter::create(SDL_Renderer* renderer, std::string& error) {
    if (!renderer) {
        error = "No renderer to draw with.";
        return nullptr;
    }
    // Fonts are opened before the Painter is built, so one that exists has a font library.
    auto fonts = FontLibrary::open(error);
    if (!fonts) return nullptr;
    return std::unique_ptr<Painter>(new Painter(renderer, std::move(fonts)));
}

Painter::Painter(SDL_Renderer* r, std::unique_ptr<FontLibrary> fonts) : renderer_(r), fonts_(std::move(fonts)) {
    SDL_RendererInfo info{};
    // Remembered because draw_commands() cuts up large textured triangles only for the software
    // renderer.
    if (SDL_GetRendererInfo(r, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

// The cached textures belong to the renderer, which is not destroyed here, so it must outlive the
// Painter.
Painter::~Painter() {
    for (auto& [k, e] : textures_) SDL_DestroyTexture(e.texture);
    for (auto& [k, e] : strings_) SDL_DestroyTexture(e.texture);
}

// Finds or uploads the SDL copy of an image. Null means no image, an empty one or a failed
// creation, and the caller then draws the batch as plain coloured triangles.
SDL_Texture* Painter::texture_for(const TexturePtr& t) {
    if (!t || t->image.empty()) return nullptr;
    const Image& img = t->image;
    auto it = textures_.find(t.get());
    if (it != textures_.end()) {
        TextureEntry& e = it->second;
        // A new texture at a freed one's address must not inherit its pixels.
        if (e.owner.lock() != t || e.width != img.width || e.height != img.height) {
            SDL_DestroyTexture(e.texture);
            textures_.erase(it);
        } else {
            // Changed pixels are noticed only through the revision number; an edit that leaves it
            // alone keeps showing the old picture. With the size unchanged, the texture is
            // refilled in place, at 4 bytes per pixel.
            if (e.revision != t->revision) {
                SDL_UpdateTexture(e.texture, nullptr, img.pixels.data(), img.width * 4);
                e.revision = t->revision;
            }
            e.last_used = frame_;
            return e.texture;
        }
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_UpdateTexture(tex, nullptr, img.pixels.data(), img.width * 4);
    // The owner is held weakly, so the cache does not keep an image alive and evict() can tell
    // when it is gone.
    textures_[t.get()] = {t, t->revision, img.width, img.height, tex, frame_};
    return tex;
}

// The result points into strings_ and is meant for immediate use, since evict() may later erase
// the entry.
const Painter::StringEntry* Painter::string_texture(const std::string& text, int px, bool bold) {
    if (text.empty()) return nullptr;
    const std::string key = string_key(text, px, bold);
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.last_used = frame_;
        return &it->second;
    }
    // White glyphs, tinted per draw, so one texture serves every colour and the shadow.
    SDL_Surface* s = fonts_->render(text, px, bold);
    if (!s) return nullptr;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, s);
    // The size is read before the surface is freed; the texture has its own copy of the pixels.
    const int w = s->w, h = s->h;
    SDL_FreeSurface(s);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    auto& e = strings_[key];
    e = {tex, w, h, frame_};
    return &e;
}

// Draws the gathered vertices, three to a triangle, with one texture. With nothing pending it does
// nothing, so callers may flush without checking.
void Painter::flush_geometry(SDL_Texture* tex) {
    if (scratch_.empty()) return;
    SDL_RenderGeometry(renderer_, tex, scratch_.data(), static_cast<int>(scratch_.size()), nullptr, 0);
    ++stats_.geometry_calls;
    scratch_.clear();
}

// Tells whether six vertices form an upright rectangle of one colour that a texture copy can draw.
// The outputs are written only on success.
bool batch_is_rect(const DrawBatch& b, Vec2& pos0, Vec2& pos1, Vec2& uv0, Vec2& uv1) {
    if (b.vertices.size() != 6) return false;
    const DrawVertex* v = b.vertices.data();
    float x0 = v[0].pos.x, x1 = x0, y0 = v[0].pos.y, y1 = y0;
    for (int i = 1; i < 6; ++i) {
        x0 = std::min(x0, v[i].pos.x), x1 = std::max(x1, v[i].pos.x);
        y0 = std::min(y0, v[i].pos.y), y1 = std::max(y1, v[i].pos.y);
    }
    // Below a thousandth of a pixel, left and right or top and bottom could not be told apart by
    // the tolerance used next.
    if (x1 - x0 < 1e-3f || y1 - y0 < 1e-3f) return false;
    constexpr float eps = 1e-3f;
    bool corner[4] = {false, false, false, false};
    bool have_u[2] = {false, false}, have_v[2] = {false, false};
    float us[2] = {0, 0}, vs[2] = {0, 0};
    for (int i = 0; i < 6; ++i) {
        if (!(v[i].color == v[0].color)) return false;
        const bool left = std::fabs(v[i].pos.x - x0) < eps, right = std::fabs(v[i].pos.x - x1) < eps;
        const bool top = std::fabs(v[i].pos.y - y0) < eps, bottom = std::fabs(v[i].pos.y - y1) < eps;
        // Each vertex has to sit on a corner of the bounding box, which rules out rotated quads.
        if (!(left || right) || !(top || bottom)) return false;
        const int xi = right ? 1 : 0, yi = bottom ? 1 : 0;
        corner[yi * 2 + xi] = true;
        // u may depend only on the left or right side and v only on the top or bottom. A turned or
        // skewed mapping fails here, as a copy could not reproduce it.
        if (have_u[xi] && std::fabs(us[xi] - v[i].uv.x) > 1e-5f) return false;
        if (have_v[yi] && std::fabs(vs[yi] - v[i].uv.y) > 1e-5f) return false;
        us[xi] = v[i].uv.x, vs[yi] = v[i].uv.y, have_u[xi] = have_v[yi] = true;
    }
    if (!(corner[0] && corner[1] && corner[2] && corner[3])) return false;
    auto area = [&](int i) {
        const Vec2 a = v[i].pos, p = v[i + 1].pos, c = v[i + 2].pos;
        return std::fabs((p.x - a.x) * (c.y - a.y) - (c.x - a.x) * (p.y - a.y)) * 0.5f;
    };
    // Catches a collapsed triangle. A 100 by 50 box needs 2500 + 2500 = 5000, give or take 50;
    // with one triangle flat the sum is only 2500.
    if (std::fabs(area(0) + area(3) - (x1 - x0) * (y1 - y0)) > 0.01f * (x1 - x0) * (y1 - y0)) return false;
    pos0 = {x0, y0};
    pos1 = {x1, y1};
    uv0 = {us[0], vs[0]};
    uv1 = {us[1], vs[1]};
    return true;
}

void Painter::push_triangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int depth) {
    // SDL 2.26's software triangles overflow inside when a large triangle samples a wide
    // texture, reading outside it. Halving the sides keeps the same picture (the mapping is
    // affine) and every piece small.
    constexpr float kMaxSide = 256.0f;
    const float w =
        std::max({a.position.x, b.position.x, c.position.x}) - std::min({a.position.x, b.position.x, c.position.x});
    const float h =
        std::max({a.position.y, b.position.y, c.position.y}) - std::min({a.position.y, b.position.y, c.position.y});
    // Each level halves the sides and makes four pieces: 1280 pixels go to 640, 320 and 160, so
    // three levels and 64 triangles. The depth limit stops at 4096 pieces, enough to bring a side
    // of 16384 down to 256.
    if (depth < 6 && (w > kMaxSide || h > kMaxSide)) {
        auto mid = [](const SDL_Vertex& p, const SDL_Vertex& q) {
            // The sum is computed as int, so two bright channels do not overflow a byte, and
            // halves round up.
            auto avg = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x + y + 1) / 2); };
            return SDL_Vertex{{(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                              {avg(p.color.r, q.color.r), avg(p.color.g, q.color.g), avg(p.color.b, q.color.b),
                               avg(p.color.a, q.color.a)},
                              {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
        };
        const SDL_Vertex ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // Three corner pieces and the middle one cover the parent exactly.
        push_triangle(a, ab, ca, depth + 1);
        push_triangle(ab, b, bc, depth + 1);
        push_triangle(ca, bc, c, depth + 1);
        push_triangle(ab, bc, ca, depth + 1);
        return;
    }
    scratch_.push_back(a);
    scratch_.push_back(b);
    scratch_.push_back(c);
}

void Painter::copy_rect(SDL_Texture* tex, const Texture& t, const SDL_FRect& dst, Vec2 uv0, Vec2 uv1, Rgba8 col) {
    const float w = static_cast<float>(t.image.width), h = static_cast<float>(t.image.height);
    int flip = SDL_FLIP_NONE;
    // A source rectangle cannot have negative size, so reversed coordinates are put in order and
    // the mirroring moves to a flip flag: u from 1 to 0 copies the full width, flipped.
    if (uv0.x > uv1.x) std::swap(uv0.x, uv1.x), flip |= SDL_FLIP_HORIZONTAL;
    if (uv0.y > uv1.y) std::swap(uv0.y, uv1.y), flip |= SDL_FLIP_VERTICAL;
    // Rounds to whole texels and keeps at least one: on a 64 wide image, u from 0.25 to 0.5 gives
    // texels 16 to 32. Holding sx to width - 1 also keeps the lower bound sx + 1 within the upper
    // one.
    const int sx = std::clamp(static_cast<int>(std::lround(uv0.x * w)), 0, t.image.width - 1);
    const int sy = std::clamp(static_cast<int>(std::lround(uv0.y * h)), 0, t.image.height - 1);
    const int ex = std::clamp(static_cast<int>(std::lround(uv1.x * w)), sx + 1, t.image.width);
    const int ey = std::clamp(static_cast<int>(std::lround(uv1.y * h)), sy + 1, t.image.height);
    const SDL_Rect src{sx, sy, ex - sx, ey - sy};
    SDL_SetTextureColorMod(tex, col.r, col.g, col.b);
    SDL_SetTextureAlphaMod(tex, col.a);
    if (flip == SDL_FLIP_NONE) SDL_RenderCopyF(renderer_, tex, &src, &dst);
    else SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
    // The tint is state on the cached texture, so it is set back to white for the next draw that
    // uses it.
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    ++stats_.copies;
}

void Painter::draw_commands(const DrawList& list) {
    SDL_Texture* current = nullptr;
    bool have = false;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::Text) {
            // Text is drawn at once, so triangles that come earlier in the list must go out first
            // or they would cover it.
            flush_geometry(current);
            have = false;
            draw_text(list.texts[c.index]);
            continue;
        }
        const DrawBatch& b = list.batches[c.index];
        if (b.vertices.empty()) continue;
        SDL_Texture* tex = texture_for(b.texture);
        Vec2 p0, p1, uv0, uv1;
        if (tex && batch_is_rect(b, p0, p1, uv0, uv1)) {
            flush_geometry(current);
            have = false;
            copy_rect(tex, *b.texture, SDL_FRect{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y}, uv0, uv1, b.vertices[0].color);
            continue;
        }
        // A null `current` is a valid state, meaning untextured triangles, so `have` separately
        // records whether a run is open. Neighbouring batches with the same texture share one
        // call.
        if (have && tex != current) flush_geometry(current);
        current = tex;
        have = true;
        // Texel centres only: SDL's software triangles read one texel past the edge at 1.0.
        float su = 1, sv = 1, ou = 0, ov = 0;
        if (tex) {
            const auto w = static_cast<float>(b.texture->image.width), h = static_cast<float>(b.texture->image.height);
            // On a 64 wide texture, u = 0 becomes 0.5/64 and u = 1 becomes 63.5/64, the centres of
            // the first and last texels. Without a texture the values pass unchanged.
            su = (w - 1) / w, sv = (h - 1) / h, ou = 0.5f / w, ov = 0.5f / h;
        }
        auto to_vertex = [&](const DrawVertex& v) {
            return SDL_Vertex{{v.pos.x, v.pos.y}, to_sdl(v.color), {ou + v.uv.x * su, ov + v.uv.y * sv}};
        };
        const bool split = tex && software_;
        // One or two vertices left over at the end make no triangle and are skipped.
        for (std::size_t k = 0; k + 2 < b.vertices.size(); k += 3) {
            const SDL_Vertex p = to_vertex(b.vertices[k]), q = to_vertex(b.vertices[k + 1]),
                             r = to_vertex(b.vertices[k + 2]);
            if (split) {
                push_triangle(p, q, r, 0);
            } else {
                scratch_.push_back(p);
                scratch_.push_back(q);
                scratch_.push_back(r);
            }
        }
    }
    flush_geometry(current);
}

void Painter::draw_text(const DrawText& t) {
    if (t.spans.empty() || t.color.a == 0) return;
    const float angle = -t.rotation;  // SDL turns clockwise
    for (const PlacedRun& run : layout_text(t, *fonts_)) {
        const StringEntry* e = string_texture(run.text, run.px, t.bold);
        if (!e) continue;
        const SDL_FRect dst{run.x, run.top, static_cast<float>(e->width), static_cast<float>(e->height)};
        // Sets the tint on each call, so nothing needs restoring: the shadow and the text use the
        // same white texture one after the other.
        auto blit = [&](SDL_FRect d, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha) {
            SDL_SetTextureColorMod(e->texture, r, g, b);
            SDL_SetTextureAlphaMod(e->texture, alpha);
            if (angle == 0.0f) {
                SDL_RenderCopyF(renderer_, e->texture, nullptr, &d);
            } else {
                // SDL measures the centre from the corner of the destination, so the run's
                // position is subtracted. The runs and their shadows all turn about the same
                // pivot.
                const SDL_FPoint centre{t.pivot.x - d.x, t.pivot.y - d.y};
                SDL_RenderCopyExF(renderer_, e->texture, nullptr, &d, angle, &centre, SDL_FLIP_NONE);
            }
        };
        if (t.shadow) {
            // The shadow moves by about an eighteenth of the font size and at least one pixel: 1
            // at 18 pixels, 2 at 36.
            const float off = std::max(1.0f, std::round(static_cast<float>(run.px) / 18.0f));
            blit({dst.x + off, dst.y + off, dst.w, dst.h}, 0, 0, 0, static_cast<Uint8>(t.color.a / 2));
        }
        blit(dst, t.color.r, t.color.g, t.color.b, t.color.a);
        ++stats_.text_runs;
    }
}

void Painter::evict() {
    // Text that changes (the distance read-out) leaves strings behind; drop unused ones.
    constexpr std::uint64_t kKeepFrames = 300;
    for (auto it = strings_.begin(); it != strings_.end();) {
        if (frame_ - it->second.last_used > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = strings_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // Images also go as soon as their owner is gone, however recently they were drawn.
        if (it->second.owner.expired() || frame_ - it->second.last_used > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void Painter::draw(const DrawList& list, const CanvasFit& vp) {
    // Advanced before drawing, so entries used now carry this frame's number and their age in
    // evict() is zero.
    ++frame_;
    stats_ = {};
    // The whole output is painted black first, which leaves black bars wherever the picture does
    // not reach.
    SDL_RenderSetViewport(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Rect view{vp.x, vp.y, vp.width, vp.height};
    SDL_RenderSetViewport(renderer_, &view);
    SDL_SetRenderDrawColor(renderer_, list.clear.r, list.clear.g, list.clear.b, 255);
    // A fill keeps to the viewport, while SDL_RenderClear would cover the bars as well.
    SDL_RenderFillRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    draw_commands(list);
    SDL_RenderSetViewport(renderer_, nullptr);
    // Eviction waits until drawing is over, when no entry is in use. A string last drawn at frame
    // 60 survives frame 360, exactly 300 later, and goes at 480.
    if (frame_ % 120 == 0) evict();
}

}  // namespace engine::sdl
