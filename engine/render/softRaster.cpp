#include "engine/render/softRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng::soft {
namespace {

/// Corner mismatch (pixels, or texels) above which four corners are not taken
/// as a parallelogram. Images come from one affine transform, so their corners
/// agree to float rounding; anything further off is a real mesh.
constexpr double kParallelSlack = 0.01;
/// Corners further out than this (pixels) are left to SDL.
constexpr double kFarPixels = 1e6;
/// The highest alpha whose quad is left out. At 1 of 255 a texel moves a
/// pixel by at most one level in any channel and any blend mode, and an
/// eased fade spends its last several frames there: nobody sees it.
constexpr Uint8 kUnseenAlpha = 1;
/// Fixed-point fraction bits of the texture walk.
constexpr int kFrac = 16;
constexpr double kOne = 1 << kFrac;
/// How far (texels per pixel) a rate may be off 0 or 1 and still be taken
/// as an unscaled, unturned draw.
constexpr double kTexelSlack = 1e-3;

/// a * b / 255, rounded, for bytes.
inline uint32_t mul8(uint32_t a, uint32_t b) {
    const uint32_t p = a * b + 128;
    return (p + (p >> 8)) >> 8;
}
/// x / 255, rounded, for sums of two byte products.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

/// Byte times a tint factor stored as tint + 1: one multiply, exact at 0
/// and 255, at most one off between.
inline uint32_t tint8(uint32_t a, uint32_t tintPlusOne) { return (a * tintPlusOne) >> 8; }

/// floor(x * 2^16) for |x| well inside the fixed-point range, without libm.
inline int32_t toFixed(double x) {
    constexpr double kBias = 1099511627776.0;  // 2^40: keeps the sum positive so truncation floors
    return static_cast<int32_t>(static_cast<int64_t>(x * kOne + kBias) - static_cast<int64_t>(kBias));
}

/// The texels a span samples and how it steps through them. The span's two
/// ends are kept inside the quad's texels, so every step between is too.
struct Walk {
    const uint8_t* pixels;
    int pitch;
    int32_t u, v, du, dv;  ///< 16.16 texel coordinates

