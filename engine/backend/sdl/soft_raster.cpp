#include "engine/backend/sdl/soft_raster.h"

#include "engine/backend/sdl/soft_blend.h"
#include "engine/backend/sdl/soft_fetch.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace engine::sdl {

namespace {

using blend::mul8;

// Texels fetched and tinted a chunk at a time, then blended four at a time.
constexpr int kChunk = 64;

struct Span {
    std::int32_t u, v, du, dv;  // texel units, 16.16
    std::int32_t r, g, b, a;    // colour 0..255, 16.16
    std::int32_t dr, dg, db, da;
};

// Texel lookup; spans whose ends lie inside the picture skip the clamping.
template <bool kClamp>
inline std::uint32_t fetch(const std::uint32_t* tex, int tw, int th, std::int32_t u, std::int32_t v) {
    int tx = u >> 16, ty = v >> 16;
    if constexpr (kClamp) {
        tx = std::clamp(tx, 0, tw - 1);
        ty = std::clamp(ty, 0, th - 1);
    }
    return tex[ty * tw + tx];
}

template <bool kClamp>
inline void fetch_n(std::uint32_t* out, int n, const std::uint32_t* tex, int tw, int th, Span& s,
                    const texels::Steps& st) {
    if constexpr (!kClamp) {
        texels::Walk w{s.u, s.v, s.du, s.dv};
        texels::inside_n(out, n, tex, tw, th, w, st);
        s.u = w.u, s.v = w.v;
    } else {
        for (int i = 0; i < n; ++i, s.u += s.du, s.v += s.dv) out[i] = fetch<true>(tex, tw, th, s.u, s.v);
    }
}

// One colour over a picture, as every span of a triangle draws it: what the colour asks for
// is decided once a triangle, not on each row.
struct Textured {
    Textured(const RasterImage& image, const Span& s)
        : img(image),
          cr(static_cast<std::uint32_t>(s.r >> 16)),
          cg(static_cast<std::uint32_t>(s.g >> 16)),
          cb(static_cast<std::uint32_t>(s.b >> 16)),
          ca(static_cast<std::uint32_t>(s.a >> 16)),
          plain(cr == 255 && cg == 255 && cb == 255 && ca == 255),
          store(image.opaque && ca == 255),
          wmax(static_cast<std::int64_t>(image.width) << 16),
          hmax(static_cast<std::int64_t>(image.height) << 16),
          steps(s.du, s.dv, image.width) {}

    // Whether every texel a span visits lies inside the picture.
    bool inside(const Span& s, int n) const {
        const std::int64_t u0 = s.u, v0 = s.v;
        const std::int64_t u1 = u0 + static_cast<std::int64_t>(s.du) * (n - 1),
                           v1 = v0 + static_cast<std::int64_t>(s.dv) * (n - 1);
        return std::min(u0, u1) >= 0 && std::max(u0, u1) < wmax && std::min(v0, v1) >= 0 && std::max(v0, v1) < hmax;
    }

    const RasterImage& img;
    std::uint32_t cr, cg, cb, ca;
    bool plain;  // white at full alpha: texels as they are
    bool store;  // opaque picture at full alpha: nothing of what was there shows
    std::int64_t wmax, hmax;
    texels::Steps steps;  // of the triangle's du and dv
};

// One colour over a textured span: copy, tint, blend, as little as each case needs.
template <bool kClamp>
void textured_span(std::uint32_t* px, int n, const Textured& k, Span& s) {
    const int tw = k.img.width, th = k.img.height;
    const std::uint32_t* tex = k.img.pixels.data();
    if (k.store) {
        // Opaque pictures are stored as they are, or tinted where they land: most of the city
        // is that, and over an opaque texel nothing of what was there shows.
        fetch_n<kClamp>(px, n, tex, tw, th, s, k.steps);
        if (!k.plain) blend::tint_n(px, n, k.cr, k.cg, k.cb, k.ca);
        return;
    }
    std::uint32_t buf[kChunk];
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        fetch_n<kClamp>(buf, m, tex, tw, th, s, k.steps);
        if (k.plain) blend::over_n(px + done, buf, m);
        else blend::tint_over_n(px + done, buf, m, k.cr, k.cg, k.cb, k.ca);
    }
}

