/*
 * Draws a frame's list of triangle batches and texts into a pixel buffer on the CPU. draw hashes
 * the leading triangle batches below the UI, compares them with the last frame's hashes and with
 * those of a kept picture, and starts from that picture when all its hashes still match.
 * draw_range then draws the remaining commands, by default settling the opaque pixels from the
 * last triangle to the first and blending the see-through ones from first to last. Converted
 * textures, rendered strings and text layouts sit in maps stamped with the frame number, by which
 * evict drops old ones.
 */
#include "engine/backend/sdl/soft_painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

// Folds v into a running hash. The shifted copies of h make the order of the values count, so the
// same vertices in another order hash differently; overflow simply wraps.
std::uint64_t mix64(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h * 0xff51afd7ed558ccdull;
}

RasterVertex to_raster(const DrawVertex& v) { return {v.pos.x, v.pos.y, v.uv.x, v.uv.y, v.color}; }

}  // namespace

// Fingerprint by which draw tells whether a batch changed since an earlier frame. It takes the
// texture's address and revision, not its pixels, so an edit to a texture shows here only through
// its revision.
std::uint64_t batch_hash(const DrawBatch& b) {
    std::uint64_t h = mix64(0x84222325cbf29ce4ull, reinterpret_cast<std::uintptr_t>(b.texture.get()));
    h = mix64(h, b.texture ? b.texture->revision : 0u);
    h = mix64(h, static_cast<std::uint64_t>(b.layer));
    h = mix64(h, b.vertices.size());
    // Five 4-byte words a vertex, with no room for padding, whose bytes could differ between equal
    // vertices.
    static_assert(sizeof(DrawVertex) == 20, "vertices are hashed as packed words");
    const auto* bytes = reinterpret_cast<const unsigned char*>(b.vertices.data());
    const std::size_t words = b.vertices.size() * sizeof(DrawVertex) / 4;
    // Two words at a time: a batch of 3 vertices has 15 words, giving 7 pairs here and one left
    // over for the step below. memcpy reads them without asking for 8-byte alignment.
    for (std::size_t i = 0; i + 1 < words; i += 2) {
        std::uint64_t w;
        std::memcpy(&w, bytes + i * 4, 8);
        h = mix64(h, w);
    }
    if (words % 2) {
        std::uint32_t w;
        std::memcpy(&w, bytes + (words - 1) * 4, 4);
        h = mix64(h, w);
    }
    return h;
}

// Null when the font library does not open, with `error` as passed to it.
std::unique_ptr<SoftPainter> SoftPainter::create(std::string& error) {
    auto fonts = FontLibrary::open(error);
    if (!fonts) return nullptr;
    return std::unique_ptr<SoftPainter>(new SoftPainter(std::move(fonts)));
}

// The texture in the rasterizer's own format, converted on first use and again when its revision
// moves on. Null for no texture or an empty picture.
const RasterImage* SoftPainter::image_for(const TexturePtr& t) {
    if (!t || t->image.empty()) return nullptr;
    auto it = textures_.find(t.get());
    // A new texture at a freed one's address must not inherit its pixels.
    if (it != textures_.end() && it->second.owner.lock() != t) {
        textures_.erase(it);
        it = textures_.end();
    }
    if (it == textures_.end()) {
        it = textures_.emplace(t.get(), TextureEntry{t, t->revision, to_raster_image(t->image), frame_}).first;
    } else if (it->second.revision != t->revision) {
        it->second.image = to_raster_image(t->image);
        it->second.revision = t->revision;
    }
    it->second.last_used = frame_;
    return &it->second.image;
}

// The rendered string as premultiplied pixels, kept by text, size and weight. Colour is no part of
// the key: it comes from the quad's vertices, so a shadow and its text share one picture. A failed
// render is not kept and is tried again at the next call.
const RasterImage* SoftPainter::string_image(const std::string& text, int px, bool bold) {
    if (text.empty()) return nullptr;
    const std::string key = string_key(text, px, bold);
    if (auto it = strings_.find(key); it != strings_.end()) {
        it->second.last_used = frame_;
        return &it->second.image;
    }
    SDL_Surface* s = fonts_->render(text, px, bold);
    if (!s) return nullptr;
    RasterImage img;
    img.width = s->w;
    img.height = s->h;
    // Keeps text quads out of the opaque pass: glyph pictures have see-through pixels.
    img.opaque = false;
    img.pixels.resize(static_cast<std::size_t>(s->w) * static_cast<std::size_t>(s->h));
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        // Rows are found by the surface's pitch in bytes, which may be more than width * 4; the
        // copy is packed without gaps.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * s->pitch);
        for (int x = 0; x < s->w; ++x)
            img.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(s->w) + static_cast<std::size_t>(x)] =
                premultiply(row[x]);
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    auto& e = strings_[key];
    e = {std::move(img), frame_};
    return &e.image;
}