    uint32_t texel() const {
        return reinterpret_cast<const uint32_t*>(pixels + static_cast<ptrdiff_t>(v >> kFrac) * pitch)[u >> kFrac];
    }
    void step() {
        u += du;
        v += dv;
    }
};

/// Pulls a span's end coordinates into [lo, hi] and re-derives the step, so
/// edge pixels whose rounding strays past the quad's texels never read
/// outside them (or outside the texture).
inline void keepInside(int32_t& start, int32_t& step, int n, int32_t lo, int32_t hi) {
    const int64_t end = static_cast<int64_t>(start) + static_cast<int64_t>(step) * (n - 1);
    if (start >= lo && start <= hi && end >= lo && end <= hi) return;
    const int32_t s = std::clamp(start, lo, hi);
    const int32_t e = static_cast<int32_t>(std::clamp<int64_t>(end, lo, hi));
    start = s;
    step = n > 1 ? static_cast<int32_t>((static_cast<int64_t>(e) - s) / (n - 1)) : 0;
}

/// One row of pixels. The blend mode is a template argument so each mode's
/// loop is straight-line code; `Opaque` (tint alpha 255) lets normal blending
/// store solid texels without reading what is beneath. Tint factors come as
/// tint + 1 (see tint8).
template <BlendMode Mode, bool Opaque>
inline void drawSpan(uint32_t* dst, int n, Walk w, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    for (int i = 0; i < n; ++i, w.step()) {
        const uint32_t t = w.texel();
        const uint32_t a0 = t >> 24;
        if (a0 == 0) continue;
        const uint32_t sr = tint8((t >> 16) & 0xff, tr);
        const uint32_t sg = tint8((t >> 8) & 0xff, tg);
        const uint32_t sb = tint8(t & 0xff, tb);
        const uint32_t sa = Opaque ? a0 : tint8(a0, ta);
        if (!Opaque && sa == 0) continue;
        if constexpr (Mode == BlendMode::Normal) {
            if (sa == 255) {
                dst[i] = 0xff000000u | (sr << 16) | (sg << 8) | sb;
                continue;
            }
        }
        const uint32_t d = dst[i];
        const uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
        uint32_t r, g, b, a;
        if constexpr (Mode == BlendMode::Normal) {
            const uint32_t inv = 255 - sa;
            r = div255(sr * sa + dr * inv);
            g = div255(sg * sa + dg * inv);
            b = div255(sb * sa + db * inv);
            a = sa + mul8(da, inv);
        } else if constexpr (Mode == BlendMode::Add) {
            r = std::min(255u, dr + mul8(sr, sa));
            g = std::min(255u, dg + mul8(sg, sa));
            b = std::min(255u, db + mul8(sb, sa));
            a = da;
        } else {  // Screen, weighted by the source's alpha: d + s*a*(1 - d)
            const uint32_t pr = mul8(sr, sa), pg = mul8(sg, sa), pb = mul8(sb, sa);
            r = pr + div255(dr * (255 - pr));
            g = pg + div255(dg * (255 - pg));
            b = pb + div255(db * (255 - pb));
            a = da;
        }
        dst[i] = (a << 24) | (r << 16) | (g << 8) | b;
    }
}

/// a * b / 255 for the two bytes of each 16-bit lane of `pair` (0x00XX00YY),
/// rounded as mul8 rounds.
inline uint32_t mulPair(uint32_t pair, uint32_t b) {
    const uint32_t x = pair * b + 0x00800080u;
    return ((x + ((x >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
}

/// "Over" of a premultiplied source given as two lanes, red and blue
/// (0x00RR00BB) and alpha and green (0x00AA00GG), onto `d`. Each part of the
/// sum is rounded within its bound, so no lane carries into the next.
inline uint32_t overPremul(uint32_t d, uint32_t srb, uint32_t sag) {
    const uint32_t inv = 255 - (sag >> 16);
    const uint32_t rb = srb + mulPair(d & 0x00ff00ffu, inv);
    const uint32_t ag = sag + mulPair((d >> 8) & 0x00ff00ffu, inv);
    return (ag << 8) | rb;
}

/// "Over" for one straight-alpha texel.
inline uint32_t over(uint32_t d, uint32_t t) {
    const uint32_t a = t >> 24;
    return overPremul(d, mulPair(t & 0x00ff00ffu, a), (a << 16) | mul8((t >> 8) & 0xff, a));
}

/// True when the walk steps exactly one texel along one texel row at every
/// pixel, forward (`Dir` 1) or back (-1, a mirrored image), so it reads `n`
/// neighbouring texels: what an unscaled, unturned image gives, even when
/// rounding left its step a hair off 1.
template <int Dir>
inline bool walksOneRow(const Walk& w, int n) {
    const int32_t du = Dir * w.du;
    if (du <= (1 << kFrac) / 2 || du >= (1 << kFrac) * 3 / 2) return false;
    if (w.dv <= -(1 << kFrac) || w.dv >= (1 << kFrac)) return false;
    const int64_t last = n - 1;
    const int64_t uEnd = static_cast<int64_t>(w.u) + last * w.du;
    const int64_t vEnd = static_cast<int64_t>(w.v) + last * w.dv;
    // Steps between half and one and a half texels advance the column by 1
    // or by 0/2 (never both in one walk); reaching exactly n - 1 columns on
    // means every step was 1. A row step under one texel keeps to one row
    // iff both ends share it.
    return Dir * ((uEnd >> kFrac) - (w.u >> kFrac)) == last && (vEnd >> kFrac) == (w.v >> kFrac);
}

#if defined(__SSE2__)
/// x / 255 rounded, in each 16-bit lane (x at most 255 * 255): div255's
/// (t + (t >> 8)) >> 8 with t = x + 128 is (t * 257) >> 16 for every such
/// t, one high multiply.
inline __m128i div255Lanes(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

/// Each pixel's alpha in all four of its 16-bit lanes (two pixels).
inline __m128i alphaLanes(__m128i lanes) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(lanes, 0xFF), 0xFF); }

/// Two pixels in 16-bit lanes (b, g, r, a each) premultiplied: colour times
/// alpha, alpha kept.
inline __m128i premultipliedLanes(__m128i lanes) {
    __m128i alpha = alphaLanes(lanes);
    // Alpha's own lane is multiplied by 255, which div255Lanes undoes.
    alpha = _mm_or_si128(_mm_and_si128(alpha, _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1)),
                         _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0));
    return div255Lanes(_mm_mullo_epi16(lanes, alpha));
}

/// Two texels (the low 64 bits) premultiplied, as eight 16-bit lanes.
inline __m128i premultiplied(__m128i texels) {
    return premultipliedLanes(_mm_unpacklo_epi8(texels, _mm_setzero_si128()));
}

/// Texels onto pixels four at a time, as far as whole fours go: `two`
/// puts two texels down on two pixels, both in 16-bit lanes. Returns the
/// pixels done.
template <typename Two>
inline int fourAtATime(uint32_t* dst, const uint32_t* src, int n, const Two& two) {
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<__m128i*>(dst + i));
        const __m128i lo = two(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(t, zero));
        const __m128i hi = two(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(t, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}

#endif

/// A straight-alpha texel with its alpha scaled by a fade given as fade + 1
/// (256: none).
inline uint32_t faded(uint32_t t, uint32_t fade) {
    return fade == 256 ? t : (tint8(t >> 24, fade) << 24) | (t & 0x00ffffffu);
}

/// "Over" for `n` neighbouring straight-alpha texels onto `dst`, their alpha
/// scaled by `fade` (fade + 1; 256: none), to within one level of what
/// drawSpan gives.
inline void blendRun(uint32_t* dst, const uint32_t* src, int n, uint32_t fade) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaOne = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i fadeLanes = _mm_set1_epi16(short(fade));
    // Two texels onto two pixels in 16-bit lanes: s * a + d * (1 - a).
    auto two = [&](__m128i d, __m128i t) {
        __m128i a = alphaLanes(t);
        if (fade != 256) a = _mm_srli_epi16(_mm_mullo_epi16(a, fadeLanes), 8);
        const __m128i s = div255Lanes(_mm_mullo_epi16(_mm_or_si128(_mm_and_si128(t, colour), alphaOne), a));
        return _mm_add_epi16(s, div255Lanes(_mm_mullo_epi16(d, _mm_sub_epi16(_mm_set1_epi16(255), a))));
    };
    i = fourAtATime(dst, src, n, two);
#endif
    for (; i < n; ++i) {
        const uint32_t t = faded(src[i], fade);
        if (t >> 24) dst[i] = over(dst[i], t);
    }
}

/// "Over" of one premultiplied colour onto `n` pixels: d * (255 - a) / 255
/// + s, four pixels at a time in 16-bit lanes where SSE2 is there.
inline void overColour(uint32_t* dst, int n, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i src = _mm_set_epi16(short(a), short(r), short(g), short(b), short(a), short(r), short(g), short(b));
    const __m128i inv = _mm_set1_epi16(short(255 - a));
    for (; i + 4 <= n; i += 4) {
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        const __m128i lo = _mm_add_epi16(src, div255Lanes(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), inv)));
        const __m128i hi = _mm_add_epi16(src, div255Lanes(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), inv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    const uint32_t srb = (r << 16) | b, sag = (a << 16) | g;
    for (; i < n; ++i) dst[i] = overPremul(dst[i], srb, sag);
}

/// A texel row's runs of one colour, in column order, from `at` to `end`;
/// `at` is moved on to the span's first only when a gap needs them (most
/// rows of solid images never do).
struct FlatsAhead {
    const RowRuns::Flat* at = nullptr;
    const RowRuns::Flat* end = nullptr;
    bool found = false;
};

/// `blendRun` for the texels [i, j) of a span starting at texel column `u`,
/// where the row's see-through runs of one colour are put down as that one
/// colour: the same pixels, without mixing each texel anew.
inline void blendGap(uint32_t* dst, const uint32_t* src, int i, int j, uint32_t fade, int u, FlatsAhead& flats) {
    if (!flats.found) {
        flats.at = std::partition_point(flats.at, flats.end, [u, i](const RowRuns::Flat& f) { return f.end <= u + i; });
        flats.found = true;
    }
    const RowRuns::Flat*& flat = flats.at;
    for (; flat != flats.end && flat->begin - u < j; ++flat) {
        const int from = std::max(i, flat->begin - u), to = std::min(j, flat->end - u);
        if (to <= from || flat->texel >= 0xff000000u) continue;
        if (from > i) blendRun(dst + i, src + i, from - i, fade);
        const uint32_t t = faded(flat->texel, fade), a = t >> 24;
        if (a != 0) overColour(dst + from, to - from, mul8((t >> 16) & 0xff, a), mul8((t >> 8) & 0xff, a), mul8(t & 0xff, a), a);
        i = to;
        if (flat->end - u > j) break;  // it goes on past this gap
    }
    if (i < j) blendRun(dst + i, src + i, j - i, fade);
}

/// An untinted normal span over neighbouring texels, starting at texel
/// column `u` of its row, optionally faded (fade + 1; 256: none). With the
/// row's runs known (`run` the first ending past `u`, up to `end`), solid
/// runs are copied whole (or blended when faded), clear ones skipped, and
/// only the texels between are blended (runs of one see-through colour as
/// that colour, see blendGap); without them solid texels are found one by
/// one.
inline void copySpan(uint32_t* dst, const uint32_t* src, int n, uint32_t fade, int u, const RowRuns::Run* run,
                     const RowRuns::Run* end, FlatsAhead& flats) {
    if (!run) {
        int i = 0;
        while (i < n) {
            int j = i;
            if (fade == 256)
                while (j < n && src[j] >= 0xff000000u) ++j;
            if (j > i) {
                std::memcpy(dst + i, src + i, static_cast<size_t>(j - i) * sizeof(uint32_t));
                i = j;
                continue;
            }
            while (j < n && (fade != 256 || src[j] < 0xff000000u)) ++j;
            blendRun(dst + i, src + i, j - i, fade);
            i = j;
        }
        return;
    }
    int i = 0;
    for (; run != end && i < n; ++run) {
        const int from = run->begin - u, to = std::min(n, run->end - u);
        if (from > i) {
            const int gap = std::min(from, n);
            blendGap(dst, src, i, gap, fade, u, flats);
            i = gap;
            if (i >= n) break;
        }
        if (run->solid) {
            if (fade == 256) std::memcpy(dst + i, src + i, static_cast<size_t>(to - i) * sizeof(uint32_t));
            else blendRun(dst + i, src + i, to - i, fade);
        }
        i = to;
    }
    if (i < n) blendGap(dst, src, i, n, fade, u, flats);
}

/// A tinted normal span over neighbouring texels (a texel-for-pixel image
/// drawn darker or coloured): the very pixels drawSpan gives, four at a time
/// where SSE2 is there. Tint factors come as tint + 1 (see tint8); `Opaque`
/// leaves the texels' own alpha as it is.
template <bool Opaque>
inline void tintSpan(uint32_t* dst, const uint32_t* src, int n, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    int i = 0;
#if defined(__SSE2__)
    // s = texel * (tint + 1) >> 8 in each lane; then s * sa + d * (255 - sa)
    // over 255 for colour, and sa + d * (255 - sa) / 255 for alpha: at sa 255
    // that is the texel, at 0 the pixel beneath, as drawSpan has them.
    const __m128i tint = _mm_set_epi16(short(Opaque ? 256 : ta), short(tr), short(tg), short(tb),
                                       short(Opaque ? 256 : ta), short(tr), short(tg), short(tb));
    const __m128i colour = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    auto two = [&](__m128i d, __m128i t) {
        const __m128i sv = _mm_srli_epi16(_mm_mullo_epi16(t, tint), 8);
        const __m128i sa = alphaLanes(sv);
        const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(255), sa);
        const __m128i mixed = div255Lanes(_mm_add_epi16(_mm_mullo_epi16(sv, _mm_and_si128(sa, colour)),
                                                        _mm_mullo_epi16(d, inv)));
        return _mm_add_epi16(mixed, _mm_andnot_si128(colour, sa));
    };
    i = fourAtATime(dst, src, n, two);
#endif
    for (; i < n; ++i) {
        const uint32_t t = src[i], d = dst[i];
        const uint32_t sa = Opaque ? t >> 24 : tint8(t >> 24, ta), inv = 255 - sa;
        const uint32_t r = div255(tint8((t >> 16) & 0xff, tr) * sa + ((d >> 16) & 0xff) * inv);
        const uint32_t g = div255(tint8((t >> 8) & 0xff, tg) * sa + ((d >> 8) & 0xff) * inv);
        const uint32_t b = div255(tint8(t & 0xff, tb) * sa + (d & 0xff) * inv);
        dst[i] = ((sa + mul8(d >> 24, inv)) << 24) | (r << 16) | (g << 8) | b;
    }
}

/// Both lanes of `a` and `b` mixed by f / 256 of `b` (f in 0..256).
inline uint32_t lerpPair(uint32_t a, uint32_t b, uint32_t f) {
    return ((a * (256 - f) + b * f) >> 8) & 0x00ff00ffu;
}

/// A source pixel with its colour already multiplied by its alpha.
struct Premul {
    uint32_t r, g, b, a;
};

/// Puts a premultiplied source pixel down on `d`, as drawSpan composes a
/// straight one: over, additive, or screen weighted by alpha.
template <BlendMode Mode>
inline void blendPremul(uint32_t& d, const Premul& s) {
    if constexpr (Mode == BlendMode::Normal) {
        if (s.a == 255) {
            d = 0xff000000u | (s.r << 16) | (s.g << 8) | s.b;
            return;
        }
    }
    if constexpr (Mode == BlendMode::Normal) {
        d = overPremul(d, (s.r << 16) | s.b, (s.a << 16) | s.g);
        return;
    }
    const uint32_t dr = (d >> 16) & 0xff, dg = (d >> 8) & 0xff, db = d & 0xff, da = d >> 24;
    uint32_t r, g, b, a;
    if constexpr (Mode == BlendMode::Add) {
        r = std::min(255u, dr + s.r);
        g = std::min(255u, dg + s.g);
        b = std::min(255u, db + s.b);
        a = da;
    } else {
        r = s.r + div255(dr * (255 - s.r));
        g = s.g + div255(dg * (255 - s.g));
        b = s.b + div255(db * (255 - s.b));
        a = da;
    }
    d = (a << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
}

/// One row sampled bilinearly: each pixel mixes the four texels round its
/// point by their distance, in premultiplied colour so see-through texels
/// lend no colour to their neighbours. `w` walks texel coordinates less half
/// a texel (texel centres), each pixel's point held within the quad's texels
/// (a span's first and last half texel stay flat, as at a texture's edge),
/// so the right and lower neighbours are taken only while they are the
/// quad's own. Tint factors come as tint + 1 with the tint's alpha folded in;
/// `White` says the tint's colour is white, so all four channels scale alike.
#if defined(__SSE2__)
/// The normal-blend bilinear row on SSE2: the same sums as the portable
/// loop below (premultiplied mix, tint, over), four channels at a time.
inline void drawSpanBilinearNormal(uint32_t* dst, int n, Walk w, int uMin, int uMax, int vMin, int vMax,
                                   uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    const int32_t uLo = uMin << kFrac, uHi = uMax << kFrac, vLo = vMin << kFrac, vHi = vMax << kFrac;
    // Tint factors (tint + 1, alpha folded in) in b, g, r, a lane order.
    const __m128i tint = _mm_set_epi16(0, 0, 0, 0, short(ta), short(tr), short(tg), short(tb));
    const bool white = tr == 256 && tg == 256 && tb == 256 && ta == 256;
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < n; ++i, w.step()) {
        const int32_t u = std::clamp(w.u, uLo, uHi), v = std::clamp(w.v, vLo, vHi);
        const int iu = u >> kFrac, iv = v >> kFrac;
        const auto* row0 = reinterpret_cast<const uint32_t*>(w.pixels + static_cast<ptrdiff_t>(iv) * w.pitch) + iu;
        const auto* row1 = iv < vMax ? reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row0) + w.pitch)
                                     : row0;
        // A texel and its right neighbour; at the quad's last column the
        // neighbour is the texel itself (never read past the quad).
        const int right = iu < uMax ? 1 : 0;
        const uint32_t t0 = row0[0], t1 = row0[right], t2 = row1[0], t3 = row1[right];
        // Every pixel is mixed in full, flat patches too (their mix is the
        // texel itself, to the bit): at a shape's edges, where these spans
        // spend their time, a test for flat texels is mispredicted so often
        // that it costs more than the mixing it saves. Only clear patches,
        // which come in long stretches, are skipped.
        if (((t0 | t1 | t2 | t3) >> 24) == 0) continue;
        const int fu = (u >> (kFrac - 8)) & 0xff, fv = (v >> (kFrac - 8)) & 0xff;
        const __m128i top = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t0)),
                                               _mm_cvtsi32_si128(static_cast<int>(t1)));
        const __m128i bottom = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(t2)),
                                                  _mm_cvtsi32_si128(static_cast<int>(t3)));
        const bool opaque = ((t0 & t1 & t2 & t3) >> 24) == 0xff;
        const __m128i a = opaque ? _mm_unpacklo_epi8(top, zero) : premultiplied(top);
        const __m128i b = opaque ? _mm_unpacklo_epi8(bottom, zero) : premultiplied(bottom);
        // Down the column first (both texels at once), then across.
        const __m128i col = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(a, _mm_set1_epi16(short(256 - fv))),
                                                         _mm_mullo_epi16(b, _mm_set1_epi16(short(fv)))), 8);
        const __m128i across = _mm_mullo_epi16(
            col, _mm_set_epi16(short(fu), short(fu), short(fu), short(fu), short(256 - fu), short(256 - fu),
                               short(256 - fu), short(256 - fu)));
        __m128i mix = _mm_srli_epi16(_mm_add_epi16(across, _mm_srli_si128(across, 8)), 8);
        if (!white) mix = _mm_srli_epi16(_mm_mullo_epi16(mix, tint), 8);  // (x * (t + 1)) >> 8, as tint8
        // A mix of alpha 0 (colour 0 too, premultiplied) puts the pixel back
        // as it was: blending it costs less than a branch on it.
        const int sa = _mm_extract_epi16(mix, 3);
        __m128i out;
        if (sa == 255) {
            out = mix;
        } else {
            const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(dst[i])), zero);
            out = _mm_add_epi16(mix, div255Lanes(_mm_mullo_epi16(d, _mm_set1_epi16(short(255 - sa)))));
        }
        dst[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(out, zero)));
    }
}
#endif