// Colours that change across the triangle, with or without a picture.
template <bool kTex>
void shaded_span(std::uint32_t* px, int n, const RasterImage* img, Span s) {
    const int tw = kTex ? img->width : 1, th = kTex ? img->height : 1;
    const std::uint32_t* tex = kTex ? img->pixels.data() : nullptr;
    std::uint32_t buf[kChunk];
    for (int done = 0; done < n; done += kChunk) {
        const int m = std::min(kChunk, n - done);
        for (int i = 0; i < m; ++i) {
            const auto cr = static_cast<std::uint32_t>(std::clamp(s.r >> 16, 0, 255));
            const auto cg = static_cast<std::uint32_t>(std::clamp(s.g >> 16, 0, 255));
            const auto cb = static_cast<std::uint32_t>(std::clamp(s.b >> 16, 0, 255));
            const auto ca = static_cast<std::uint32_t>(std::clamp(s.a >> 16, 0, 255));
            s.r += s.dr, s.g += s.dg, s.b += s.db, s.a += s.da;
            std::uint32_t t = 0xFFFFFFFFu;
            if constexpr (kTex) {
                t = fetch<true>(tex, tw, th, s.u, s.v);
                s.u += s.du, s.v += s.dv;
            }
            buf[i] = blend::tint(t, cr, cg, cb, ca);
        }
        blend::over_n(px + done, buf, m);
    }
}

// One colour, no picture (the strings, most trims): its pixel made once a triangle.
struct Flat {
    explicit Flat(const Span& s)
        : ca(static_cast<std::uint32_t>(s.a >> 16)),
          opaque(0xFF000000u | (static_cast<std::uint32_t>(s.r >> 16) << 16) |
                 (static_cast<std::uint32_t>(s.g >> 16) << 8) | static_cast<std::uint32_t>(s.b >> 16)),
          over(ca >= 255 || ca == 0 ? 0 : blend::tint(opaque, 255, 255, 255, ca)) {}

    void span(std::uint32_t* px, int n) const {
        if (ca >= 255) std::fill_n(px, n, opaque);
        else if (ca != 0) blend::over_one(px, over, n);
    }

    std::uint32_t ca, opaque, over;
};

// A value that changes by the same amount from row to row (an edge's x, an attribute at the
// left of the screen): stepped in 32.32 fixed point while it stays in range over the rows it
// covers, else in double. Clipped near-plane vertices can lie far outside the screen.
class RowValue {
public:
    static constexpr double kOne = 4294967296.0;    // 2^32
    static constexpr double kRange = 1073741824.0;  // 2^30: fixed point holds it with room to step