// The runs of a text before turning. Rotation and pivot stay out of the key because draw_text
// applies them to the finished quads, so a spinning label is laid out once.
const std::vector<PlacedRun>& SoftPainter::laid_out(const DrawText& t) {
    // Everything the layout reads, and nothing else: a label changing colour keeps its runs.
    std::string& key = layout_key_;
    key.clear();
    auto bytes = [&](const auto& v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); };
    for (const DrawTextSpan& span : t.spans) {
        bytes(span.size);
        // The length goes before the text so that spans cannot run together: "ab" then "c" gets
        // another key than "a" then "bc".
        bytes(span.text.size());
        key += span.text;
    }
    bytes(t.rect.x), bytes(t.rect.y), bytes(t.rect.w), bytes(t.rect.h);
    bytes(t.align), bytes(t.bold);
    auto it = layouts_.find(key);
    if (it == layouts_.end()) it = layouts_.emplace(key, LayoutEntry{layout_text(t, *fonts_), frame_}).first;
    it->second.last_used = frame_;
    return it->second.runs;
}

// Draws each run as two triangles, shadow first. With see-through notes in use it runs twice a
// frame, once to note and once to replay, and must issue the same quads in the same order both
// times, since draw_range sets the replay position only once for a whole text.
void SoftPainter::draw_text(const DrawText& t, const RasterTarget& target, Coverage* cover) {
    if (t.spans.empty() || t.color.a == 0) return;
    const float a = deg_to_rad(t.rotation);
    const float ca = std::cos(a), sa = std::sin(a);
    // Counter-clockwise on screen about the pivot (y down).
    auto turn = [&](float x, float y) {
        // Unturned text keeps its exact coordinates, with no rounding from going to the pivot and
        // back.
        if (t.rotation == 0.0f) return Vec2(x, y);
        const float dx = x - t.pivot.x, dy = y - t.pivot.y;
        // At 90 degrees ca is 0 and sa is 1: a point 10 to the right of the pivot goes to 10 above
        // it.
        return Vec2(t.pivot.x + dx * ca + dy * sa, t.pivot.y - dx * sa + dy * ca);
    };
    for (const PlacedRun& run : laid_out(t)) {
        const RasterImage* img = string_image(run.text, run.px, t.bold);
        if (!img) continue;
        auto quad = [&](float x, float y, Rgba8 col) {
            const float w = static_cast<float>(img->width), h = static_cast<float>(img->height);
            const Vec2 p0 = turn(x, y), p1 = turn(x + w, y), p2 = turn(x + w, y + h), p3 = turn(x, y + h);
            const RasterVertex v0{p0.x, p0.y, 0, 0, col}, v1{p1.x, p1.y, 1, 0, col}, v2{p2.x, p2.y, 1, 1, col},
                v3{p3.x, p3.y, 0, 1, col};
            stats_.pixels += raster_triangle(target, img, v0, v1, v2, cover, &stats_.raster);
            stats_.pixels += raster_triangle(target, img, v0, v2, v3, cover, &stats_.raster);
        };
        if (t.shadow) {
            // One pixel for each 18 of text size, rounded, and at least one: size 12 gives 1, size
            // 48 gives 3. The offset is added before turning, so the shadow turns with its text.
            const float off = std::max(1.0f, std::round(static_cast<float>(run.px) / 18.0f));
            quad(run.x + off, run.top + off, {0, 0, 0, static_cast<std::uint8_t>(t.color.a / 2)});
        }
        quad(run.x, run.top, t.color);
        ++stats_.text_runs;
    }
}

// Pixels [x0, x1) of row y set to what lies under everything.
void SoftPainter::fill_base(const RasterTarget& t, const Base& base, int y, int x0, int x1) {
    // The target's pitch counts pixels, not bytes. A kept picture has no gaps, so its rows are
    // `width` apart.
    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
    if (base.kind == Base::Kind::Colour) std::fill(row + x0, row + x1, base.colour);
    else if (base.kind == Base::Kind::Picture)
        std::memcpy(row + x0, base.pixels + static_cast<std::ptrdiff_t>(y) * t.width + x0,
                    static_cast<std::size_t>(x1 - x0) * 4);
}