template <BlendMode Mode, bool White>
inline void drawSpanBilinear(uint32_t* dst, int n, Walk w, int uMin, int uMax, int vMin, int vMax, uint32_t tr,
                             uint32_t tg, uint32_t tb, uint32_t ta) {
#if defined(__SSE2__)
    if constexpr (Mode == BlendMode::Normal)
        return drawSpanBilinearNormal(dst, n, w, uMin, uMax, vMin, vMax, tr, tg, tb, ta);
#endif
    const int32_t uLo = uMin << kFrac, uHi = uMax << kFrac, vLo = vMin << kFrac, vHi = vMax << kFrac;
    for (int i = 0; i < n; ++i, w.step()) {
        const int32_t u = std::clamp(w.u, uLo, uHi), v = std::clamp(w.v, vLo, vHi);
        const int iu = u >> kFrac, iv = v >> kFrac;
        const auto* row0 = reinterpret_cast<const uint32_t*>(w.pixels + static_cast<ptrdiff_t>(iv) * w.pitch);
        const auto* row1 = iv < vMax ? reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(row0) + w.pitch)
                                     : row0;
        const int ir = iu < uMax ? iu + 1 : iu;
        const uint32_t t0 = row0[iu], t1 = row0[ir], t2 = row1[iu], t3 = row1[ir];
        uint32_t rb, ag;  // the mix, premultiplied, as lanes 0x00RR00BB and 0x00AA00GG
        if (t0 == t1 && t0 == t2 && t0 == t3) {
            // Inside a flat patch every mix is the texel itself.
            const uint32_t a = t0 >> 24;
            if (a == 0) continue;
            rb = a == 255 ? t0 & 0x00ff00ffu : mulPair(t0 & 0x00ff00ffu, a);
            ag = (a << 16) | (a == 255 ? (t0 >> 8) & 0xff : mul8((t0 >> 8) & 0xff, a));
        } else {
            if (((t0 | t1 | t2 | t3) >> 24) == 0) continue;
            const uint32_t fu = static_cast<uint32_t>(u >> (kFrac - 8)) & 0xff;
            const uint32_t fv = static_cast<uint32_t>(v >> (kFrac - 8)) & 0xff;
            const uint32_t t[4] = {t0, t1, t2, t3};
            uint32_t pr[4], pa[4];
            const bool solid = ((t0 & t1 & t2 & t3) >> 24) == 0xff;
            for (int k = 0; k < 4; ++k) {
                const uint32_t a = t[k] >> 24;
                pr[k] = solid ? t[k] & 0x00ff00ffu : mulPair(t[k] & 0x00ff00ffu, a);
                pa[k] = (a << 16) | (solid ? (t[k] >> 8) & 0xff : mul8((t[k] >> 8) & 0xff, a));
            }
            rb = lerpPair(lerpPair(pr[0], pr[1], fu), lerpPair(pr[2], pr[3], fu), fv);
            ag = lerpPair(lerpPair(pa[0], pa[1], fu), lerpPair(pa[2], pa[3], fu), fv);
        }
        if constexpr (White && Mode == BlendMode::Normal) {
            if (ta != 256) {
                rb = mulPair(rb, ta - 1);
                ag = mulPair(ag, ta - 1);
            }
            if ((ag >> 16) == 255) dst[i] = 0xff000000u | ((ag & 0xff) << 8) | rb;
            else if (ag >> 16) dst[i] = overPremul(dst[i], rb, ag);
            continue;
        }
        Premul s{tint8(rb >> 16, tr), tint8(ag & 0xff, tg), tint8(rb & 0xff, tb), tint8(ag >> 16, ta)};
        if (s.a == 0 && (Mode == BlendMode::Normal || (s.r | s.g | s.b) == 0)) continue;
        blendPremul<Mode>(dst[i], s);
    }
}

