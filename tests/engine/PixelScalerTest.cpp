// Scaling the canvas into a window: a changed rectangle at a time must give
// exactly the pixels of scaling the whole picture, so partial updates never
// leave seams; halving averages; the covering rectangle holds every output
// pixel a changed source pixel reaches.
#include "engine/render/PixelScaler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using engine::PixelRect;
using engine::PixelRows;
using engine::PixelScaler;

struct Picture {
    Picture(int w, int h, uint32_t fill = 0) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    PixelRows Rows() { return {pixels.data(), width, height, width * 4}; }
    uint32_t& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    int width, height;
    std::vector<uint32_t> pixels;
};

// A picture where every pixel differs from its neighbours in every byte.
Picture Noise(int w, int h) {
    Picture p(w, h);
    uint32_t v = 12345;
    for (auto& px : p.pixels) {
        v = v * 1103515245u + 12345u;
        px = v;
    }
    return p;
}

TEST(PixelScalerTest, HalvingAveragesEachTwoByTwoBlock) {
    Picture src(4, 2);
    src.At(0, 0) = 0xff000000u, src.At(1, 0) = 0xff0000ffu, src.At(0, 1) = 0xff00ff00u, src.At(1, 1) = 0xffff0000u;
    src.At(2, 0) = src.At(3, 0) = src.At(2, 1) = src.At(3, 1) = 0xff808080u;
    Picture dst(2, 1);
    PixelScaler(src.Rows(), dst.Rows(), {0, 0, 2, 1}).Scale({0, 0, 2, 1});
    EXPECT_EQ(dst.At(0, 0), 0xff3f3f3fu);  // each colour once in four, a hair under a quarter
    EXPECT_EQ(dst.At(1, 0), 0xff808080u);
}

// Halving mixes each pair of columns, then the two rows, at equal weight, each
// byte rounded down at every step, as the bilinear filter does at any other size.
TEST(PixelScalerTest, HalvingRoundsEveryByteAsTheFilterDoes) {
    Picture src = Noise(64, 48);
    Picture dst(32, 24);
    PixelScaler(src.Rows(), dst.Rows(), {0, 0, 32, 24}).Scale({0, 0, 32, 24});
    int wrong = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x)
            for (int shift = 0; shift < 32; shift += 8) {
                auto byte = [&](int sx, int sy) { return (src.At(sx, sy) >> shift) & 0xffu; };
                const uint32_t upper = (byte(2 * x, 2 * y) + byte(2 * x + 1, 2 * y)) / 2;
                const uint32_t lower = (byte(2 * x, 2 * y + 1) + byte(2 * x + 1, 2 * y + 1)) / 2;
                wrong += ((dst.At(x, y) >> shift) & 0xffu) != (upper + lower) / 2;
            }
    EXPECT_EQ(wrong, 0);
}

TEST(PixelScalerTest, APartScaledAloneMatchesTheWholePicture) {
    struct Case {
        const char* name;
        int srcW, srcH;
        PixelRect place;  // in a 120 x 130 window
    };
    const Case cases[] = {
        {"halved", 108, 192, {6, 0, 54, 96}},
        {"shrunk unevenly, letterboxed", 108, 192, {10, 3, 71, 125}},
        {"enlarged", 30, 40, {0, 0, 117, 130}},
        {"the same size (a window frame drawn at the window's resolution)", 54, 96, {6, 0, 54, 96}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Picture src = Noise(c.srcW, c.srcH);
        Picture whole(120, 130, 0x11223344u), parts(120, 130, 0x11223344u);
        PixelScaler(src.Rows(), whole.Rows(), c.place).Scale({0, 0, 120, 130});
        const PixelScaler scaler(src.Rows(), parts.Rows(), c.place);
        // Nothing outside the place is touched (the bars are the window's own).
        int outside = 0;
        for (int y = 0; y < 130; ++y)
            for (int x = 0; x < 120; ++x) {
                const bool in =
                    x >= c.place.x && x < c.place.x + c.place.w && y >= c.place.y && y < c.place.y + c.place.h;
                if (!in) outside += whole.At(x, y) != 0x11223344u;
            }
        EXPECT_EQ(outside, 0);
        for (int y = 0; y < 130; y += 17)
            for (int x = 0; x < 120; x += 23) scaler.Scale({x, y, 23, 17});
        EXPECT_EQ(parts.pixels, whole.pixels);
        if (c.srcW == c.place.w && c.srcH == c.place.h) {
            int changed = 0;
            for (int y = 0; y < c.srcH; ++y)
                for (int x = 0; x < c.srcW; ++x) changed += whole.At(c.place.x + x, c.place.y + y) != src.At(x, y);
            EXPECT_EQ(changed, 0) << "shown pixel for pixel";
        }
    }
}

TEST(PixelScalerTest, TheCoveringRectangleHoldsEveryOutputPixelAChangeReaches) {
    const PixelRect place{7, 5, 61, 97};
    Picture before = Noise(108, 192);
    const PixelRect changed{40, 100, 9, 5};
    Picture after = before;
    for (int y = changed.y; y < changed.y + changed.h; ++y)
        for (int x = changed.x; x < changed.x + changed.w; ++x) after.At(x, y) ^= 0x00ffffffu;
    Picture a(80, 110), b(80, 110);
    PixelScaler(before.Rows(), a.Rows(), place).Scale({0, 0, 80, 110});
    PixelScaler(after.Rows(), b.Rows(), place).Scale({0, 0, 80, 110});
    const PixelRect cover = PixelScaler(after.Rows(), b.Rows(), place).Covering(changed);
    int differing = 0;
    for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 80; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            ++differing;
            EXPECT_TRUE(x >= cover.x && x < cover.x + cover.w && y >= cover.y && y < cover.y + cover.h)
                << x << "," << y;
        }
    EXPECT_GT(differing, 0);
    // Small: a few pixels around the change, not the whole window.
    EXPECT_LE(cover.w * cover.h, 10 * 8);
}
}  // namespace