// Draws commands [begin, end) over `base`. The coverage, notes and image pointers are set up
// afresh by each call, so draw can call this twice in one frame.
void SoftPainter::draw_range(const DrawList& list, const RasterTarget& target, std::size_t begin, std::size_t end,
                             Base base) {
    // In plain order the base must be down before anything blends over it. With opaque triangles
    // first it waits until they have claimed their pixels, and only the rest is filled.
    if (begin >= end || !opaque_first_) {
        for (int y = 0; base.kind != Base::Kind::AsItIs && y < target.height; ++y)
            fill_base(target, base, y, 0, target.width);
        base.kind = Base::Kind::AsItIs;
        if (begin >= end) return;
    }
    auto triangle = [&](const DrawBatch& b, std::size_t k, const RasterImage* img, Coverage* cover) {
        stats_.pixels += raster_triangle(target, img, to_raster(b.vertices[k]), to_raster(b.vertices[k + 1]),
                                         to_raster(b.vertices[k + 2]), cover, &stats_.raster);
    };
    images_.assign(end - begin, nullptr);
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::Triangles) {
            images_[i - begin] = image_for(list.batches[c.index].texture);
            stats_.triangles += static_cast<int>(list.batches[c.index].vertices.size() / 3);
        }
    }
    if (!opaque_first_) {
        for (std::size_t i = begin; i < end; ++i) {
            const DrawCommand& c = list.commands[i];
            if (c.kind == DrawCommand::Kind::Text) {
                draw_text(list.texts[c.index], target, nullptr);
                continue;
            }
            const DrawBatch& b = list.batches[c.index];
            for (std::size_t k = 0; k + 2 < b.vertices.size(); k += 3) triangle(b, k, images_[i - begin], nullptr);
        }
        return;
    }
    auto is_opaque = [&](const DrawBatch& b, std::size_t k, const RasterImage* img) {
        return raster_opaque(img, to_raster(b.vertices[k]), to_raster(b.vertices[k + 1]), to_raster(b.vertices[k + 2]));
    };
    // Last to first: opaque triangles claim and fill what no later one did; the others note
    // what of them still shows, unless nothing is claimed yet and all of them shows. `noted_`
    // keeps where each see-through triangle's note is (or kAllShows); a text's quads are noted
    // one after another from its place.
    std::size_t places = 0;
    // A text takes one place and a batch one for each triangle: a batch of 6 vertices, a text and
    // a batch of 3 start at 0, 2 and 3, with 4 places in all.
    first_place_.resize(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        first_place_[i - begin] = places;
        places += c.kind == DrawCommand::Kind::Text ? 1 : list.batches[c.index].vertices.size() / 3;
    }
    cover_.reset(target.width, target.height);
    noted_.assign(places, kAllShows);
    // The test comes before the decrement, so the unsigned index stops correctly even when begin
    // is 0.
    for (std::size_t i = end; i-- > begin;) {
        const DrawCommand& c = list.commands[i];
        const std::size_t place = first_place_[i - begin];
        if (c.kind == DrawCommand::Kind::Text) {
            // No later opaque triangle hides any of it, so its place stays kAllShows and the last
            // pass draws it whole.
            if (cover_.nothing_claimed()) continue;
            noted_[place] = cover_.noted_count();
            cover_.mode = Coverage::Mode::Note;
            draw_text(list.texts[c.index], target, &cover_);
            continue;
        }
        const DrawBatch& b = list.batches[c.index];
        const RasterImage* img = images_[i - begin];
        // k is one past the triangle's last vertex, starting at the last whole triangle: with 8
        // vertices it is 6, then 3, and the two spare vertices are ignored.
        for (std::size_t k = b.vertices.size() / 3 * 3; k >= 3; k -= 3) {
            if (is_opaque(b, k - 3, img)) {
                cover_.mode = Coverage::Mode::Claim;
                triangle(b, k - 3, img, &cover_);
            } else if (!cover_.nothing_claimed()) {
                // k = 6 is the batch's second triangle, place + 1; the replay loop, where k is the
                // first vertex, finds the same place as k / 3 with k = 3.
                noted_[place + k / 3 - 1] = cover_.noted_count();
                cover_.mode = Coverage::Mode::Note;
                triangle(b, k - 3, img, &cover_);
            }
        }
    }
    // What no opaque triangle covers shows the base.
    for (int y = 0; base.kind != Base::Kind::AsItIs && y < target.height; ++y)
        cover_.each_unclaimed(y, 0, target.width, [&](int x0, int x1) { fill_base(target, base, y, x0, x1); });
    // First to last: the see-through triangles over the opaque picture, what shows of them.
    cover_.mode = Coverage::Mode::Replay;
    for (std::size_t i = begin; i < end; ++i) {
        const DrawCommand& c = list.commands[i];
        const std::size_t place = first_place_[i - begin];
        if (c.kind == DrawCommand::Kind::Text) {
            cover_.replay = noted_[place];
            draw_text(list.texts[c.index], target, noted_[place] == kAllShows ? nullptr : &cover_);
            continue;
        }
        const DrawBatch& b = list.batches[c.index];
        const RasterImage* img = images_[i - begin];
        for (std::size_t k = 0; k + 2 < b.vertices.size(); k += 3) {
            // Already filled by the claiming pass. The test gets the same vertices and picture as
            // there, so both passes sort the triangles alike.
            if (is_opaque(b, k, img)) continue;
            const std::uint32_t noted = noted_[place + k / 3];
            cover_.replay = noted;
            triangle(b, k, img, noted == kAllShows ? nullptr : &cover_);
        }
    }
}

