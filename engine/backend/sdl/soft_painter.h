#pragma once
// Draws a draw list with our own rasterizer into 32-bit pixels: the offscreen pictures and
// the window when there is no GPU. The unchanged leading part of the scene (the sky, and the
// city while the camera rests) is kept from the last frame instead of drawn again.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/backend/sdl/soft_raster.h"
#include "engine/backend/sdl/text.h"
#include "engine/render/draw_list.h"

namespace engine::sdl {

class SoftPainter {
public:
    static std::unique_ptr<SoftPainter> create(std::string& error);

    // Draws the list over the whole target (the list's size should match it).
    void draw(const DrawList& list, const RasterTarget& target);
    void set_static_cache(bool on) { cache_enabled_ = on; }
    // Opaque triangles nearest first, each pixel textured once, then the see-through ones in
    // order over what shows of them (see Coverage): the same picture as drawing in order.
    // Off: every triangle in order, as the reference.
    void set_opaque_first(bool on) { opaque_first_ = on; }

    struct Stats {
        int triangles = 0;
        std::int64_t pixels = 0;  // written, over all triangles; the screen is width x height
        int text_runs = 0;
        RasterCounts raster;     // triangles set up and rows stepped, over both passes
        int cached_batches = 0;  // leading batches taken from the last frames' picture
        bool cache_rebuilt = false;
    };
    const Stats& last_stats() const { return stats_; }
    std::size_t texture_cache_size() const { return textures_.size(); }
    std::size_t text_cache_size() const { return strings_.size(); }
    std::size_t layout_cache_size() const { return layouts_.size(); }

private:
    explicit SoftPainter(std::unique_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

    struct TextureEntry {
        std::weak_ptr<Texture> owner;
        std::uint32_t revision = 0;
        RasterImage image;
        std::uint64_t last_used = 0;
    };
    struct StringEntry {
        RasterImage image;
        std::uint64_t last_used = 0;
    };
    struct LayoutEntry {
        std::vector<PlacedRun> runs;
        std::uint64_t last_used = 0;
    };

    const RasterImage* image_for(const TexturePtr& t);
    const RasterImage* string_image(const std::string& text, int px, bool bold);
    // The text's runs, measured once for as long as what the layout reads stays the same.
    const std::vector<PlacedRun>& laid_out(const DrawText& t);
    // What lies under the triangles of a range: the target as it is, the list's clear colour,
    // or the kept picture (pixels `target.width` a row).
    struct Base {
        enum class Kind : std::uint8_t { AsItIs, Colour, Picture } kind = Kind::AsItIs;
        std::uint32_t colour = 0;
        const std::uint32_t* pixels = nullptr;
    };
    // Draws commands [begin, end) over the base. Opaque first, the base goes only where no
    // opaque triangle lands.
    void draw_range(const DrawList& list, const RasterTarget& target, std::size_t begin, std::size_t end, Base base);
    // Pixels [x0, x1) of row y set to the base.
    static void fill_base(const RasterTarget& t, const Base& base, int y, int x0, int x1);
    void draw_text(const DrawText& t, const RasterTarget& target, Coverage* cover);
    void evict();

    std::unique_ptr<FontLibrary> fonts_;
    std::unordered_map<const Texture*, TextureEntry> textures_;
    std::unordered_map<std::string, StringEntry> strings_;
    std::unordered_map<std::string, LayoutEntry> layouts_;
    std::string layout_key_;  // scratch
    std::uint64_t frame_ = 0;
    Stats stats_;

    bool opaque_first_ = true;
    static constexpr std::uint32_t kAllShows = UINT32_MAX;
    Coverage cover_;
    std::vector<const RasterImage*> images_;  // scratch, per command: its picture
    std::vector<std::size_t> first_place_;    // scratch, per command: its first triangle's place
    std::vector<std::uint32_t> noted_;        // scratch, per place: its note in cover_, or kAllShows

    bool cache_enabled_ = true;
    std::vector<std::uint32_t> cache_;  // the picture after the cached batches
    int cache_w_ = 0, cache_h_ = 0;
    std::vector<std::uint64_t> cached_hashes_;  // the batches that picture holds
    std::vector<std::uint64_t> last_hashes_;    // the previous frame's leading batches
};

// Equal hashes mean a batch draws the same pixels: same texture and revision, same vertices.
std::uint64_t batch_hash(const DrawBatch& b);

}  // namespace engine::sdl
