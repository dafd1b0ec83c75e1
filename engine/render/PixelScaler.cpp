#include "engine/render/PixelScaler.h"

#include "engine/render/PixelMix.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {
using pixels::Mix;
using pixels::Row;
PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Where output pixel i (of n across) samples a source of size pixels:
// the two source pixels and the weight of the second, 0..256.
struct Tap {
    int first = 0, second = 0;
    uint32_t weight = 0;
};
Tap TapAt(int i, int n, int size) {
    // The output pixel's centre in source pixels, in 1/256ths: (i + 0.5) * size / n - 0.5.
    const long long pos = ((2LL * i + 1) * size * 256) / (2LL * n) - 128;
    if (pos <= 0) return {0, 0, 0};
    const int first = static_cast<int>(pos >> 8);
    if (first >= size - 1) return {size - 1, size - 1, 0};
    return {first, first + 1, static_cast<uint32_t>(pos & 255)};
}

}  // namespace

PixelScaler::PixelScaler(const PixelRows& src, const PixelRows& dst, const PixelRect& place)
    : src_(src), dst_(dst), place_(place) {}

PixelRect PixelScaler::Covering(const PixelRect& srcRect) const {
    if (srcRect.Empty() || place_.Empty() || src_.width <= 0 || src_.height <= 0) return {};
    // Output pixel i samples around source (i + 0.5) * size / n - 0.5; one more on each side for the taps.
    auto span = [](int from, int to, int size, int n, int origin, int* lo, int* hi) {
        const double k = static_cast<double>(n) / size;
        *lo = origin + static_cast<int>(std::floor((from - 0.5) * k - 0.5)) - 1;
        *hi = origin + static_cast<int>(std::ceil((to + 0.5) * k - 0.5)) + 1;
    };
    int x0, x1, y0, y1;
    span(srcRect.x, srcRect.x + srcRect.w, src_.width, place_.w, place_.x, &x0, &x1);
    span(srcRect.y, srcRect.y + srcRect.h, src_.height, place_.h, place_.y, &y0, &y1);
    return Intersect(Intersect({x0, y0, x1 - x0, y1 - y0}, place_), {0, 0, dst_.width, dst_.height});
}

// The average of two pixels, each byte rounded down: Mix at half weight, four bytes at once.
inline uint32_t Half(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7fu); }

void PixelScaler::Scale(const PixelRect& wanted) const {
    const PixelRect part = Intersect(Intersect(wanted, place_), {0, 0, dst_.width, dst_.height});
    if (part.Empty() || src_.width <= 0 || src_.height <= 0) return;
    if (place_.w == src_.width && place_.h == src_.height) {
        // The same size: every output pixel is its source pixel.
        for (int y = part.y; y < part.y + part.h; ++y)
            std::copy_n(Row(src_, y - place_.y) + (part.x - place_.x), part.w,
                        const_cast<uint32_t*>(Row(dst_, y)) + part.x);
        return;
    }
    if (place_.w * 2 == src_.width && place_.h * 2 == src_.height) {
        // Exactly half the size (a window of half the canvas): every output pixel
        // samples the middle of a 2 x 2 block, so the taps are the block itself.
        for (int y = part.y; y < part.y + part.h; ++y) {
            const int row = 2 * (y - place_.y);
            const uint32_t* top = Row(src_, row);
            const uint32_t* bottom = Row(src_, row + 1);
            uint32_t* out = const_cast<uint32_t*>(Row(dst_, y)) + part.x;
            for (int x = 0, column = 2 * (part.x - place_.x); x < part.w; ++x, column += 2)
                out[x] = Half(Half(top[column], top[column + 1]), Half(bottom[column], bottom[column + 1]));
        }
        return;
    }
    std::vector<Tap> columns(static_cast<size_t>(part.w));
    for (int x = 0; x < part.w; ++x) columns[x] = TapAt(part.x + x - place_.x, place_.w, src_.width);
    for (int y = part.y; y < part.y + part.h; ++y) {
        const Tap row = TapAt(y - place_.y, place_.h, src_.height);
        const uint32_t* top = Row(src_, row.first);
        const uint32_t* bottom = Row(src_, row.second);
        uint32_t* out = const_cast<uint32_t*>(Row(dst_, y)) + part.x;
        for (int x = 0; x < part.w; ++x) {
            const Tap& c = columns[x];
            const uint32_t upper = Mix(top[c.first], top[c.second], c.weight);
            const uint32_t lower = Mix(bottom[c.first], bottom[c.second], c.weight);
            out[x] = Mix(upper, lower, row.weight);
        }
    }
}
}  // namespace engine