    RowValue() = default;
    RowValue(double first, double step, int rows) : d_(first), dd_(step) {
        if (!std::isfinite(first) || !std::isfinite(step)) d_ = dd_ = 0;  // a broken mesh draws, but nothing undefined
        const double last = first + step * std::max(0, rows - 1);
        fixed_ = std::fabs(first) < kRange && std::fabs(last) < kRange && std::fabs(step) < kRange;
        if (fixed_) {
            f_ = round_fixed(first * kOne);
            df_ = round_fixed(step * kOne);
        }
    }
    // kFixed: the caller knows fixed() holds, and no row asks again.
    template <bool kFixed = false>
    void next() {
        if (kFixed || fixed_) f_ += df_;
        else d_ += dd_;
    }
    bool fixed() const { return fixed_; }
    // The fixed-point value `rows` rows on, and the value moved there; fixed() must hold.
    std::int64_t fixed_after(int rows) const { return f_ + df_ * rows; }
    void skip(int rows) { f_ += df_ * rows; }
    std::int64_t fixed_value() const { return f_; }
    std::int64_t fixed_step() const { return df_; }
    // The unclamped pixel first_pixel_at_or_after<true> finds for a fixed-point value.
    static std::int64_t pixel_of(std::int64_t f) {
        constexpr std::int64_t half = std::int64_t{1} << 31, one = std::int64_t{1} << 32;
        return (f - half + one - 1) >> 32;  // ceil(x - 0.5)
    }
    double value() const { return fixed_ ? static_cast<double>(f_) / kOne : d_; }
    // The first pixel whose centre lies at or right of the value, clamped to [lo, hi].
    template <bool kFixed = false>
    int first_pixel_at_or_after(int lo, int hi) const {
        if (kFixed || fixed_) {
            return static_cast<int>(std::clamp<std::int64_t>(pixel_of(f_), lo, hi));
        }
        return static_cast<int>(std::clamp(std::ceil(d_ - 0.5), static_cast<double>(lo), static_cast<double>(hi)));
    }
    // 16.16 fixed point at `dx_offset` pixels along a gradient of `dx` (also 16.16).
    template <bool kFixed = false>
    std::int32_t at(std::int64_t dx_offset, std::int64_t dx) const {
        const std::int64_t v =
            kFixed || fixed_ ? (f_ >> 16) + dx_offset * dx
                             : static_cast<std::int64_t>(std::clamp(d_ * 65536.0, -4.0e18, 4.0e18)) + dx_offset * dx;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, -2000000000, 2000000000));
    }

private:
    // std::llround is a library call; in range, this is the same.
    static std::int64_t round_fixed(double v) { return static_cast<std::int64_t>(v < 0 ? v - 0.5 : v + 0.5); }

    std::int64_t f_ = 0, df_ = 0;
    double d_ = 0, dd_ = 0;
    bool fixed_ = false;
};

inline std::int32_t to_fixed(double v) {
    return std::isfinite(v) ? static_cast<std::int32_t>(std::clamp(v * 65536.0, -2.0e9, 2.0e9)) : 0;
}

// Half the size, each texel the mean of the (up to) four under it; premultiplied colour
// averages as it should.
RasterImage halved(const RasterImage& src) {
    RasterImage r;
    r.width = std::max(1, src.width / 2);
    r.height = std::max(1, src.height / 2);
    r.opaque = src.opaque;
    r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
    for (int y = 0; y < r.height; ++y) {
        const std::uint32_t* row0 =
            src.pixels.data() + static_cast<std::ptrdiff_t>(std::min(2 * y, src.height - 1)) * src.width;
        const std::uint32_t* row1 =
            src.pixels.data() + static_cast<std::ptrdiff_t>(std::min(2 * y + 1, src.height - 1)) * src.width;
        for (int x = 0; x < r.width; ++x) {
            const int x0 = std::min(2 * x, src.width - 1), x1 = std::min(2 * x + 1, src.width - 1);
            const std::uint32_t q[4] = {row0[x0], row0[x1], row1[x0], row1[x1]};
            // Two channels a sum, each in its own 16 bits: four bytes and the rounding add up
            // to 1022 at most, so neither reaches into the other.
            constexpr std::uint32_t kPair = 0x00FF00FFu, kRound = 0x00020002u;
            std::uint32_t even = kRound, odd = kRound;
            for (std::uint32_t t : q) even += t & kPair, odd += (t >> 8) & kPair;
            r.pixels[static_cast<std::size_t>(y) * r.width + x] = ((even >> 2) & kPair) | (((odd >> 2) & kPair) << 8);
        }
    }
    return r;
}

// The level whose texels come nearest one a pixel without going under: the larger of the
// texel steps along a screen row and down a column, in level-0 texels.
int level_for(const RasterImage& img, double du_dx, double dv_dx, double du_dy, double dv_dy) {
    const double step = std::max(std::hypot(du_dx, dv_dx), std::hypot(du_dy, dv_dy));
    if (!(step >= 2.0)) return 0;  // also NaN
    const int level = static_cast<int>(std::floor(std::log2(step)));
    return std::min(level, static_cast<int>(img.smaller.size()));
}

// An image with no pixels draws as plain colour.
bool usable(const RasterImage* img) { return img && img->width > 0 && img->height > 0 && !img->pixels.empty(); }

}  // namespace