/// One row of a single colour (an untextured quad: a filled rectangle).
template <BlendMode Mode>
inline void fillSpan(uint32_t* dst, int n, const Premul& s) {
    if constexpr (Mode == BlendMode::Normal) {
        if (s.a == 255) {
            std::fill(dst, dst + n, 0xff000000u | (s.r << 16) | (s.g << 8) | s.b);
            return;
        }
    }
    if constexpr (Mode == BlendMode::Normal) {
        if (s.a != 0) overColour(dst, n, s.r, s.g, s.b, s.a);
        return;
    }
    for (int i = 0; i < n; ++i) blendPremul<Mode>(dst[i], s);
}

bool near(double a, double b) { return std::fabs(a - b) <= kParallelSlack; }

} // namespace

RowRuns findRuns(const SDL_Surface* texture) {
    RowRuns out;
    if (!texture || !texture->pixels || texture->w > kMaxTextureSide) return out;
    out.rowStart.reserve(static_cast<size_t>(texture->h) + 1);
    out.flatStart.reserve(static_cast<size_t>(texture->h) + 1);
    for (int y = 0; y < texture->h; ++y) {
        out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
        out.flatStart.push_back(static_cast<uint32_t>(out.flats.size()));
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(texture->pixels) +
                                                            static_cast<ptrdiff_t>(y) * texture->pitch);
        for (int x = 0; x < texture->w;) {
            int e = x + 1;
            while (e < texture->w && row[e] == row[x]) ++e;
            if (e - x >= RowRuns::kMinRun && (row[x] >> 24) != 0)
                out.flats.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(e), row[x]});
            x = e;
        }
        for (int x = 0; x < texture->w;) {
            const uint32_t a = row[x] >> 24;
            int e = x + 1;
            if (a == 255 || a == 0)
                while (e < texture->w && (row[e] >> 24) == a) ++e;
            if (e - x >= RowRuns::kMinRun)
                out.runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(e), a == 255});
            x = e;
        }
    }
    out.rowStart.push_back(static_cast<uint32_t>(out.runs.size()));
    out.flatStart.push_back(static_cast<uint32_t>(out.flats.size()));
    return out;
}

