/*
 * Checks the engine's own PNG decoder against SDL_image, which serves as the reference for every
 * expected pixel. PNG files are built in memory from a short description: pixel bytes are filtered
 * row by row, compressed with zlib and wrapped in chunks. The first test decodes the plain RGB and
 * RGBA kinds directly and compares the surfaces. The second feeds in kinds and damage the decoder
 * must turn down with null, then loads the same bytes through the texture class, which must agree
 * with SDL_image on success, size and pixels.
 */
#include "engine/render/PngDecoder.h"
#include "engine/render/Texture.h"
#include "tests/support/TestPlatform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {
using Bytes = std::vector<unsigned char>;

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// What a PNG file is made of, so a test can write any kind of it.
struct PngSpec {
    int width = 7, height = 5;
    int colourType = 6;  // 2 RGB, 6 RGBA, 3 palette
    int bitDepth = 8;
    int interlace = 0;
    // A number outside 0 to 4 is written to the file as it stands, which is how a test makes a row
    // with an unknown filter.
    std::vector<int> filters = {0};  // row y uses filters[y % size]
    int idatChunks = 1;
    bool transparentColour = false;  // a tRNS chunk
};

// PNG stores its integers with the highest byte first, whatever the machine's own order.
void Put32(Bytes& b, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(static_cast<unsigned char>(v >> s));
}

// The length counts the body alone, while the checksum covers type and body. So start is taken
// after the length is written, and the checksum is computed before its own four bytes are
// appended.
void Chunk(Bytes& png, const char* type, const Bytes& body) {
    Put32(png, static_cast<uint32_t>(body.size()));
    const size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, static_cast<uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// Picks the neighbour (left, above, above left) nearest to a + b - c. Ties go to a, then b, and a
// decoder must break them the same way. With 10, 20 and 15 the estimate is 15, so c wins.
int PaethOf(int a, int b, int c) {
    const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
}

// Pixels that vary in every channel and row, with transparent and opaque ones among them.
Bytes Pixels(size_t bytes) {
    Bytes b(bytes);
    // The fixed seed gives the same bytes on every run, so a failure can be repeated.
    uint32_t seed = 2024;
    for (unsigned char& v : b) {
        seed = seed * 1103515245u + 12345u;
        v = static_cast<unsigned char>(seed >> 16);
    }
    // In 8-bit RGBA these are the alpha bytes of the first two pixels: one fully transparent, one
    // opaque.
    if (bytes > 8) b[3] = 0, b[7] = 255;
    return b;
}

Bytes MakePng(const PngSpec& spec) {
    const int channels = spec.colourType == 6 ? 4 : spec.colourType == 2 ? 3 : 1;
    // Filters look back by whole pixels, counted in bytes: 3 for 8-bit RGB, 8 for 16-bit RGBA.
    const size_t bpp = static_cast<size_t>(channels) * spec.bitDepth / 8;
    const size_t rowBytes = bpp * spec.width;
    const Bytes pixels = Pixels(rowBytes * spec.height);
    Bytes raw;
    for (int y = 0; y < spec.height; ++y) {
        const int filter = spec.filters[y % spec.filters.size()];
        raw.push_back(static_cast<unsigned char>(filter));
        const unsigned char* row = pixels.data() + y * rowBytes;
        // The first row has nothing above it, and the first pixel nothing to its left; the filters
        // count such neighbours as 0.
        const unsigned char* up = y > 0 ? row - rowBytes : nullptr;
        for (size_t i = 0; i < rowBytes; ++i) {
            const int a = i >= bpp ? row[i - bpp] : 0, b = up ? up[i] : 0, c = up && i >= bpp ? up[i - bpp] : 0;
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? PaethOf(a, b, c)
                                                : 0;
            // The cast keeps the difference modulo 256: 10 - 250 = -240 is stored as 16, and a
            // reader adding 250 gets 266, which wraps back to 10.
            raw.push_back(static_cast<unsigned char>(row[i] - predicted));
        }
    }
    // compressBound gives the worst case; compress2 then sets size to the bytes really used, and
    // the buffer is trimmed to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes z(size);
    compress2(z.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    z.resize(size);

    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, static_cast<uint32_t>(spec.width));
    Put32(ihdr, static_cast<uint32_t>(spec.height));
    ihdr.insert(ihdr.end(), {static_cast<unsigned char>(spec.bitDepth), static_cast<unsigned char>(spec.colourType), 0,
                             0, static_cast<unsigned char>(spec.interlace)});
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "tEXt", Bytes{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});  // ignored by every reader
    if (spec.colourType == 3) Chunk(png, "PLTE", Pixels(256 * 3));
    if (spec.transparentColour) Chunk(png, "tRNS", Bytes{0, 1, 0, 2, 0, 3});
    // Rounding up keeps the count within idatChunks: 103 bytes in five chunks gives parts of 21,
    // so four of 21 and a last one of 19.
    const size_t part = z.size() / spec.idatChunks + 1;
    for (size_t at = 0; at < z.size(); at += part)
        Chunk(png, "IDAT", Bytes(z.begin() + at, z.begin() + std::min(z.size(), at + part)));
    Chunk(png, "IEND", {});
    return png;
}

