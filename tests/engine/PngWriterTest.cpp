/*
 * Checks PNG writing by a round trip and by its failures. The first test fills a 301 x 257 picture
 * with pseudo-random ARGB words, hands it to the writer row by row, then loads the file as a
 * texture and compares each pixel. The second leaves rows out, and then names a folder that does
 * not exist, and looks for the reason in the error text. A writer is used in the order Open,
 * WriteRow for each row from the top, Close.
 */
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace {
uint32_t Argb(const Color& c) {
    // Rounds rather than truncates, because a byte that went through a float may come back just
    // under its value: 127.9999 must give 128, not 127.
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(v * 255)); };
    return byte(c.a) << 24 | byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// Rows written one at a time read back as the very pixels, alpha included,
// over more rows than one compressed chunk holds.
TEST(PngWriterTest, RowsReadBackAsTheSamePixels) {
    TestPlatform platform;
    TempDir dir;
    const int w = 301, h = 257;
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    uint32_t seed = 12345;
    for (uint32_t& p : pixels) {
        // Unsigned arithmetic wraps, so the sequence is the same on each run, and the noise gives
        // the compressor little to shorten.
        seed = seed * 1103515245u + 12345u;
        p = seed;
    }
    pixels[0] = 0x00000000u;  // transparent
    pixels[1] = 0x80ff0000u;  // half-transparent red
    pixels[2] = 0xff0000ffu;  // opaque blue
    engine::PngWriter png;
    ASSERT_TRUE(png.Open(dir.File("rows.png"), w, h));
    for (int y = 0; y < h; ++y) ASSERT_TRUE(png.WriteRow(pixels.data() + static_cast<size_t>(y) * w));
    ASSERT_TRUE(png.Close()) << png.Error();

    auto read = engine::Texture::Load(dir.File("rows.png"), "rows");
    ASSERT_TRUE(read);
    ASSERT_EQ(read->Width(), w);
    ASSERT_EQ(read->Height(), h);
    // Counted and checked once, so a broken picture gives one failure instead of up to 77,357.
    int differing = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (Argb(read->Pixel(x, y)) != pixels[static_cast<size_t>(y) * w + x]) ++differing;
    EXPECT_EQ(differing, 0);
}

TEST(PngWriterTest, APictureMissingRowsOrItsFileFailsWithTheReason) {
    TempDir dir;
    engine::PngWriter short_;
    ASSERT_TRUE(short_.Open(dir.File("short.png"), 4, 3));
    const uint32_t row[4] = {};
    ASSERT_TRUE(short_.WriteRow(row));
    // One row of three was written, so closing has to fail rather than leave a short picture
    // reported as good.
    EXPECT_FALSE(short_.Close());
    EXPECT_NE(short_.Error().find("1 of its rows"), std::string::npos) << short_.Error();

    engine::PngWriter nowhere;
    EXPECT_FALSE(nowhere.Open(dir.File("no/such/folder/x.png"), 4, 3));
    EXPECT_NE(nowhere.Error().find("cannot create"), std::string::npos) << nowhere.Error();
    EXPECT_FALSE(nowhere.WriteRow(row));
}
}  // namespace