RasterImage to_raster_image(const Image& img) {
    RasterImage r;
    r.width = img.width;
    r.height = img.height;
    r.pixels.resize(img.pixels.size());
    for (std::size_t i = 0; i < img.pixels.size(); ++i) {
        const Rgba8 c = img.pixels[i];
        r.pixels[i] = premultiply(pack_argb(c));
        r.opaque = r.opaque && c.a == 255;
    }
    if (r.pixels.empty() || static_cast<std::size_t>(r.width) * r.height != r.pixels.size()) return r;
    for (const RasterImage* last = &r; last->width > 1 && last->height > 1;) {
        RasterImage next = halved(*last);
        r.smaller.push_back(std::move(next));
        last = &r.smaller.back();
    }
    return r;
}

std::uint32_t premultiply(std::uint32_t argb) {
    const std::uint32_t a = argb >> 24;
    if (a == 255) return argb;
    return (a << 24) | (mul8((argb >> 16) & 255u, a) << 16) | (mul8((argb >> 8) & 255u, a) << 8) | mul8(argb & 255u, a);
}

void raster_clear(const RasterTarget& t, Rgba8 color) {
    if (!t.pixels) return;
    const std::uint32_t p = pack_argb({color.r, color.g, color.b, 255});
    for (int y = 0; y < t.height; ++y) std::fill_n(t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch, t.width, p);
}

bool raster_opaque(const RasterImage* img, const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    if (a.color.a != 255 || b.color.a != 255 || c.color.a != 255) return false;
    return !usable(img) || img->opaque;
}

