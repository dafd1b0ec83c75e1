/*
 * Draws pictures into rows of 32-bit pixels by walking the output pixels and looking up where each
 * one falls in the source. BlendScaled works out the horizontal sampling once for the visible
 * columns, then filters and blends row by row, taking an SSE2 path when there is no tint.
 * BlendTurned bounds the turned box, steps backwards through the rotation for each output pixel
 * and filters the four source pixels around that place. Both skip results with no alpha, and mix
 * the others with the pixel already there through the same rounded division by 255.
 */
#include "engine/render/CanvasBlit.h"

#include "engine/render/PixelMix.h"

#include <algorithm>
#include <cmath>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

namespace engine {
namespace {
using pixels::Mix;
using pixels::Row;

// The cast cuts towards zero, so negative fractions need one less: -0.25 is cast to 0 and becomes
// -1, while 2.7 stays 2.
inline int Floor(float f) {
    const int i = static_cast<int>(f);
    return i - (f < static_cast<float>(i) ? 1 : 0);
}

// x / 255 rounded to the nearest, for x up to 255 * 255 (as the 16-bit lanes compute it).
inline uint32_t Div255(uint32_t x) {
    // The largest input still fits 16 bits on the way: 65025 + 128 = 65153, plus 65153 >> 8 = 254
    // gives 65407, and its high byte is 255.
    x += 128;
    return (x + (x >> 8)) >> 8;
}
inline uint32_t Times(uint32_t v, uint32_t k) { return Div255(v * k); }

// p (tinted, alpha a) over d.
inline uint32_t Over(uint32_t p, uint32_t a, uint32_t d, const Tint& t, bool tinted) {
    uint32_t r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
    if (tinted) r = Times(r, t.r), g = Times(g, t.g), b = Times(b, t.b);
    // The weights a and rest add up to 255, so no sum passes 255 * 255, the limit of Div255. An
    // opaque pixel beneath stays opaque: with a = 128, alpha is (255 * 128 + 255 * 127) / 255 =
    // 255. The alpha inside p is ignored; a already includes the tint's.
    const uint32_t rest = 255 - a;
    const uint32_t nr = Div255(r * a + ((d >> 16) & 0xff) * rest);
    const uint32_t ng = Div255(g * a + ((d >> 8) & 0xff) * rest);
    const uint32_t nb = Div255(b * a + (d & 0xff) * rest);
    const uint32_t na = Div255(255 * a + (d >> 24) * rest);
    return (na << 24) | (nr << 16) | (ng << 8) | nb;
}

// Where output pixel i (of n across, from 0) samples a picture of size pixels:
// the two source pixels and the weight of the second, 0..256.
struct Tap {
    int first = 0, second = 0;
    uint32_t weight = 0;
};
Tap TapAt(int i, int n, int size, bool flip) {
    // Pixel centres are matched, hence the two halves. For 2 source pixels over 4 output pixels, i
    // = 1 gives 1.5 * 2 / 4 - 0.5 = 0.25: pixels 0 and 1, with weight 64 for the second. For i = 0
    // the position is -0.25, so first is -1 and both taps clamp to pixel 0.
    float pos = (i + 0.5f) * size / n - 0.5f;
    // Mirrors the position, not the indices, so the weight turns with it: 0.25 in a picture 2 wide
    // becomes 0.75.
    if (flip) pos = size - 1 - pos;
    const int first = static_cast<int>(std::floor(pos));
    const uint32_t weight = static_cast<uint32_t>((pos - first) * 256);
    return {std::clamp(first, 0, size - 1), std::clamp(first + 1, 0, size - 1), weight};
}
#if defined(__SSE2__)
// One row of BlendScaled, untinted, a pixel at a time in 16-bit lanes: the
// same filter and blend, rounded the same way.
void BlendRowSse2(const uint32_t* top, const uint32_t* bottom, uint32_t wy, const Tap* columns, uint32_t* out, int n) {
    const __m128i zero = _mm_setzero_si128();
    // The two weights add up to 256, so a weighted pair is at most 255 * 256 = 65280 and fits an
    // unsigned 16-bit lane. The shifts that follow must therefore be logical ones.
    const __m128i wyv = _mm_set1_epi16(static_cast<short>(wy)), vy = _mm_set1_epi16(static_cast<short>(256 - wy));
    const __m128i round = _mm_set1_epi16(128), alphaLane = _mm_set_epi16(0, 0, 0, 0, 255, 0, 0, 0);
    const __m128i keepColour = _mm_set_epi16(0, 0, 0, 0, 0, -1, -1, -1);
    for (int i = 0; i < n; ++i) {
        const Tap& c = columns[i];
        const uint32_t p00 = top[c.first], p01 = top[c.second], p10 = bottom[c.first], p11 = bottom[c.second];
        if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;  // nothing of the picture here
        // Upper and lower pairs, each as [left, right] in 16-bit lanes; mixed down, then across.
        const __m128i upper =
            _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(p01), static_cast<int>(p00)), zero);
        const __m128i lower =
            _mm_unpacklo_epi8(_mm_set_epi32(0, 0, static_cast<int>(p11), static_cast<int>(p10)), zero);
        const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, vy), _mm_mullo_epi16(lower, wyv)), 8);
        const __m128i wx = _mm_set1_epi16(static_cast<short>(c.weight)),
                      vx = _mm_set1_epi16(static_cast<short>(256 - c.weight));
        // Shifting v down by 8 bytes brings the right pixel's lanes under the left one's, so one
        // multiply and add mixes the pair across.
        const __m128i px =
            _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(v, vx), _mm_mullo_epi16(_mm_srli_si128(v, 8), wx)), 8);
        const uint32_t a = static_cast<uint32_t>(_mm_extract_epi16(px, 3));
        if (a == 0) continue;
        // An opaque result replaces the output pixel without reading it.
        if (a == 255) {
            out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(px, zero)));
            continue;
        }
        // Colour times a plus what lies beneath times 255 - a, over 255 and rounded;
        // alpha: a plus beneath's alpha times 255 - a (the colour's alpha lane counts 255).
        const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(out[i])), zero);
        const __m128i src = _mm_or_si128(_mm_and_si128(px, keepColour), alphaLane);
        const __m128i sum =
            _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(src, _mm_set1_epi16(static_cast<short>(a))),
                                        _mm_mullo_epi16(d, _mm_set1_epi16(static_cast<short>(255 - a)))),
                          round);
        // Div255 in lanes; the 128 was already added to sum.
        const __m128i q = _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
        out[i] = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(q, zero)));
    }
}
#endif
}  // namespace