bool prepareQuad(const SDL_Surface* texture, BlendMode blend, const SDL_Vertex* v, int numVerts,
                 const int* idx, int numIndices, Quad& q) {
    if (texture) {
        if (!texture->pixels || !texture->format || texture->format->format != SDL_PIXELFORMAT_ARGB8888) return false;
        if (texture->w <= 0 || texture->h <= 0 || texture->w > kMaxTextureSide || texture->h > kMaxTextureSide)
            return false;
    }
    if (numVerts != 4 || numIndices != 6) return false;
    static const int kQuadOrder[6] = {0, 1, 2, 0, 2, 3};
    if (!std::equal(idx, idx + 6, kQuadOrder)) return false;
    for (int i = 1; i < 4; ++i)
        if (v[i].color.r != v[0].color.r || v[i].color.g != v[0].color.g || v[i].color.b != v[0].color.b ||
            v[i].color.a != v[0].color.a)
            return false;

    // An untextured quad samples nothing: its texel walk stays at 0.
    const double tw = texture ? texture->w : 0, th = texture ? texture->h : 0;
    double tu[4], tv[4];
    for (int i = 0; i < 4; ++i) {
        q.px[i] = v[i].position.x;
        q.py[i] = v[i].position.y;
        tu[i] = texture ? v[i].tex_coord.x * tw : 0;
        tv[i] = texture ? v[i].tex_coord.y * th : 0;
        // Far-off corners (or NaN) would overflow the integer row and column walk.
        if (!(std::fabs(q.px[i]) < kFarPixels && std::fabs(q.py[i]) < kFarPixels)) return false;
        // Wrapping or far-out coordinates would overflow the fixed-point walk.
        if (!(tu[i] >= -1 && tu[i] <= tw + 1 && tv[i] >= -1 && tv[i] <= th + 1)) return false;
    }
    if (!near(q.px[0] + q.px[2], q.px[1] + q.px[3]) || !near(q.py[0] + q.py[2], q.py[1] + q.py[3]) ||
        !near(tu[0] + tu[2], tu[1] + tu[3]) || !near(tv[0] + tv[2], tv[1] + tv[3]))
        return false;

    // Screen = p0 + s * e1 + t * e2 maps to texel = t0 + s * f1 + t * f2;
    // inverting the screen side gives the texel rates along x and y.
    const double e1x = q.px[1] - q.px[0], e1y = q.py[1] - q.py[0];
    const double e2x = q.px[3] - q.px[0], e2y = q.py[3] - q.py[0];
    const double det = e1x * e2y - e1y * e2x;
    if (std::fabs(det) < 1e-9) return false;
    const double f1u = tu[1] - tu[0], f1v = tv[1] - tv[0];
    const double f2u = tu[3] - tu[0], f2v = tv[3] - tv[0];
    // ds/dx = e2y/det, ds/dy = -e2x/det, dt/dx = -e1y/det, dt/dy = e1x/det.
    q.dudx = (e2y * f1u - e1y * f2u) / det;
    q.dudy = (-e2x * f1u + e1x * f2u) / det;
    q.dvdx = (e2y * f1v - e1y * f2v) / det;
    q.dvdy = (-e2x * f1v + e1x * f2v) / det;
    q.u0 = tu[0] - q.dudx * q.px[0] - q.dudy * q.py[0];
    q.v0 = tv[0] - q.dvdx * q.px[0] - q.dvdy * q.py[0];

    const auto [uLo, uHi] = std::minmax({tu[0], tu[1], tu[2], tu[3]});
    const auto [vLo, vHi] = std::minmax({tv[0], tv[1], tv[2], tv[3]});
    const int texW = texture ? texture->w : 1, texH = texture ? texture->h : 1;
    q.uMin = std::clamp(static_cast<int>(std::floor(uLo)), 0, texW - 1);
    q.uMax = std::clamp(static_cast<int>(std::ceil(uHi)) - 1, q.uMin, texW - 1);
    q.vMin = std::clamp(static_cast<int>(std::floor(vLo)), 0, texH - 1);
    q.vMax = std::clamp(static_cast<int>(std::ceil(vHi)) - 1, q.vMin, texH - 1);
    // One texel to a pixel, along or across the axes (a quarter turn, a
    // mirror): the nearest texel is the texel itself. Anything scaled or
    // turned between is sampled bilinearly.
    auto unit = [](double x) { return std::fabs(std::fabs(x) - 1) < kTexelSlack; };
    auto zero = [](double x) { return std::fabs(x) < kTexelSlack; };
    const bool oneToOne = (unit(q.dudx) && unit(q.dvdy) && zero(q.dudy) && zero(q.dvdx)) ||
                          (zero(q.dudx) && zero(q.dvdy) && unit(q.dudy) && unit(q.dvdx));
    q.bilinear = texture && !oneToOne;

    q.r = v[0].color.r;
    q.g = v[0].color.g;
    q.b = v[0].color.b;
    q.a = v[0].color.a;
    q.blend = blend;
    q.texture = texture;
    return true;
}

