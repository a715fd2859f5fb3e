#pragma once
// Texel fetches of our rasterizer along a span that stays inside its picture: u and v in
// 16.16 texel units, stepped by du and dv a pixel. Four offsets at a time with SSE2 where the
// compiler offers it, one at a time elsewhere; both read the same texels, the tests hold them
// to it. Callers check the span's ends lie inside first: nothing here clamps.
#include <cstdint>

#include "engine/backend/sdl/soft_blend.h"

namespace engine::sdl::texels {

// Where a span is: moved past the pixels fetched.
struct Walk {
    std::int32_t u, v, du, dv;
};

namespace scalar {

// One step on; the step past a span's last pixel may leave the picture's range, so it wraps.
inline std::int32_t stepped(std::int32_t x, std::int32_t d) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(d));
}

inline void inside_n(std::uint32_t* out, int n, const std::uint32_t* tex, int tw, Walk& w) {
    if (w.dv == 0) {
        // Along a texel row: most quads on screen are upright.
        const std::uint32_t* row = tex + (w.v >> 16) * tw;
        for (int i = 0; i < n; ++i, w.u = stepped(w.u, w.du)) out[i] = row[w.u >> 16];
        return;
    }
    for (int i = 0; i < n; ++i, w.u = stepped(w.u, w.du), w.v = stepped(w.v, w.dv))
        out[i] = tex[(w.v >> 16) * tw + (w.u >> 16)];
}

}  // namespace scalar

#if KITE_RASTER_SSE2
namespace sse2 {

// Pictures up to this many texels a side: x and y then fit the signed 16-bit halves of a lane.
constexpr int kMaxSide = 32767;

// What a span's steps make of four lanes, the same for every span of a triangle: worked out
// once a triangle, not once a span. Lanes past a span's end may wrap: added as unsigned, and
// never read.
struct Steps {
    Steps(std::int32_t du, std::int32_t dv, int tw)
        : du_lanes(lanes(du)),
          dv_lanes(lanes(dv)),
          ustep(times4(du)),
          vstep(times4(dv)),
          width(_mm_set1_epi32(static_cast<std::int32_t>((static_cast<std::uint32_t>(tw) << 16) | 1u))) {}

    __m128i du_lanes, dv_lanes;  // 0, d, 2d, 3d
    __m128i ustep, vstep;        // 4d
    __m128i width;               // the picture's width and 1, as the multiply-add takes them

private:
    static __m128i lanes(std::int32_t d) {
        const __m128i lane = _mm_setr_epi32(0, 1, 2, 3), dd = _mm_set1_epi32(d);
        const __m128i lo = _mm_mul_epu32(lane, dd), hi = _mm_mul_epu32(_mm_srli_epi64(lane, 32), dd);
        return _mm_unpacklo_epi32(_mm_shuffle_epi32(lo, _MM_SHUFFLE(0, 0, 2, 0)),
                                  _mm_shuffle_epi32(hi, _MM_SHUFFLE(0, 0, 2, 0)));
    }
    static __m128i times4(std::int32_t d) {
        return _mm_set1_epi32(static_cast<std::int32_t>(static_cast<std::uint32_t>(d) * 4u));
    }
};

// x in the low half of each lane, y in the high half: one multiply-add gives y * width + x.
// `st` made from the walk's du and dv and the picture's width.
inline void inside_n(std::uint32_t* out, int n, const std::uint32_t* tex, int tw, int th, Walk& w, const Steps& st) {
    int i = 0;
    if (tw <= kMaxSide && th <= kMaxSide && n >= 4) {
        const __m128i ustep = st.ustep, vstep = st.vstep, width = st.width;
        const __m128i high = _mm_set1_epi32(static_cast<std::int32_t>(0xFFFF0000u));
        __m128i u = _mm_add_epi32(_mm_set1_epi32(w.u), st.du_lanes),
                v = _mm_add_epi32(_mm_set1_epi32(w.v), st.dv_lanes);
        const std::int64_t v_last = w.v + static_cast<std::int64_t>(w.dv) * (n - 1);
        if ((w.v >> 16) == (v_last >> 16)) {
            // The whole span in one texel row (upright quads, short spans): only u moves.
            const std::uint32_t* row = tex + (w.v >> 16) * tw;
            for (; i + 4 <= n; i += 4) {
                alignas(16) std::int32_t k[4];
                _mm_store_si128(reinterpret_cast<__m128i*>(k), _mm_srli_epi32(u, 16));
                out[i] = row[k[0]];
                out[i + 1] = row[k[1]];
                out[i + 2] = row[k[2]];
                out[i + 3] = row[k[3]];
                u = _mm_add_epi32(u, ustep);
            }
        }
        for (; i + 4 <= n; i += 4) {
            const __m128i at = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u, 16), _mm_and_si128(v, high)), width);
            alignas(16) std::int32_t k[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(k), at);
            out[i] = tex[k[0]];
            out[i + 1] = tex[k[1]];
            out[i + 2] = tex[k[2]];
            out[i + 3] = tex[k[3]];
            u = _mm_add_epi32(u, ustep);
            v = _mm_add_epi32(v, vstep);
        }
        w.u = static_cast<std::int32_t>(w.u + static_cast<std::int64_t>(w.du) * i);
        w.v = static_cast<std::int32_t>(w.v + static_cast<std::int64_t>(w.dv) * i);
    }
    scalar::inside_n(out + i, n - i, tex, tw, w);
}

}  // namespace sse2
#endif

#if KITE_RASTER_SSE2
using sse2::Steps;
#else
struct Steps {
    Steps(std::int32_t, std::int32_t, int) {}
};
#endif

// The texels of n pixels of a span inside a tw x th picture; `st` made from the walk's du
// and dv and tw, and kept for every span with those.
inline void inside_n(std::uint32_t* out, int n, const std::uint32_t* tex, int tw, int th, Walk& w, const Steps& st) {
#if KITE_RASTER_SSE2
    sse2::inside_n(out, n, tex, tw, th, w, st);
#else
    (void)th, (void)st;
    scalar::inside_n(out, n, tex, tw, w);
#endif
}
inline void inside_n(std::uint32_t* out, int n, const std::uint32_t* tex, int tw, int th, Walk& w) {
    texels::inside_n(out, n, tex, tw, th, w, Steps(w.du, w.dv, tw));
}

}  // namespace engine::sdl::texels