void BlendScaled(const PixelRows& src, PixelRows dst, const PixelRect& clip, const PixelRect& to, bool flipX,
                 bool flipY, Tint tint, const int* first, const int* end) {
    if (!src.pixels || src.width <= 0 || src.height <= 0 || to.Empty() || tint.a == 0) return;
    // Intersecting with to as well keeps x - to.x and y - to.y within the range TapAt expects, and
    // clamping to dst keeps writes inside its rows.
    const int x0 = std::max({clip.x, 0, to.x}), y0 = std::max({clip.y, 0, to.y});
    const int x1 = std::min({clip.x + clip.w, dst.width, to.x + to.w});
    const int y1 = std::min({clip.y + clip.h, dst.height, to.y + to.h});
    if (x0 >= x1 || y0 >= y1) return;
    // The horizontal taps do not depend on y, so they are computed once and shared by the rows.
    std::vector<Tap> columns(static_cast<size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) columns[x - x0] = TapAt(x - to.x, to.w, src.width, flipX);
    const bool tinted = tint.r != 255 || tint.g != 255 || tint.b != 255;
    for (int y = y0; y < y1; ++y) {
        const Tap row = TapAt(y - to.y, to.h, src.height, flipY);
        const uint32_t* top = Row(src, row.first);
        const uint32_t* bottom = Row(src, row.second);
        auto* out = const_cast<uint32_t*>(Row(dst, y));
        // The output columns whose taps reach a visible pixel of either row.
        int from = x0, to1 = x1;
        if (first && end) {
            // Filtering reads two source rows, so the bounds are the union of both: columns 3 to
            // 10 and 5 to 14 give 3 to 14, the end not included.
            const int s0 = std::min(first[row.first], first[row.second]);
            const int s1 = std::max(end[row.first], end[row.second]);
            if (s0 >= s1) continue;
            auto outside = [&](int x) {
                const Tap& c = columns[x - x0];
                return std::max(c.first, c.second) < s0 || std::min(c.first, c.second) >= s1;
            };
            while (from < to1 && outside(from)) ++from;
            while (to1 > from && outside(to1 - 1)) --to1;
            if (from >= to1) continue;
        }
#if defined(__SSE2__)
        if (!tinted && tint.a == 255) {
            // Taps are stored from x0 on but out is indexed by canvas column, so the two pointers
            // get different offsets.
            BlendRowSse2(top, bottom, row.weight, columns.data() + (from - x0), out + from, to1 - from);
            continue;
        }
#endif
        for (int x = from; x < to1; ++x) {
            const Tap& c = columns[x - x0];
            const uint32_t p00 = top[c.first], p01 = top[c.second], p10 = bottom[c.first], p11 = bottom[c.second];
            if (((p00 | p01 | p10 | p11) >> 24) == 0) continue;  // nothing of the picture here
            const uint32_t p = Mix(Mix(p00, p01, c.weight), Mix(p10, p11, c.weight), row.weight);
            uint32_t a = p >> 24;
            // The tint's alpha is applied after filtering, so it fades the edges and the inside of
            // the picture alike.
            if (tint.a != 255) a = Times(a, tint.a);
            if (a == 0) continue;
            if (a == 255 && !tinted) {
                out[x] = p;
                continue;
            }
            out[x] = Over(p, a, out[x], tint, tinted);
        }
    }
}