namespace {

/// One side of the quad as x along the rows it spans.
struct Edge {
    double yTop, yBottom, xAtTop, slope;
};

/// Everything the row walk needs, worked out once per quad.
struct Rows {
    SDL_Surface* target;
    const SDL_Rect* clip;
    const Quad* q;
    int y0, y1;
    Edge edges[4];
    int numEdges;
    int32_t du, dv, uLo, uHi, vLo, vHi;
    uint32_t tr, tg, tb, ta;
    uint32_t pr, pg, pb;  ///< tint + 1 with the tint's alpha folded in (bilinear spans)
    Premul solid;         ///< the colour of an untextured quad, premultiplied
    bool white;  ///< tint is plain white: texels go down as they are
};

/// Splits a scaled span along one texel row (unturned, unmirrored) by runs
/// of the two texel rows it mixes (`rowA` and `rowB`, each a [begin, end)
/// of runs in column order): the pixels whose column and its right
/// neighbour lie in a run of each row that `pair` matches go to
/// `inside(first pixel, count, run of row A)`, the rest to `outside(first
/// pixel, count)`. Only pixels the span's clamp leaves where they are count
/// as inside.
template <typename Run, typename Pair, typename Inside, typename Outside>
void splitByRuns(int n, const Walk& w, const Quad& q, const Run* a, const Run* aEnd, const Run* b, const Run* bEnd,
                 const Pair& pair, const Inside& inside, const Outside& outside) {
    const int32_t uLo = q.uMin << kFrac, uHi = q.uMax << kFrac;
    int done = 0;  // pixels before this are handed on
    while (a != aEnd && b != bEnd && done < n) {
        const int begin = std::max(a->begin, b->begin), end = std::min(a->end, b->end);
        const Run* run = a;
        const bool matched = pair(*a, *b);
        (a->end < b->end ? a : b)++;
        if (!matched) continue;
        const int64_t lo = std::max<int64_t>(static_cast<int64_t>(begin) << kFrac, uLo);
        const int64_t hi = std::min<int64_t>((static_cast<int64_t>(end - 1) << kFrac) - 1, uHi);
        if (lo > hi) continue;
        const int64_t first = std::max<int64_t>(done, lo <= w.u ? 0 : (lo - w.u + w.du - 1) / w.du);
        const int64_t last = std::min<int64_t>(n - 1, hi < w.u ? -1 : (hi - w.u) / w.du);
        if (last < first) continue;
        if (first > done) outside(done, static_cast<int>(first - done));
        inside(static_cast<int>(first), static_cast<int>(last + 1 - first), *run);
        done = static_cast<int>(last + 1);
    }
    if (done < n) outside(done, n - done);
}

/// What the bilinear spans make of a patch of one texel `t`, premultiplied
/// and tinted (factors tint + 1, the tint's alpha folded in), to the bit.
inline Premul flatMix(uint32_t t, uint32_t tr, uint32_t tg, uint32_t tb, uint32_t ta) {
    const uint32_t a = t >> 24;
    const uint32_t rb = a == 255 ? t & 0x00ff00ffu : mulPair(t & 0x00ff00ffu, a);
    const uint32_t g = a == 255 ? (t >> 8) & 0xff : mul8((t >> 8) & 0xff, a);
    return {tint8(rb >> 16, tr), tint8(g, tg), tint8(rb & 0xff, tb), tint8(a, ta)};
}

/// A scaled span along one texel row (unturned, unmirrored) drawn by `draw`
/// in pieces around the texture's runs: pixels that mix only clear texels
/// are left out (every blend mode leaves them as they are), and pixels that
/// mix only one colour get that colour's mix put down four at a time. The
/// pixels come out as the whole span would draw them.
template <BlendMode Mode, typename Draw>
void drawAroundRuns(uint32_t* dst, int n, const Walk& w, const Quad& q, const Rows& k, const Draw& draw) {
    const int iv = std::clamp(w.v, q.vMin << kFrac, q.vMax << kFrac) >> kFrac;
    const int iv1 = iv < q.vMax ? iv + 1 : iv;
    const RowRuns& r = *q.runs;
    auto from = [&](int i) {
        Walk at = w;
        at.u += at.du * i;
        return at;
    };
    // One colour: mixed as drawSpanBilinear mixes a flat patch, and put down
    // as it would put it down.
    auto flat = [&](int first, int count, const RowRuns::Flat& f) {
#if !defined(__SSE2__)
        // The portable loop's untinted "over" rounds another way: it keeps its own.
        if (Mode == BlendMode::Normal && k.white) return draw(dst + first, count, from(first));
#endif
        fillSpan<Mode>(dst + first, count, flatMix(f.texel, k.pr, k.pg, k.pb, k.ta));
    };
    auto around = [&](int first, int count) {
        const Walk at = from(first);
        splitByRuns(count, at, q, r.flats.data() + r.flatStart[iv], r.flats.data() + r.flatStart[iv + 1],
                    r.flats.data() + r.flatStart[iv1], r.flats.data() + r.flatStart[iv1 + 1],
                    [](const RowRuns::Flat& x, const RowRuns::Flat& y) { return x.texel == y.texel; },
                    [&](int f, int c, const RowRuns::Flat& run) { flat(first + f, c, run); },
                    [&](int f, int c) { draw(dst + first + f, c, from(first + f)); });
    };
    splitByRuns(n, w, q, r.runs.data() + r.rowStart[iv], r.runs.data() + r.rowStart[iv + 1],
                r.runs.data() + r.rowStart[iv1], r.runs.data() + r.rowStart[iv1 + 1],
                [](const RowRuns::Run& x, const RowRuns::Run& y) { return !x.solid && !y.solid; },
                [](int, int, const RowRuns::Run&) {}, around);
}

/// Rows of an untinted, unfaded normal image turned by a quarter, each
/// walking down (or up) one texel column: drawn together, sixteen pixels of
/// every row at a time, so each texel row read serves all the rows at once
/// instead of every pixel reading a row of its own.
class TurnedRows {
public:
    static constexpr int kRows = 16;
    /// True when the walk steps exactly one texel row at every pixel.
    static bool takes(const Walk& w) { return w.du == 0 && (w.dv == (1 << kFrac) || w.dv == -(1 << kFrac)); }
    void add(uint32_t* dst, int n, const Walk& w) {
        rows_[count_++] = {dst, n, w, w.pixels + static_cast<ptrdiff_t>(w.u >> kFrac) * 4};
        if (count_ == kRows) flush();
    }
    void flush() {
        int longest = 0;
        for (int r = 0; r < count_; ++r) longest = std::max(longest, rows_[r].n);
        for (int i0 = 0; i0 < longest; i0 += kRows)
            for (int i = i0; i < std::min(longest, i0 + kRows); ++i)
                for (int r = 0; r < count_; ++r) {
                    const Row& row = rows_[r];
                    if (i >= row.n) continue;
                    const int32_t v = row.w.v + row.w.dv * i;
                    const uint32_t t = *reinterpret_cast<const uint32_t*>(row.column + static_cast<ptrdiff_t>(v >> kFrac) * row.w.pitch);
                    if (t >= 0xff000000u) {
                        row.dst[i] = t;
                    } else if (t >> 24) {
                        Walk at = row.w;
                        at.v = v;
                        drawSpan<BlendMode::Normal, true>(row.dst + i, 1, at, 256, 256, 256, 256);
                    }
                }
        count_ = 0;
    }

private:
    struct Row {
        uint32_t* dst;
        int n;
        Walk w;
        const uint8_t* column;  ///< the texel column's top
    };
    Row rows_[kRows];
    int count_ = 0;
};

/// An untinted normal span of a mirrored image, walking one texel row
/// backwards (pixel i shows column u - i), drawn by the row's runs: solid
/// runs copied texel by texel when unfaded, clear ones skipped, and the rest
/// drawn as drawSpan draws it, so the pixels are the very ones it gives.
template <bool Opaque>
void drawMirroredSpan(uint32_t* dst, int n, const Walk& w, const RowRuns& runs, uint32_t ta) {
    const int row = w.v >> kFrac, u = w.u >> kFrac;
    const auto* src = reinterpret_cast<const uint32_t*>(w.pixels + static_cast<ptrdiff_t>(row) * w.pitch) + u;
    auto blend = [&](int from, int count) {
        Walk at = w;
        at.u += at.du * from;
        drawSpan<BlendMode::Normal, Opaque>(dst + from, count, at, 256, 256, 256, ta);
    };
    const RowRuns::Run* first = runs.runs.data() + runs.rowStart[row];
    // Runs from the one holding column u down, in the order the pixels meet them.
    const RowRuns::Run* run = std::partition_point(first, runs.runs.data() + runs.rowStart[row + 1],
                                                   [u](const RowRuns::Run& r) { return r.begin <= u; });
    int i = 0;
    while (run != first && i < n) {
        --run;
        const int from = u + 1 - run->end, to = std::min(n, u + 1 - run->begin);
        if (from > i) {
            const int gap = std::min(from, n) - i;
            blend(i, gap);
            i += gap;
            if (i >= n) break;
        }
        if (run->solid) {
            if (Opaque)
                for (int k = i; k < to; ++k) dst[k] = src[-k];
            else
                blend(i, to - i);
        }
        i = to;
    }
    if (i < n) blend(i, n - i);
}

/// The rows of one quad, with the span loop inlined for one blend mode.
template <BlendMode Mode, bool Opaque>
void drawRows(const Rows& k) {
    const Quad& q = *k.q;
    const auto* texels = q.texture ? static_cast<const uint8_t*>(q.texture->pixels) : nullptr;
    auto* rows = static_cast<uint8_t*>(k.target->pixels);
    const int clipX0 = k.clip->x, clipX1 = k.clip->x + k.clip->w;
    // The pixels of row y whose centre lies in the quad, [x0, x1).
    auto span = [&](int y, int& x0, int& x1) {
        // Where the row's centre line crosses the quad's edges.
        const double yc = y + 0.5;
        double xl = INFINITY, xr = -INFINITY;
        for (int e = 0; e < k.numEdges; ++e) {
            const Edge& ed = k.edges[e];
            if (yc < ed.yTop || yc > ed.yBottom) continue;
            const double x = ed.xAtTop + (yc - ed.yTop) * ed.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) return false;
        // Pixels whose centre lies in [xl, xr).
        x0 = std::max(clipX0, static_cast<int>(std::ceil(xl - 0.5)));
        x1 = std::min(clipX1, static_cast<int>(std::ceil(xr - 0.5)));
        return x0 < x1;
    };
    // An upright rectangle (most sprites and tiles) has two upright sides
    // running its whole height, which every row crosses at the same pixels.
    const bool upright = k.numEdges == 2 && k.edges[0].slope == 0 && k.edges[1].slope == 0 &&
                         k.edges[0].yTop == k.edges[1].yTop && k.edges[0].yBottom == k.edges[1].yBottom;
    int uprightX0 = 0, uprightX1 = 0;
    if (upright && !span(k.y0, uprightX0, uprightX1)) return;
    TurnedRows turned;
    // A texel-for-pixel row along one texel row, forward: copied by the
    // row's runs, or tinted.
    auto oneRow = [&](uint32_t* dst, int n, int row, int u) {
        const auto* src = reinterpret_cast<const uint32_t*>(texels + static_cast<ptrdiff_t>(row) * q.texture->pitch) + u;
        if (!k.white) return tintSpan<Opaque>(dst, src, n, k.tr, k.tg, k.tb, k.ta);
        const RowRuns::Run *run = nullptr, *end = nullptr;
        FlatsAhead flats;
        if (q.runs) {
            const RowRuns::Run* begin = q.runs->runs.data() + q.runs->rowStart[row];
            end = q.runs->runs.data() + q.runs->rowStart[row + 1];
            run = std::partition_point(begin, end, [u](const RowRuns::Run& r) { return r.end <= u; });
            if (Opaque && run != end && run->solid && run->begin <= u && run->end >= u + n) {
                std::memcpy(dst, src, static_cast<size_t>(n) * sizeof(uint32_t));  // solid throughout (floors, ice)
                return;
            }
            flats.at = q.runs->flats.data() + q.runs->flatStart[row];
            flats.end = q.runs->flats.data() + q.runs->flatStart[row + 1];
        }
        copySpan(dst, src, n, Opaque ? 256 : k.ta, u, run, end, flats);
    };
    // An upright image, neither turned nor sheared, walks the same texel
    // columns on every row: when those are one texel row forward, they are
    // worked out here once rather than on each row.
    bool sameColumns = false;
    int32_t columnsU = 0;
    if (Mode == BlendMode::Normal && upright && q.texture && !q.bilinear && q.dudy == 0 && q.dvdx == 0) {
        const double cx = uprightX0 + 0.5, yc = k.y0 + 0.5;
        Walk w{texels, q.texture->pitch, toFixed(q.u0 + q.dudx * cx + q.dudy * yc), 0, k.du, k.dv};
        keepInside(w.u, w.du, uprightX1 - uprightX0, k.uLo, k.uHi);
        sameColumns = walksOneRow<1>(w, uprightX1 - uprightX0);
        columnsU = w.u;
    }
    for (int y = k.y0; y < k.y1; ++y) {
        const double yc = y + 0.5;
        int x0 = uprightX0, x1 = uprightX1;
        if (!upright && !span(y, x0, x1)) continue;
        const int n = x1 - x0;
        uint32_t* dst = reinterpret_cast<uint32_t*>(rows + static_cast<ptrdiff_t>(y) * k.target->pitch) + x0;
        if (!q.texture) {
            fillSpan<Mode>(dst, n, k.solid);
            continue;
        }
        const double cx = x0 + 0.5;
        if (q.bilinear) {
            // Texel centres lie half a texel in: walk from there.
            Walk w{texels, q.texture->pitch, toFixed(q.u0 + q.dudx * cx + q.dudy * yc - 0.5),
                   toFixed(q.v0 + q.dvdx * cx + q.dvdy * yc - 0.5), k.du, k.dv};
            auto draw = [&](uint32_t* to, int count, Walk from) {
                if (k.white)
                    drawSpanBilinear<Mode, true>(to, count, from, q.uMin, q.uMax, q.vMin, q.vMax, k.pr, k.pg, k.pb, k.ta);
                else
                    drawSpanBilinear<Mode, false>(to, count, from, q.uMin, q.uMax, q.vMin, q.vMax, k.pr, k.pg, k.pb, k.ta);
            };
            if (q.runs && w.dv == 0 && w.du > 0) drawAroundRuns<Mode>(dst, n, w, q, k, draw);
            else draw(dst, n, w);
            continue;
        }
        if constexpr (Mode == BlendMode::Normal) {
            if (sameColumns) {
                // Only the texel row changes from row to row (clamped as keepInside would).
                const int32_t v = std::clamp(toFixed(q.v0 + q.dvdx * cx + q.dvdy * yc), k.vLo, k.vHi);
                oneRow(dst, n, v >> kFrac, columnsU >> kFrac);
                continue;
            }
        }
        Walk w{texels, q.texture->pitch, toFixed(q.u0 + q.dudx * cx + q.dudy * yc),
               toFixed(q.v0 + q.dvdx * cx + q.dvdy * yc), k.du, k.dv};
        keepInside(w.u, w.du, n, k.uLo, k.uHi);
        keepInside(w.v, w.dv, n, k.vLo, k.vHi);
        if constexpr (Mode == BlendMode::Normal) {
            if (walksOneRow<1>(w, n)) {
                oneRow(dst, n, w.v >> kFrac, w.u >> kFrac);
                continue;
            }
            if (k.white && q.runs && walksOneRow<-1>(w, n)) {
                drawMirroredSpan<Opaque>(dst, n, w, *q.runs, k.ta);
                continue;
            }
            if (Opaque && k.white && TurnedRows::takes(w)) {
                turned.add(dst, n, w);
                continue;
            }
        }
        drawSpan<Mode, Opaque>(dst, n, w, k.tr, k.tg, k.tb, k.ta);
    }
    turned.flush();
}

} // namespace

