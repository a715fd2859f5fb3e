#pragma once
// Which pixels of a frame opaque triangles have claimed, so that each opaque pixel is
// textured once however many walls lie behind it. A frame is drawn in two passes over its
// triangles: last to first, an opaque triangle fills only the pixels no later one claimed and
// claims them, and a see-through one notes the runs of its pixels still unclaimed (those no
// later opaque triangle hides); then first to last, each see-through triangle draws the runs
// it noted over the finished opaque picture. The result is the one drawing in order gives,
// bit for bit. One bit a pixel (a 1280x720 frame in 115 KB) keeps the claims in cache.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

namespace engine::sdl {

class Coverage {
public:
    enum class Mode : std::uint8_t { Claim, Note, Replay };
    // What a see-through triangle noted: all of it shows, none, or the runs from `first`.
    enum class Shows : std::uint8_t { All, None, Runs };
    struct Run {
        int y, x0, x1;
    };
    struct Noted {
        Shows shows = Shows::None;
        std::uint32_t first = 0, end = 0;  // into runs()
    };

    // Nothing claimed, nothing noted, for a target of this size.
    void reset(int width, int height) {
        words_ = (width + 63) / 64;
        height_ = height;
        bits_.assign(static_cast<std::size_t>(words_) * static_cast<std::size_t>(height), 0);
        runs_.clear();
        noted_.clear();
        claimed_ = 0;
    }
    bool nothing_claimed() const { return claimed_ == 0; }
    // Whether every pixel of rows [y0, y1) and columns [x0, x1) is claimed: a triangle inside
    // that box draws nothing and notes nothing, and need not be set up. Empty boxes are not.
    bool all_claimed(int y0, int y1, int x0, int x1) const {
        if (y0 >= y1 || x0 >= x1 || claimed_ == 0) return false;
        for (int y = y0; y < y1; ++y)
            if (first_clear(row_bits(y), x0, x1) < x1) return false;
        return true;
    }

    Mode mode = Mode::Claim;
    std::uint32_t replay = 0;  // the next noted triangle to replay, in Replay mode

    // Claim: the unclaimed runs of [x0, x1) in row y, claimed, each passed to `draw`.
    template <class Draw>
    int claim(int y, int x0, int x1, Draw&& draw) {
        std::uint64_t* row = row_bits(y);
        if (x0 < x1 && x0 >> 6 == (x1 - 1) >> 6) {
            // Within one word, as most rows are: wholly free or wholly claimed is one test.
            std::uint64_t& word = row[x0 >> 6];
            const std::uint64_t m = span_mask(x0, x1);
            const std::uint64_t free = m & ~word;
            if (free == m) {
                word |= m;
                draw(x0, x1);
                claimed_ += static_cast<std::uint64_t>(x1 - x0);
                return x1 - x0;
            }
            if (free == 0) return 0;
        }
        int drawn = 0;
        for (int x = first_clear(row, x0, x1), end; x < x1; x = first_clear(row, end, x1)) {
            end = first_set(row, x, x1);
            set_range(row, x, end);
            draw(x, end);
            drawn += end - x;
        }
        claimed_ += static_cast<std::uint64_t>(drawn);
        return drawn;
    }
    // Note: the unclaimed runs of [x0, x1) in row y, kept for the triangle noted last.
    int note(int y, int x0, int x1) {
        const std::uint64_t* row = row_bits(y);
        int shown = 0;
        for (int x = first_clear(row, x0, x1), end; x < x1; x = first_clear(row, end, x1)) {
            end = first_set(row, x, x1);
            runs_.push_back({y, x, end});
            shown += end - x;
        }
        return shown;
    }
    // The runs of [x0, x1) in row y that nothing claimed, each passed to `f`.
    template <class F>
    void each_unclaimed(int y, int x0, int x1, F&& f) {
        const std::uint64_t* row = row_bits(y);
        for (int x = first_clear(row, x0, x1), end; x < x1; x = first_clear(row, end, x1)) {
            end = first_set(row, x, x1);
            f(x, end);
        }
    }
    // A new triangle to note; its runs follow.
    Noted& begin_note() {
        const auto at = static_cast<std::uint32_t>(runs_.size());
        noted_.push_back({Shows::None, at, at});
        return noted_.back();
    }
    void end_note(int covered, int shown) {
        Noted& n = noted_.back();
        n.end = static_cast<std::uint32_t>(runs_.size());
        n.shows = shown == 0 ? Shows::None : shown == covered ? Shows::All : Shows::Runs;
        if (n.shows != Shows::Runs) runs_.resize(n.first), n.end = n.first;
    }
    std::uint32_t noted_count() const { return static_cast<std::uint32_t>(noted_.size()); }
    const Noted& noted(std::uint32_t i) const { return noted_[i]; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    std::uint64_t* row_bits(int y) { return bits_.data() + static_cast<std::ptrdiff_t>(y) * words_; }
    const std::uint64_t* row_bits(int y) const { return bits_.data() + static_cast<std::ptrdiff_t>(y) * words_; }

    // The bits of [x0, x1) in their word; both in the same word, x0 < x1.
    static std::uint64_t span_mask(int x0, int x1) { return (~0ull >> (64 - (x1 - x0))) << (x0 & 63); }

    // The first clear (set) bit in [x, end) of a row, or end.
    static int first_clear(const std::uint64_t* row, int x, int end) { return first_of(row, x, end, ~0ull); }
    static int first_set(const std::uint64_t* row, int x, int end) { return first_of(row, x, end, 0); }
    static int first_of(const std::uint64_t* row, int x, int end, std::uint64_t flip) {
        while (x < end) {
            const std::uint64_t w = (row[x >> 6] ^ flip) >> (x & 63);
            if (w) return std::min(end, x + std::countr_zero(w));
            x = (x | 63) + 1;
        }
        return end;
    }
    static void set_range(std::uint64_t* row, int x0, int x1) {
        while (x0 < x1) {
            const int n = std::min(64 - (x0 & 63), x1 - x0);
            const std::uint64_t m = (n == 64 ? ~0ull : ((1ull << n) - 1)) << (x0 & 63);
            row[x0 >> 6] |= m;
            x0 += n;
        }
    }

    std::vector<std::uint64_t> bits_;
    int words_ = 0, height_ = 0;
    std::vector<Run> runs_;
    std::vector<Noted> noted_;
    std::uint64_t claimed_ = 0;
};

}  // namespace engine::sdl
