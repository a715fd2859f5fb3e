#pragma once
// The pixel work of our rasterizer: premultiplied "over" and tinting, four pixels at a time
// with SSE2 where the compiler offers it, one at a time elsewhere (ARM phones until a NEON
// path exists). Both give the same bits; the tests hold them to it.
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#define KITE_RASTER_SSE2 1
#endif

namespace engine::sdl::blend {

// a * b / 255, exact at b = 0 and b = 255.
inline std::uint32_t mul8(std::uint32_t a, std::uint32_t b) { return (a * (b + 1)) >> 8; }

// Premultiplied source over destination; the result is opaque. No branch: edges of sprites
// and glyphs would make one unpredictable.
inline std::uint32_t over(std::uint32_t dst, std::uint32_t src_pm) {
    const std::uint32_t a = src_pm >> 24;
    const std::uint32_t na = 256 - (a + (a >> 7));  // 0..256
    const std::uint32_t rb = (src_pm & 0xFF00FFu) + ((((dst & 0xFF00FFu) * na) >> 8) & 0xFF00FFu);
    const std::uint32_t g = (src_pm & 0x00FF00u) + ((((dst & 0x00FF00u) * na) >> 8) & 0x00FF00u);
    return 0xFF000000u | rb | g;
}

// A premultiplied texel times a colour (channels) and an alpha: premultiplied again.
inline std::uint32_t tint(std::uint32_t t, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t ca) {
    const std::uint32_t r = mul8(mul8((t >> 16) & 255u, cr), ca);
    const std::uint32_t g = mul8(mul8((t >> 8) & 255u, cg), ca);
    const std::uint32_t b = mul8(mul8(t & 255u, cb), ca);
    return (mul8(t >> 24, ca) << 24) | (r << 16) | (g << 8) | b;
}

// The portable loops, also the reference the SSE2 ones are tested against.
namespace scalar {

inline void over_n(std::uint32_t* dst, const std::uint32_t* src, int n) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = src[i], a = s >> 24;
        if (a == 255) dst[i] = s;
        else if (a != 0) dst[i] = over(dst[i], s);
    }
}

inline void over_one(std::uint32_t* dst, std::uint32_t src, int n) {
    for (int i = 0; i < n; ++i) dst[i] = over(dst[i], src);
}

inline void tint_n(std::uint32_t* px, int n, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t ca) {
    for (int i = 0; i < n; ++i) px[i] = tint(px[i], cr, cg, cb, ca);
}

// Each source pixel tinted, then over its destination: see-through pictures in colour.
inline void tint_over_n(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t cr, std::uint32_t cg,
                        std::uint32_t cb, std::uint32_t ca) {
    for (int i = 0; i < n; ++i) {
        const std::uint32_t s = tint(src[i], cr, cg, cb, ca), a = s >> 24;
        if (a == 255) dst[i] = s;
        else if (a != 0) dst[i] = over(dst[i], s);
    }
}

}  // namespace scalar

#if KITE_RASTER_SSE2
namespace sse2 {

// Four destination pixels times (256 - source alpha) / 256, plus the source, made opaque.
inline __m128i over4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    __m128i a = _mm_srli_epi32(s, 24);
    a = _mm_add_epi32(a, _mm_srli_epi32(a, 7));
    __m128i na = _mm_sub_epi32(_mm_set1_epi32(256), a);
    na = _mm_or_si128(na, _mm_slli_epi32(na, 16));  // in both 16-bit halves of each pixel
    const __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(na, na)), 8);
    const __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(na, na)), 8);
    return _mm_or_si128(_mm_add_epi8(_mm_packus_epi16(lo, hi), s), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}

// Four source pixels over four destination ones: none, all or some of each showing.
inline void over_group(std::uint32_t* dst, __m128i s) {
    const __m128i a = _mm_srli_epi32(s, 24);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_setzero_si128())) == 0xFFFF) return;  // see-through: nothing to do
    auto* d = reinterpret_cast<__m128i*>(dst);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, _mm_set1_epi32(255))) == 0xFFFF) _mm_storeu_si128(d, s);
    else _mm_storeu_si128(d, over4(_mm_loadu_si128(d), s));
}

inline void over_n(std::uint32_t* dst, const std::uint32_t* src, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) over_group(dst + i, _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
    scalar::over_n(dst + i, src + i, n - i);
}

inline void over_one(std::uint32_t* dst, std::uint32_t src, int n) {
    int i = 0;
    const __m128i s = _mm_set1_epi32(static_cast<int>(src));
    for (; i + 4 <= n; i += 4) {
        auto* d = reinterpret_cast<__m128i*>(dst + i);
        _mm_storeu_si128(d, over4(_mm_loadu_si128(d), s));
    }
    scalar::over_one(dst + i, src, n - i);
}

// mul8 by the colour (alpha kept: times 256, shifted back), then by the alpha unless it is
// 255, where mul8 changes nothing: the lit city is that, nearly every pixel of a frame.
struct Tint {
    Tint(std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t ca)
        : colour(_mm_setr_epi16(short(cb + 1), short(cg + 1), short(cr + 1), 256, short(cb + 1), short(cg + 1),
                                short(cr + 1), 256)),
          alpha(_mm_set1_epi16(static_cast<short>(ca + 1))) {}
    template <bool kAlpha>
    __m128i of(__m128i v) const {
        const __m128i zero = _mm_setzero_si128();
        __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), colour), 8);
        __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), colour), 8);
        if constexpr (kAlpha) {
            lo = _mm_srli_epi16(_mm_mullo_epi16(lo, alpha), 8);
            hi = _mm_srli_epi16(_mm_mullo_epi16(hi, alpha), 8);
        }
        return _mm_packus_epi16(lo, hi);
    }
    __m128i colour, alpha;
};

template <bool kAlpha>
inline int tint_groups(std::uint32_t* px, int n, const Tint& t) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        auto* p = reinterpret_cast<__m128i*>(px + i);
        _mm_storeu_si128(p, t.template of<kAlpha>(_mm_loadu_si128(p)));
    }
    return i;
}

inline void tint_n(std::uint32_t* px, int n, std::uint32_t cr, std::uint32_t cg, std::uint32_t cb, std::uint32_t ca) {
    const Tint t(cr, cg, cb, ca);
    const int i = ca == 255 ? tint_groups<false>(px, n, t) : tint_groups<true>(px, n, t);
    scalar::tint_n(px + i, n - i, cr, cg, cb, ca);
}

// Tinted in the register it was loaded into, not stored and read back to blend.
template <bool kAlpha>
inline int tint_over_groups(std::uint32_t* dst, const std::uint32_t* src, int n, const Tint& t) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        over_group(dst + i, t.template of<kAlpha>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i))));
    return i;
}

inline void tint_over_n(std::uint32_t* dst, const std::uint32_t* src, int n, std::uint32_t cr, std::uint32_t cg,
                        std::uint32_t cb, std::uint32_t ca) {
    const Tint t(cr, cg, cb, ca);
    const int i = ca == 255 ? tint_over_groups<false>(dst, src, n, t) : tint_over_groups<true>(dst, src, n, t);
    scalar::tint_over_n(dst + i, src + i, n - i, cr, cg, cb, ca);
}

}  // namespace sse2
#endif

#if KITE_RASTER_SSE2
using sse2::over_n;
using sse2::over_one;
using sse2::tint_n;
using sse2::tint_over_n;
#else
using scalar::over_n;
using scalar::over_one;
using scalar::tint_n;
using scalar::tint_over_n;
#endif

}  // namespace engine::sdl::blend