namespace {

// The rows of a triangle: `each_row(y, x0, x1, span)` is called for each row y whose pixels
// [x0, x1) it covers, and draws what it chooses of them with `span(xa, xb)`. Returns the sum
// of what `each_row` returns.
template <class Rows>
int raster_rows(const RasterTarget& t, const RasterImage* img, const RasterVertex& a, const RasterVertex& b,
                const RasterVertex& c, RasterCounts* counts, const Coverage* hidden_under, Rows&& each_row) {
    if (!t.pixels || t.width <= 0 || t.height <= 0) return 0;
    if (!usable(img)) img = nullptr;
    // Set-up in double, once a triangle: clipped near-plane vertices can lie far outside.
    const double ax = a.x, ay = a.y;
    const double e1x = b.x - ax, e1y = b.y - ay, e2x = c.x - ax, e2y = c.y - ay;
    const double area = e1x * e2y - e2x * e1y;
    if (!(std::fabs(area) > 1e-9)) return 0;  // also rejects NaN
    const double inv = 1.0 / area;
    const bool gouraud = !(a.color == b.color && b.color == c.color);
    if (!gouraud && a.color.a == 0) return 0;

    const double min_y = std::min({a.y, b.y, c.y}), max_y = std::max({a.y, b.y, c.y});
    const int y_begin = std::max(0, static_cast<int>(std::ceil(std::max(min_y, -1.0) - 0.5)));
    const int y_end = std::min(t.height, static_cast<int>(std::ceil(std::min(max_y, t.height + 1.0) - 0.5)));
    if (y_begin >= y_end) return 0;
    // Wholly left or right of the target: nothing to set up.
    const double min_x = std::min({a.x, b.x, c.x}), max_x = std::max({a.x, b.x, c.x});
    if (max_x < 0.5 || min_x > t.width - 0.5) return 0;
    // Wholly behind what nearer opaque triangles claimed: the columns whose centres lie
    // between the leftmost and rightmost vertex, widened by far more than rounding the
    // stepped edges can add. Vertices far out (clipped at the near plane) step with errors
    // too large to bound this way, and are drawn as they come.
    constexpr double kNear = 1048576.0, kSlack = 1.0 / 256;
    if (hidden_under && min_x > -kNear && max_x < kNear && min_y > -kNear && max_y < kNear) {
        const int x0 = std::max(0, static_cast<int>(std::ceil(min_x - 0.5 - kSlack)));
        const int x1 = std::min(t.width, static_cast<int>(std::ceil(max_x - 0.5 + kSlack)));
        if (hidden_under->all_claimed(y_begin, y_end, x0, x1)) {
            if (counts) ++counts->culled;
            return 0;
        }
    }
    const int rows = y_end - y_begin;
    const double py0 = y_begin + 0.5;

    // Each attribute is a plane f(x, y) = f(a) + dx (x - ax) + dy (y - ay), stepped down the
    // rows at the left edge of the screen (pixel centre x = 0.5).
    struct Attribute {
        RowValue row;
        std::int32_t dx = 0;
    };
    auto plane = [&](double fa, double fb, double fc) {
        const double d1 = fb - fa, d2 = fc - fa;
        const double dx = (d1 * e2y - d2 * e1y) * inv, dy = (d2 * e1x - d1 * e2x) * inv;
        return Attribute{RowValue(fa + dx * (0.5 - ax) + dy * (py0 - ay), dy, rows), to_fixed(dx)};
    };
    if (img && !img->smaller.empty()) {
        // The texel steps across and down the screen, as the u and v planes below have them.
        const double w0 = img->width, h0 = img->height;
        const double u1 = (b.u - a.u) * w0, u2 = (c.u - a.u) * w0, v1 = (b.v - a.v) * h0, v2 = (c.v - a.v) * h0;
        const int level = level_for(*img, (u1 * e2y - u2 * e1y) * inv, (v1 * e2y - v2 * e1y) * inv,
                                    (u2 * e1x - u1 * e2x) * inv, (v2 * e1x - v1 * e2x) * inv);
        if (level > 0) img = &img->smaller[static_cast<std::size_t>(level - 1)];
    }
    // Plain colour (the strings, most trims) reads no texel: no u and v to set up or step.
    Attribute u, v;
    if (img) {
        const double tw = img->width, th = img->height;
        u = plane(a.u * tw, b.u * tw, c.u * tw), v = plane(a.v * th, b.v * th, c.v * th);
    }
    Attribute cr, cg, cb, ca;
    if (gouraud) {
        cr = plane(a.color.r, b.color.r, c.color.r);
        cg = plane(a.color.g, b.color.g, c.color.g);
        cb = plane(a.color.b, b.color.b, c.color.b);
        ca = plane(a.color.a, b.color.a, c.color.a);
    }

    // The edges that cross the rows, with x stepped from row to row.
    struct Edge {
        int row_begin, row_end;  // rows whose centres lie in [top, bottom)
        RowValue x;
    };
    Edge edges[3];
    int ne = 0;
    const RasterVertex* vs[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const RasterVertex& p = *vs[i];
        const RasterVertex& q = *vs[(i + 1) % 3];
        if (p.y == q.y) continue;
        const RasterVertex& top = p.y < q.y ? p : q;
        const RasterVertex& bot = p.y < q.y ? q : p;
        const double slope = (static_cast<double>(bot.x) - top.x) / (static_cast<double>(bot.y) - top.y);
        const int r0 = std::clamp(static_cast<int>(std::ceil(std::clamp<double>(top.y, -1.0, t.height + 1.0) - 0.5)),
                                  y_begin, y_end);
        const int r1 = std::clamp(static_cast<int>(std::ceil(std::clamp<double>(bot.y, -1.0, t.height + 1.0) - 0.5)),
                                  y_begin, y_end);
        if (r0 >= r1) continue;
        edges[ne++] = {r0, r1, RowValue(top.x + (r0 + 0.5 - top.y) * slope, slope, r1 - r0)};
    }
    if (ne < 2) return 0;
    if (counts) ++counts->set_up, counts->rows += rows;

    int drawn = 0;
    Span s{};
    if (!gouraud) {
        // Exact values: rounding in the plane must not turn white into 254.
        s.r = a.color.r << 16, s.g = a.color.g << 16, s.b = a.color.b << 16, s.a = a.color.a << 16;
    }
    s.du = u.dx;
    s.dv = v.dx;
    s.dr = cr.dx, s.dg = cg.dx, s.db = cb.dx, s.da = ca.dx;
    const std::optional<Textured> textured =
        img && !gouraud ? std::optional<Textured>(std::in_place, *img, s) : std::nullopt;
    const Flat flat(s);
    // Pixels [xa, xb) of the row: the attributes are planes, so any part of a row starts where
    // stepping from its left end would have brought it. Inlined into the row loop: the call
    // cost more than the thin rows (strings) draw.
    auto span = [&]<bool kFixed>(std::uint32_t * row, int xa, int xb) __attribute__((always_inline)) {
        if (img) {
            s.u = u.row.template at<kFixed>(xa, u.dx);
            s.v = v.row.template at<kFixed>(xa, v.dx);
        }
        if (gouraud) {
            s.r = cr.row.template at<kFixed>(xa, cr.dx);
            s.g = cg.row.template at<kFixed>(xa, cg.dx);
            s.b = cb.row.template at<kFixed>(xa, cb.dx);
            s.a = ca.row.template at<kFixed>(xa, ca.dx);
        }
        std::uint32_t* px = row + xa;
        const int n = xb - xa;
        if (img) {
            if (gouraud) shaded_span<true>(px, n, img, s);
            else if (textured->inside(s, n)) textured_span<false>(px, n, *textured, s);
            else textured_span<true>(px, n, *textured, s);
        } else {
            if (gouraud) shaded_span<false>(px, n, nullptr, s);
            else flat.span(px, n);
        }
    };
    // Between the rows where an edge begins or ends, the same edges cross every row: two of
    // them, nearly always, stepped without asking on each row which ones.
    int cuts[2 + 2 * 3] = {y_begin, y_end};
    int ncuts = 2;
    for (int i = 0; i < ne; ++i) cuts[ncuts++] = edges[i].row_begin, cuts[ncuts++] = edges[i].row_end;
    for (int i = 1; i < ncuts; ++i)  // eight at most: std::sort's call costs more than this
        for (int j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    // Nearly always every stepped value fits fixed point: then no row asks each one again.
    auto rows_of = [&]<bool kFixed>() {
        for (int k = 0; k + 1 < ncuts; ++k) {
            const int ya = cuts[k], yb = cuts[k + 1];
            Edge* on[3];
            int non = 0;
            for (int i = 0; i < ne; ++i)
                if (edges[i].row_begin <= ya && ya < edges[i].row_end) on[non++] = &edges[i];
            if constexpr (kFixed) {
                // Fixed-point edges step by whole integers, so their difference and each pixel
                // they give move one way over the rows: if the first and last rows need no
                // clamp and keep the same edge on the left, no row between does either.
                if (non == 2 && yb > ya) {
                    const int last = yb - ya - 1;
                    const std::int64_t a0 = on[0]->x.fixed_value(), a1 = on[0]->x.fixed_after(last);
                    const std::int64_t b0 = on[1]->x.fixed_value(), b1 = on[1]->x.fixed_after(last);
                    const std::int64_t lo = std::min({a0, a1, b0, b1}), hi = std::max({a0, a1, b0, b1});
                    const bool in = RowValue::pixel_of(lo) >= 0 && RowValue::pixel_of(hi) <= t.width;
                    const bool a_left = a0 <= b0 && a1 <= b1, b_left = b0 <= a0 && b1 <= a1;
                    if (in && (a_left || b_left)) {
                        RowValue& l = a_left ? on[0]->x : on[1]->x;
                        RowValue& r = a_left ? on[1]->x : on[0]->x;
                        std::int64_t fl = l.fixed_value(), fr = r.fixed_value();
                        const std::int64_t dl = l.fixed_step(), dr = r.fixed_step();
                        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(ya) * t.pitch;
                        for (int y = ya; y < yb; ++y, row += t.pitch, fl += dl, fr += dr) {
                            const int x0 = static_cast<int>(RowValue::pixel_of(fl));
                            const int x1 = static_cast<int>(RowValue::pixel_of(fr));
                            if (x0 < x1)
                                drawn += each_row(y, x0, x1,
                                                  [&](int xa, int xb) { span.template operator()<true>(row, xa, xb); });
                            if (img) u.row.template next<true>(), v.row.template next<true>();
                            if (gouraud)
                                cr.row.template next<true>(), cg.row.template next<true>(),
                                    cb.row.template next<true>(), ca.row.template next<true>();
                        }
                        l.skip(yb - ya), r.skip(yb - ya);
                        continue;
                    }
                }
            }
            for (int y = ya; y < yb; ++y) {
                int x0 = t.width, x1 = 0;
                if (non == 2) {
                    const int pa = on[0]->x.template first_pixel_at_or_after<kFixed>(0, t.width);
                    const int pb = on[1]->x.template first_pixel_at_or_after<kFixed>(0, t.width);
                    on[0]->x.template next<kFixed>();
                    on[1]->x.template next<kFixed>();
                    x0 = std::min(pa, pb), x1 = std::max(pa, pb);
                } else {
                    for (int i = 0; i < non; ++i) {
                        const int px = on[i]->x.template first_pixel_at_or_after<kFixed>(0, t.width);
                        x0 = i > 0 ? std::min(x0, px) : px;
                        x1 = i > 0 ? std::max(x1, px) : px;
                        on[i]->x.template next<kFixed>();
                    }
                }
                if (non > 0 && x0 < x1) {
                    std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch;
                    drawn +=
                        each_row(y, x0, x1, [&](int xa, int xb) { span.template operator()<kFixed>(row, xa, xb); });
                }
                if (img) u.row.template next<kFixed>(), v.row.template next<kFixed>();
                if (gouraud)
                    cr.row.template next<kFixed>(), cg.row.template next<kFixed>(), cb.row.template next<kFixed>(),
                        ca.row.template next<kFixed>();
            }
        }
    };
    bool all_fixed = !img || (u.row.fixed() && v.row.fixed());
    for (int i = 0; i < ne; ++i) all_fixed = all_fixed && edges[i].x.fixed();
    if (gouraud) all_fixed = all_fixed && cr.row.fixed() && cg.row.fixed() && cb.row.fixed() && ca.row.fixed();
    if (all_fixed) rows_of.template operator()<true>();
    else rows_of.template operator()<false>();
    return drawn;
}

}  // namespace

int raster_triangle(const RasterTarget& t, const RasterImage* img, const RasterVertex& a, const RasterVertex& b,
                    const RasterVertex& c, Coverage* cover, RasterCounts* counts) {
    auto all = [](int, int x0, int x1, auto&& span) {
        span(x0, x1);
        return x1 - x0;
    };
    if (!cover) return raster_rows(t, img, a, b, c, counts, nullptr, all);
    switch (cover->mode) {
        case Coverage::Mode::Claim:
            return raster_rows(t, img, a, b, c, counts, cover,
                               [&](int y, int x0, int x1, auto&& span) { return cover->claim(y, x0, x1, span); });
        case Coverage::Mode::Note: {
            cover->begin_note();
            int covered = 0, shown = 0;
            raster_rows(t, img, a, b, c, counts, cover, [&](int y, int x0, int x1, auto&&) {
                covered += x1 - x0;
                shown += cover->note(y, x0, x1);
                return 0;
            });
            cover->end_note(covered, shown);
            return 0;
        }
        case Coverage::Mode::Replay: break;
    }
    const Coverage::Noted& noted = cover->noted(cover->replay++);
    if (noted.shows == Coverage::Shows::None) return 0;
    if (noted.shows == Coverage::Shows::All) return raster_rows(t, img, a, b, c, counts, nullptr, all);
    const std::vector<Coverage::Run>& runs = cover->runs();
    std::uint32_t next = noted.first;
    return raster_rows(t, img, a, b, c, counts, nullptr, [&](int y, int, int, auto&& span) {
        int drawn = 0;
        for (; next < noted.end && runs[next].y == y; ++next) {
            span(runs[next].x0, runs[next].x1);
            drawn += runs[next].x1 - runs[next].x0;
        }
        return drawn;
    });
}

}  // namespace engine::sdl