// draw calls this after its last draw_range, because images_ and the runs in draw_text point into
// these maps while a frame is being drawn.
void SoftPainter::evict() {
    // Text that changes (the distance read-out) leaves strings and layouts behind; drop unused ones.
    constexpr std::uint64_t kKeepFrames = 300;
    auto unused = [&](const auto& kv) { return frame_ - kv.second.last_used > kKeepFrames; };
    std::erase_if(strings_, unused);
    std::erase_if(layouts_, unused);
    // A texture whose owner is gone goes at once, without waiting out the frames.
    std::erase_if(textures_, [&](const auto& kv) { return kv.second.owner.expired() || unused(kv); });
}

// Draws one frame, reusing or renewing the picture of the leading batches where it can. The frame
// number goes up first, so whatever this frame touches has age 0 in evict.
void SoftPainter::draw(const DrawList& list, const RasterTarget& target) {
    ++frame_;
    stats_ = {};
    // The leading sky and scene batches: the part that may come from the cache.
    std::vector<std::uint64_t> hashes;
    std::size_t lead = 0;
    if (cache_enabled_) {
        while (lead < list.commands.size()) {
            const DrawCommand& c = list.commands[lead];
            // The first text or UI batch ends the lead; from there on commands are drawn anew each
            // frame.
            if (c.kind != DrawCommand::Kind::Triangles || list.batches[c.index].layer == DrawLayer::Ui) break;
            hashes.push_back(batch_hash(list.batches[c.index]));
            ++lead;
        }
    }
    // How many batches from the start match this frame's. It reads `hashes`, so it must be called
    // before they are moved into last_hashes_.
    auto common = [&](const std::vector<std::uint64_t>& a) {
        std::size_t n = 0;
        while (n < a.size() && n < hashes.size() && a[n] == hashes[n]) ++n;
        return n;
    };
    const bool same_size = cache_w_ == target.width && cache_h_ == target.height;
    // All the kept batches must still lead the list: the picture holds them blended together, and
    // one that changed cannot be taken out.
    const bool valid = same_size && !cached_hashes_.empty() && common(cached_hashes_) == cached_hashes_.size();
    const std::size_t stable = common(last_hashes_);  // unchanged since the last frame
    std::size_t from = 0;
    const Base clear{Base::Kind::Colour, pack_argb({list.clear.r, list.clear.g, list.clear.b, 255}), nullptr};
    Base base = clear;
    auto copy_rows = [&](std::uint32_t* dst, int dst_pitch, const std::uint32_t* src, int src_pitch) {
        for (int y = 0; y < target.height; ++y)
            std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dst_pitch,
                        src + static_cast<std::ptrdiff_t>(y) * src_pitch, static_cast<std::size_t>(target.width) * 4);
    };
    // A usable picture is replaced only when at least five more batches have settled: with 6 kept,
    // 10 stable ones change nothing and 11 rebuild it. Small gains are not worth another full
    // copy.
    if (cache_enabled_ && lead > 0 && ((!valid && stable > 0) || (valid && stable > cached_hashes_.size() + 4))) {
        // Settled for two frames: draw it once more and keep the picture.
        draw_range(list, target, 0, stable, clear);
        // Copied before the remaining commands are drawn, or they would end up in the kept picture
        // too.
        cache_.resize(static_cast<std::size_t>(target.width) * static_cast<std::size_t>(target.height));
        copy_rows(cache_.data(), target.width, target.pixels, target.pitch);
        cache_w_ = target.width;
        cache_h_ = target.height;
        cached_hashes_.assign(hashes.begin(), hashes.begin() + static_cast<std::ptrdiff_t>(stable));
        stats_.cache_rebuilt = true;
        from = stable;
        base = {};  // the kept picture is in the target already
    } else if (valid) {
        base = {Base::Kind::Picture, 0, cache_.data()};
        from = cached_hashes_.size();
    } else {
        // Forgotten, so that the next frame cannot match a picture that no longer fits.
        cached_hashes_.clear();
    }
    // Counts batches spared by the kept picture; a frame that rebuilds it has drawn them all.
    if (!stats_.cache_rebuilt) stats_.cached_batches = static_cast<int>(from);
    else stats_.cached_batches = 0;
    last_hashes_ = std::move(hashes);
    draw_range(list, target, from, list.commands.size(), base);
    // With a check every 120 frames, an entry last used in frame 100 survives frame 360 (age 260)
    // and goes at frame 480 (age 380).
    if (frame_ % 120 == 0) evict();
}

}  // namespace engine::sdl