// The picture as SDL_image reads it, in the canvas's format.
Surface Reference(const Bytes& png) {
    // The final 1 makes SDL_image close the stream, also on failure. The stream only points into
    // png, which has to outlive this call.
    SDL_Surface* read = IMG_Load_RW(SDL_RWFromConstMem(png.data(), static_cast<int>(png.size())), 1);
    if (!read) return nullptr;
    Surface converted(SDL_ConvertSurfaceFormat(read, SDL_PIXELFORMAT_ARGB8888, 0));
    SDL_FreeSurface(read);
    return converted;
}

// How many pixels differ (every one when the sizes or formats do).
int Differing(SDL_Surface* a, SDL_Surface* b) {
    // The loop below reads four bytes a pixel at the same places in both surfaces, so it may only
    // run once size and format agree.
    if (a->w != b->w || a->h != b->h || a->format->format != b->format->format) return a->w * a->h;
    int n = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x)
            n += std::memcmp(static_cast<char*>(a->pixels) + y * a->pitch + x * 4,
                             static_cast<char*>(b->pixels) + y * b->pitch + x * 4, 4) != 0;
    return n;
}

// Every row filter, RGB and RGBA, odd sizes and a stream split over several
// chunks decode to exactly the pixels SDL_image gives.
TEST(PngDecoderTest, OurKindOfPngDecodesToTheSamePixelsAsSdlImage) {
    struct Case {
        const char* what;
        PngSpec spec;
    };
    const std::vector<Case> cases = {
        {"RGBA, unfiltered (as baked)", {33, 9, 6, 8, 0, {0}, 1, false}},
        {"RGB, unfiltered (as baked)", {33, 9, 2, 8, 0, {0}, 1, false}},
        {"RGBA, every filter in turn", {31, 11, 6, 8, 0, {0, 1, 2, 3, 4}, 1, false}},
        {"RGB, every filter in turn", {31, 11, 2, 8, 0, {4, 3, 2, 1, 0}, 1, false}},
        {"RGBA, one pixel", {1, 1, 6, 8, 0, {4}, 1, false}},
        {"RGB, one column, Paeth and average", {1, 6, 2, 8, 0, {3, 4}, 1, false}},
        {"RGBA in five chunks", {64, 40, 6, 8, 0, {1, 2}, 5, false}},
    };
    for (const Case& c : cases) {
        const Bytes png = MakePng(c.spec);
        Surface want = Reference(png);
        ASSERT_TRUE(want) << c.what << ": " << IMG_GetError();
        Surface got(engine::PngDecoder::Decode(png.data(), png.size()));
        ASSERT_TRUE(got) << c.what << ": not taken";
        EXPECT_EQ(got->format->format, static_cast<uint32_t>(SDL_PIXELFORMAT_ARGB8888)) << c.what;
        EXPECT_EQ(Differing(got.get(), want.get()), 0) << c.what;
    }
}

