#include "engine/backend/sdl/soft_raster.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// a * b / 255, exact at b = 0 and b = 255.
inline std::uint32_t mul8(std::uint32_t a, std::uint32_t b) { return (a * (b + 1)) >> 8; }

// Premultiplied source over destination, alpha a (0..255); the result is opaque. No branch:
// edges of sprites and glyphs would make one unpredictable.
inline std::uint32_t over(std::uint32_t dst, std::uint32_t src_pm, std::uint32_t a) {
    const std::uint32_t na = 256 - (a + (a >> 7));  // 0..256
    const std::uint32_t rb = (src_pm & 0xFF00FFu) + ((((dst & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
    const std::uint32_t g = (src_pm & 0x00FF00u) + ((((dst & 0x00FF00u) * na) >> 8) & 0x00FF00u);
    return 0xFF000000u | rb | g;
}

// Tints a premultiplied texel by a colour and an alpha: premultiplied again.
inline std::uint32_t tint(std::uint32_t t, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t ca) {
    const std::uint32_t r = mul8(mul8((t >> 16) & 255u, cr), ca);
    const std::uint32_t g = mul8(mul8((t >> 8) & 255u, cg), ca);
    const std::uint32_t b = mul8(mul8(t & 255u, cb), ca);
    return (mul8(t >> 24, ca) << 24) | (r << 16) | (g << 8) | b;
}

inline std::int32_t to_fixed(double v) { return static_cast<std::int32_t>(std::clamp(v * 65536.0, -2.0e9, 2.0e9)); }

struct Span {
    std::int32_t u, v, du, dv;          // texel units, 16.16
    std::int32_t r, g, b, a;            // colour 0..255, 16.16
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

// One colour over a textured span: copy, tint, blend, as little as each case needs.
template <bool kClamp>
void textured_span(std::uint32_t* px, int n, const RasterImage& img, Span s) {
    const int tw = img.width, th = img.height;
    const std::uint32_t* tex = img.pixels.data();
    const auto cr = static_cast<std::uint32_t>(s.r >> 16), cg = static_cast<std::uint32_t>(s.g >> 16);
    const auto cb = static_cast<std::uint32_t>(s.b >> 16), ca = static_cast<std::uint32_t>(s.a >> 16);
    const bool white = cr == 255 && cg == 255 && cb == 255;
    if (white && ca == 255 && img.opaque) {
        // Plain opaque pictures are copied: most of the city is that.
        if (s.dv == 0 && !kClamp) {
            const std::uint32_t* row = tex + (s.v >> 16) * tw;
            for (int i = 0; i < n; ++i, s.u += s.du) px[i] = row[s.u >> 16];
        } else {
            for (int i = 0; i < n; ++i, s.u += s.du, s.v += s.dv) px[i] = fetch<kClamp>(tex, tw, th, s.u, s.v);
        }
        return;
    }
    if (white && ca == 255) {
        for (int i = 0; i < n; ++i, s.u += s.du, s.v += s.dv) {
            const std::uint32_t t = fetch<kClamp>(tex, tw, th, s.u, s.v);
            px[i] = over(px[i], t, t >> 24);
        }
        return;
    }
    for (int i = 0; i < n; ++i, s.u += s.du, s.v += s.dv) {
        const std::uint32_t t = tint(fetch<kClamp>(tex, tw, th, s.u, s.v), cr, cg, cb, ca);
        px[i] = over(px[i], t, t >> 24);
    }
}

// Colours that change across the triangle, with or without a picture.
template <bool kTex>
void shaded_span(std::uint32_t* px, int n, const RasterImage* img, Span s) {
    const int tw = kTex ? img->width : 1, th = kTex ? img->height : 1;
    const std::uint32_t* tex = kTex ? img->pixels.data() : nullptr;
    for (int i = 0; i < n; ++i) {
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
        t = tint(t, cr, cg, cb, ca);
        px[i] = over(px[i], t, t >> 24);
    }
}

void flat_span(std::uint32_t* px, int n, const Span& s) {
    const auto ca = static_cast<std::uint32_t>(s.a >> 16);
    const std::uint32_t rgb = (static_cast<std::uint32_t>(s.r >> 16) << 16) | (static_cast<std::uint32_t>(s.g >> 16) << 8) |
                              static_cast<std::uint32_t>(s.b >> 16);
    if (ca >= 255) {
        std::fill_n(px, n, 0xFF000000u | rgb);
        return;
    }
    if (ca == 0) return;
    const std::uint32_t t = tint(0xFF000000u | rgb, 255, 255, 255, ca);
    for (int i = 0; i < n; ++i) px[i] = over(px[i], t, ca);
}

// Whether every texel a span visits lies inside the picture.
bool inside(const RasterImage& img, const Span& s, int n) {
    const std::int64_t u0 = s.u, v0 = s.v;
    const std::int64_t u1 = u0 + static_cast<std::int64_t>(s.du) * (n - 1), v1 = v0 + static_cast<std::int64_t>(s.dv) * (n - 1);
    const std::int64_t wmax = static_cast<std::int64_t>(img.width) << 16, hmax = static_cast<std::int64_t>(img.height) << 16;
    return std::min(u0, u1) >= 0 && std::max(u0, u1) < wmax && std::min(v0, v1) >= 0 && std::max(v0, v1) < hmax;
}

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

void raster_triangle(const RasterTarget& t, const RasterImage* img, const RasterVertex& a, const RasterVertex& b,
                     const RasterVertex& c) {
    if (!t.pixels || t.width <= 0 || t.height <= 0) return;
    if (img && (img->width <= 0 || img->height <= 0 || img->pixels.empty())) img = nullptr;
    // Set-up in double: clipped near-plane vertices can lie far outside the screen.
    const double ax = a.x, ay = a.y;
    const double e1x = b.x - ax, e1y = b.y - ay, e2x = c.x - ax, e2y = c.y - ay;
    const double area = e1x * e2y - e2x * e1y;
    if (!(std::fabs(area) > 1e-9)) return;  // also rejects NaN
    const double inv = 1.0 / area;
    // Each attribute is a plane f(x, y) = f(a) + dx (x - ax) + dy (y - ay).
    auto grad = [&](double fa, double fb, double fc, double& dx, double& dy) {
        const double d1 = fb - fa, d2 = fc - fa;
        dx = (d1 * e2y - d2 * e1y) * inv;
        dy = (d2 * e1x - d1 * e2x) * inv;
    };
    const double tw = img ? img->width : 1, th = img ? img->height : 1;
    double udx, udy, vdx, vdy, rdx, rdy, gdx, gdy, bdx, bdy, adx, ady;
    grad(a.u * tw, b.u * tw, c.u * tw, udx, udy);
    grad(a.v * th, b.v * th, c.v * th, vdx, vdy);
    const bool gouraud = !(a.color == b.color && b.color == c.color);
    grad(a.color.r, b.color.r, c.color.r, rdx, rdy);
    grad(a.color.g, b.color.g, c.color.g, gdx, gdy);
    grad(a.color.b, b.color.b, c.color.b, bdx, bdy);
    grad(a.color.a, b.color.a, c.color.a, adx, ady);
    if (!gouraud && a.color.a == 0) return;

    struct Edge {
        double y0, y1, x0, slope;
    };
    Edge edges[3];
    int ne = 0;
    const RasterVertex* v[3] = {&a, &b, &c};
    for (int i = 0; i < 3; ++i) {
        const RasterVertex& p = *v[i];
        const RasterVertex& q = *v[(i + 1) % 3];
        if (p.y == q.y) continue;
        const RasterVertex& top = p.y < q.y ? p : q;
        const RasterVertex& bot = p.y < q.y ? q : p;
        edges[ne++] = {top.y, bot.y, top.x, (static_cast<double>(bot.x) - top.x) / (static_cast<double>(bot.y) - top.y)};
    }
    const double min_y = std::min({a.y, b.y, c.y}), max_y = std::max({a.y, b.y, c.y});
    const int y_begin = std::max(0, static_cast<int>(std::ceil(std::max(min_y, -1.0) - 0.5)));
    const int y_end = std::min(t.height, static_cast<int>(std::ceil(std::min(max_y, t.height + 1.0) - 0.5)));

    for (int y = y_begin; y < y_end; ++y) {
        const double py = y + 0.5;
        double xl = 1e300, xr = -1e300;
        for (int i = 0; i < ne; ++i) {
            const Edge& e = edges[i];
            if (py < e.y0 || py >= e.y1) continue;
            const double x = e.x0 + (py - e.y0) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (xl > xr) continue;
        const int x0 = std::max(0, static_cast<int>(std::ceil(std::max(xl, -1.0) - 0.5)));
        const int x1 = std::min(t.width, static_cast<int>(std::ceil(std::min(xr, t.width + 1.0) - 0.5)));
        if (x0 >= x1) continue;
        const double px = x0 + 0.5 - ax, pyy = py - ay;
        Span s;
        s.u = to_fixed(a.u * tw + udx * px + udy * pyy);
        s.v = to_fixed(a.v * th + vdx * px + vdy * pyy);
        s.du = to_fixed(udx);
        s.dv = to_fixed(vdx);
        s.r = to_fixed(a.color.r + rdx * px + rdy * pyy);
        s.g = to_fixed(a.color.g + gdx * px + gdy * pyy);
        s.b = to_fixed(a.color.b + bdx * px + bdy * pyy);
        s.a = to_fixed(a.color.a + adx * px + ady * pyy);
        s.dr = to_fixed(rdx);
        s.dg = to_fixed(gdx);
        s.db = to_fixed(bdx);
        s.da = to_fixed(adx);
        if (!gouraud) {
            // Exact values: rounding in the plane must not turn white into 254.
            s.r = a.color.r << 16, s.g = a.color.g << 16, s.b = a.color.b << 16, s.a = a.color.a << 16;
        }
        std::uint32_t* row = t.pixels + static_cast<std::ptrdiff_t>(y) * t.pitch + x0;
        const int n = x1 - x0;
        if (img) {
            if (gouraud) shaded_span<true>(row, n, img, s);
            else if (inside(*img, s, n)) textured_span<false>(row, n, *img, s);
            else textured_span<true>(row, n, *img, s);
        } else {
            if (gouraud) shaded_span<false>(row, n, nullptr, s);
            else flat_span(row, n, s);
        }
    }
}

}  // namespace engine::sdl
