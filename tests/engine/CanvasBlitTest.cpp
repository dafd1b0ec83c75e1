// A turned picture drawn in one pass into a window's canvas: where its pixels
// land for each turn and flip, how tint and alpha blend over what lies
// beneath, and that nothing outside the clip changes.
#include "engine/render/CanvasBlit.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {
using engine::BlendScaled;
using engine::BlendTurned;
using engine::PixelRect;
using engine::PixelRows;
using engine::TurnedQuad;

constexpr uint32_t kRed = 0xffff0000u, kBlue = 0xff0000ffu, kGrey = 0xff808080u;

struct Canvas {
    Canvas() : pixels(40 * 40, kGrey) {}
    PixelRows Rows() { return {pixels.data(), 40, 40, 40 * 4}; }
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y * 40 + x)]; }
    std::vector<uint32_t> pixels;
};

TEST(CanvasBlitTest, TurnsAndFlipsAboutThePivot) {
    // 2 x 1: red on the left, blue on the right; drawn into a 20 x 10 box whose
    // centre is the pivot at (20, 20).
    std::vector<uint32_t> picture{kRed, kBlue};
    const PixelRows src{picture.data(), 2, 1, 8};
    struct Case {
        const char* name;
        float degrees;
        bool flipX;
        int redX, redY, blueX, blueY;  // a pixel well inside each half
    };
    const Case cases[] = {
        {"upright", 0, false, 14, 20, 26, 20},
        {"a quarter turn counter-clockwise: the right end points up", 90, false, 20, 26, 20, 14},
        {"a quarter turn clockwise", -90, false, 20, 14, 20, 26},
        {"half a turn", 180, false, 26, 20, 14, 20},
        {"flipped, then turned a quarter", 90, true, 20, 14, 20, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas;
        TurnedQuad q;
        q.x = 10, q.y = 15, q.w = 20, q.h = 10;
        q.pivotX = 20, q.pivotY = 20;
        q.degrees = c.degrees;
        q.flipX = c.flipX;
        BlendTurned(src, canvas.Rows(), {0, 0, 40, 40}, q);
        EXPECT_EQ(canvas.At(c.redX, c.redY), kRed);
        EXPECT_EQ(canvas.At(c.blueX, c.blueY), kBlue);
        EXPECT_EQ(canvas.At(2, 2), kGrey) << "far outside the box";
        EXPECT_EQ(canvas.At(20, 33), kGrey) << "outside the turned box";
    }
}

TEST(CanvasBlitTest, TintAndAlphaBlendOverWhatLiesBeneathAndTheClipHolds) {
    std::vector<uint32_t> picture(4, 0xffffffffu);  // white, 2 x 2
    picture[3] = 0x80ffffffu;                       // one pixel half transparent
    const PixelRows src{picture.data(), 2, 2, 8};
    Canvas canvas;
    TurnedQuad q;
    q.x = 0, q.y = 0, q.w = 40, q.h = 40;
    q.pivotX = 20, q.pivotY = 20;
    q.degrees = 0.001f;
    q.r = 255, q.g = 0, q.b = 0, q.a = 128;  // red at half strength
    BlendTurned(src, canvas.Rows(), {10, 0, 30, 40}, q);
    // Red at alpha 128 over grey (128): red 255 * 128 + 128 * 127, green and blue 128 * 127, all / 255.
    EXPECT_EQ(canvas.At(15, 5), 0xffc04040u);
    // The half-transparent corner: alpha 64 over grey.
    const uint32_t corner = canvas.At(39, 39);
    EXPECT_EQ((corner >> 16) & 0xff, (255u * 64 + 128 * 191 + 127) / 255);
    EXPECT_EQ(corner & 0xff, (128u * 191 + 127) / 255);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(canvas.At(x, y), kGrey) << x << "," << y << " lies outside the clip";
}
}  // namespace

namespace {
// A picture with clear margins (a figure's layer), scaled, flipped or not:
// passing over each row's clear ends gives the very pixels of reading them all.
TEST(CanvasBlitTest, RowsClearAtTheirEndsAreSkippedWithoutChangingAPixel) {
    const int w = 23, h = 17;
    std::vector<uint32_t> picture(static_cast<size_t>(w * h), 0);
    std::vector<int> first(h, 0), end(h, 0);
    uint32_t v = 99;
    for (int y = 3; y < 14; ++y) {
        first[y] = 2 + y % 5, end[y] = 15 + y % 7;
        for (int x = first[y]; x < end[y]; ++x) {
            v = v * 1103515245u + 12345u;
            picture[static_cast<size_t>(y * w + x)] = v | 0x01000000u;  // some alpha everywhere inside
        }
    }
    const PixelRows src{picture.data(), w, h, w * 4};
    for (bool flip : {false, true})
        for (engine::Tint tint : {engine::Tint{}, engine::Tint{200, 255, 255, 180}}) {
            SCOPED_TRACE(flip ? "flipped" : "upright");
            Canvas all, skipping;
            BlendScaled(src, all.Rows(), {0, 0, 40, 40}, {3, 1, 31, 37}, flip, false, tint);
            BlendScaled(src, skipping.Rows(), {0, 0, 40, 40}, {3, 1, 31, 37}, flip, false, tint, first.data(),
                        end.data());
            EXPECT_EQ(all.pixels, skipping.pixels);
            EXPECT_NE(all.pixels, Canvas().pixels) << "something was drawn";
        }
}
}  // namespace