bool allSolid(const RowRuns& runs, int uMin, int uMax, int vMin, int vMax) {
    if (vMin < 0 || runs.rowStart.size() < static_cast<size_t>(vMax) + 2) return false;
    for (int v = vMin; v <= vMax; ++v) {
        const RowRuns::Run* begin = runs.runs.data() + runs.rowStart[v];
        const RowRuns::Run* end = runs.runs.data() + runs.rowStart[v + 1];
        const RowRuns::Run* run = std::partition_point(begin, end, [uMin](const RowRuns::Run& r) { return r.end <= uMin; });
        if (run == end || !run->solid || run->begin > uMin || run->end <= uMax) return false;
    }
    return true;
}

bool coversOpaquely(const Quad& q, const SDL_Rect& clip, SDL_Rect& out) {
    if (q.blend != BlendMode::Normal || q.a != 255 || q.bilinear || clip.w <= 0 || clip.h <= 0) return false;
    // Corners go round the quad: upright when each side keeps x or y.
    const bool upright = (q.px[0] == q.px[3] && q.px[1] == q.px[2] && q.py[0] == q.py[1] && q.py[2] == q.py[3]) ||
                         (q.px[0] == q.px[1] && q.px[2] == q.px[3] && q.py[1] == q.py[2] && q.py[0] == q.py[3]);
    if (!upright) return false;
    // The pixels whose centre lies in the quad, as drawQuad finds them.
    const auto [xLo, xHi] = std::minmax({q.px[0], q.px[1], q.px[2], q.px[3]});
    const auto [yLo, yHi] = std::minmax({q.py[0], q.py[1], q.py[2], q.py[3]});
    const int x0 = std::max(clip.x, static_cast<int>(std::ceil(xLo - 0.5)));
    const int x1 = std::min(clip.x + clip.w, static_cast<int>(std::ceil(xHi - 0.5)));
    const int y0 = std::max(clip.y, static_cast<int>(std::ceil(yLo - 0.5)));
    const int y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(yHi - 0.5)));
    out = x0 < x1 && y0 < y1 ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{0, 0, 0, 0};
    return true;
}