// Another kind of PNG, or a damaged one, is left to SDL_image: the picture
// still loads (or fails with SDL_image's reason) exactly as before.
TEST(PngDecoderTest, OtherKindsAndDamagedFilesAreLeftToSdlImage) {
    TestPlatform platform;
    TempDir dir;
    // Takes the file by value, so the good one stays intact for the other cases.
    auto damaged = [](Bytes png, size_t at, unsigned char value) {
        png[at] = value;
        return png;
    };
    const Bytes good = MakePng({});
    // IHDR is 25 bytes: 13 of body and 12 of length, type and checksum. The tEXt chunk has 10 of
    // body, so 22.
    const size_t firstIdatBody = 8 + 25 + 22 + 8;  // past the signature, IHDR, tEXt and the IDAT's length and type
    struct Case {
        const char* what;
        Bytes png;
    };
    // The empty IEND chunk is 12 bytes long, so the byte 13 from the end is the last of the IDAT
    // checksum, and flipping a bit always changes it. The damaged stream is hit just after the
    // two-byte zlib header, where 0xff announces a reserved block type that inflate rejects.
    const std::vector<Case> cases = {
        {"palette", MakePng({7, 5, 3, 8, 0, {0}, 1, false})},
        {"16 bits a channel", MakePng({7, 5, 6, 16, 0, {0}, 1, false})},
        {"RGB with a transparent colour", MakePng({7, 5, 2, 8, 0, {0}, 1, true})},
        {"interlaced", MakePng({7, 5, 6, 8, 1, {0}, 1, false})},
        {"an unknown row filter", MakePng({7, 5, 6, 8, 0, {0, 5}, 1, false})},
        {"a checksum off", damaged(good, good.size() - 13, good[good.size() - 13] ^ 1)},
        {"a damaged stream", damaged(good, firstIdatBody + 2, 0xff)},
        {"cut off", Bytes(good.begin(), good.begin() + good.size() / 2)},
        {"no IEND", Bytes(good.begin(), good.end() - 12)},
        {"not a PNG", Bytes(good.begin() + 1, good.end())},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::PngDecoder::Decode(c.png.data(), c.png.size()), nullptr) << c.what;
        const std::string path = dir.File("picture.png");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // it is decoded. Each case overwrites the last one's file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.png.data()), c.png.size());
        std::string error;
        const auto texture = engine::Texture::Decode(path, "picture", &error);
        Surface want = Reference(c.png);
        // Where SDL_image cannot read the file either, the texture has to fail too and report the
        // picture by name.
        if (!want) {
            EXPECT_FALSE(texture) << c.what;
            EXPECT_NE(error.find("Cannot read picture"), std::string::npos) << c.what << ": " << error;
            continue;
        }
        ASSERT_TRUE(texture) << c.what << ": " << error;
        EXPECT_EQ(texture->Width(), want->w) << c.what;
        EXPECT_EQ(texture->Height(), want->h) << c.what;
        int differing = 0;
        for (int y = 0; y < want->h; ++y)
            for (int x = 0; x < want->w; ++x) {
                // Read as one 32-bit number, ARGB8888 has alpha in the top byte on any machine, so
                // the shifts below need no byte-order check.
                const uint32_t v =
                    reinterpret_cast<const uint32_t*>(static_cast<char*>(want->pixels) + y * want->pitch)[x];
                const Color p = texture->Pixel(x, y);
                const Color w{((v >> 16) & 0xff) / 255.0f, ((v >> 8) & 0xff) / 255.0f, (v & 0xff) / 255.0f,
                              ((v >> 24) & 0xff) / 255.0f};
                // The floats are compared exactly: one step in a channel is 1/255, and even a
                // smaller difference counts as a wrong pixel.
                differing += p.r != w.r || p.g != w.g || p.b != w.b || p.a != w.a;
            }
        EXPECT_EQ(differing, 0) << c.what;
    }
}
}  // namespace