void BlendTurned(const PixelRows& src, PixelRows dst, const PixelRect& clip, const TurnedQuad& q) {
    if (!src.pixels || src.width <= 0 || src.height <= 0 || q.w <= 0 || q.h <= 0 || q.a == 0) return;
    const double rad = q.degrees * 3.14159265358979323846 / 180.0;
    const float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    // Where the box's corners land (on screen, y down, counter-clockwise).
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    // Bit 0 of k picks the left or right side and bit 1 the top or bottom, which visits the four
    // corners.
    for (int k = 0; k < 4; ++k) {
        const float dx = q.x + (k % 2 ? q.w : 0) - q.pivotX, dy = q.y + (k / 2 ? q.h : 0) - q.pivotY;
        const float x = q.pivotX + dx * cs + dy * sn, y = q.pivotY - dx * sn + dy * cs;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    // Rounding outwards keeps pixels that the box only partly touches; the test inside the loop
    // decides on each centre.
    const int ax0 = std::max({clip.x, 0, static_cast<int>(std::floor(x0))});
    const int ay0 = std::max({clip.y, 0, static_cast<int>(std::floor(y0))});
    const int ax1 = std::min({clip.x + clip.w, dst.width, static_cast<int>(std::ceil(x1))});
    const int ay1 = std::min({clip.y + clip.h, dst.height, static_cast<int>(std::ceil(y1))});
    if (ax0 >= ax1 || ay0 >= ay1) return;
    // Source pixels per output pixel along the box.
    const float kx = src.width / q.w, ky = src.height / q.h;
    // Clamps the coordinates, so places just outside the picture read its nearest edge pixel.
    auto texel = [&](int x, int y) {
        return Row(src, std::clamp(y, 0, src.height - 1))[std::clamp(x, 0, src.width - 1)];
    };
    const Tint tint{q.r, q.g, q.b, q.a};
    const bool tinted = q.r != 255 || q.g != 255 || q.b != 255;
    for (int y = ay0; y < ay1; ++y) {
        auto* out = const_cast<uint32_t*>(Row(dst, y));
        // The pixel centres of the row turned back into the upright box: one step per pixel.
        const float dx = ax0 + 0.5f - q.pivotX, dy = y + 0.5f - q.pivotY;
        // This is the inverse of the corner rotation above, with the signs of sn swapped, and the
        // result is relative to the box's top left corner. Moving one output pixel to the right
        // therefore adds cs to u and sn to v.
        float u = q.pivotX + dx * cs - dy * sn - q.x, v = q.pivotY + dx * sn + dy * cs - q.y;
        // u and v advance in the loop header so that the skipped pixels below still move them on.
        for (int x = ax0; x < ax1; ++x, u += cs, v += sn) {
            // The far sides are left out, so a centre lying exactly on the right or bottom edge is
            // not drawn.
            if (u < 0 || v < 0 || u >= q.w || v >= q.h) continue;
            const float fu = q.flipX ? q.w - u : u, fv = q.flipY ? q.h - v : v;
            const float sx = fu * kx - 0.5f, sy = fv * ky - 0.5f;
            const int ix = Floor(sx), iy = Floor(sy);
            const uint32_t wx = static_cast<uint32_t>((sx - ix) * 256), wy = static_cast<uint32_t>((sy - iy) * 256);
            uint32_t p;
            // Four neighbours inside the picture are read directly. At the border ix can be -1 or
            // src.width - 1, where one of the pair would lie outside, so those go through the
            // clamping texel.
            if (ix >= 0 && iy >= 0 && ix + 1 < src.width && iy + 1 < src.height) {
                const uint32_t* top = Row(src, iy) + ix;
                const uint32_t* bottom = Row(src, iy + 1) + ix;
                p = Mix(Mix(top[0], top[1], wx), Mix(bottom[0], bottom[1], wx), wy);
            } else {  // at the picture's edge: its outermost pixels repeat, as when drawn upright
                p = Mix(Mix(texel(ix, iy), texel(ix + 1, iy), wx), Mix(texel(ix, iy + 1), texel(ix + 1, iy + 1), wx),
                        wy);
            }
            uint32_t a = p >> 24;
            if (q.a != 255) a = Times(a, q.a);
            if (a == 0) continue;
            out[x] = Over(p, a, out[x], tint, tinted);
        }
    }
}
}  // namespace engine