void drawQuad(SDL_Surface* target, const SDL_Rect& clip, const Quad& q) {
    if (q.a <= kUnseenAlpha || clip.w <= 0 || clip.h <= 0) return;
    const double yLo = std::min({q.py[0], q.py[1], q.py[2], q.py[3]});
    const double yHi = std::max({q.py[0], q.py[1], q.py[2], q.py[3]});
    Rows k;
    k.target = target;
    k.clip = &clip;
    k.q = &q;
    // Rows whose centre lies in [yLo, yHi).
    k.y0 = std::max(clip.y, static_cast<int>(std::ceil(yLo - 0.5)));
    k.y1 = std::min(clip.y + clip.h, static_cast<int>(std::ceil(yHi - 0.5)));
    if (k.y0 >= k.y1) return;

    k.numEdges = 0;
    for (int e = 0; e < 4; ++e) {
        double ax = q.px[e], ay = q.py[e];
        double bx = q.px[(e + 1) & 3], by = q.py[(e + 1) & 3];
        if (ay == by) continue;  // a flat side adds nothing the others do not
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        k.edges[k.numEdges++] = Edge{ay, by, ax, (bx - ax) / (by - ay)};
    }
    k.du = toFixed(q.dudx);
    k.dv = toFixed(q.dvdx);
    k.uLo = q.uMin << kFrac;
    k.uHi = (q.uMax << kFrac) | 0xffff;
    k.vLo = q.vMin << kFrac;
    k.vHi = (q.vMax << kFrac) | 0xffff;
    k.tr = q.r + 1u;
    k.tg = q.g + 1u;
    k.tb = q.b + 1u;
    k.ta = q.a + 1u;
    k.pr = mul8(q.r, q.a) + 1u;
    k.pg = mul8(q.g, q.a) + 1u;
    k.pb = mul8(q.b, q.a) + 1u;
    k.solid = Premul{mul8(q.r, q.a), mul8(q.g, q.a), mul8(q.b, q.a), q.a};
    k.white = q.r == 255 && q.g == 255 && q.b == 255;

    const bool opaque = q.a == 255;
    switch (q.blend) {
    case BlendMode::Normal: return opaque ? drawRows<BlendMode::Normal, true>(k) : drawRows<BlendMode::Normal, false>(k);
    case BlendMode::Add: return opaque ? drawRows<BlendMode::Add, true>(k) : drawRows<BlendMode::Add, false>(k);
    case BlendMode::Screen: return opaque ? drawRows<BlendMode::Screen, true>(k) : drawRows<BlendMode::Screen, false>(k);
    }
}

} // namespace eng::soft
