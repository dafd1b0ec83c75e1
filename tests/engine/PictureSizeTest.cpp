// Pictures whose header claims an absurd size are refused before decoding.
#include "engine/render/Texture.h"
#include "tests/support/TestPlatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace {
// A PNG signature and IHDR chunk claiming width x height (no pixel data follows).
std::string PngHeader(uint32_t width, uint32_t height) {
    std::string b("\x89PNG\r\n\x1a\n", 8);
    b += std::string("\0\0\0\x0dIHDR", 8);
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b += static_cast<char>((v >> shift) & 0xff);
    b += std::string("\x08\x06\0\0\0", 5);
    b += std::string(4, '\0');  // CRC (wrong; the size is refused before anyone checks it)
    return b;
}

TEST(PictureSize, APictureClaimingAbsurdSizesIsRefusedBeforeDecoding) {
    TempDir dir;
    struct Case {
        uint32_t w, h;
    } cases[] = {{60000, 60000}, {8193, 1}, {1, 8193}, {8192, 8192}, {0xffffffffu, 0xffffffffu}};
    for (const auto& c : cases) {
        const std::string path = dir.File("big.png");
        std::ofstream(path, std::ios::binary) << PngHeader(c.w, c.h);
        std::string error;
        EXPECT_EQ(engine::Texture::Decode(path, "big", &error), nullptr);
        EXPECT_NE(error.find("refused: its header claims " + std::to_string(c.w) + " x " + std::to_string(c.h)),
                  std::string::npos)
            << error;
    }
}

// The pixel count a PNG's header claims (0 when it is no PNG).
uint64_t HeaderPixels(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24] = {};
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return 0;
    auto at = [&](int i) {
        return uint64_t{b[i]} << 24 | uint64_t{b[i + 1]} << 16 | uint64_t{b[i + 2]} << 8 | b[i + 3];
    };
    return at(16) * at(20);
}

TEST(PictureSize, OurLargestSheetStillDecodes) {
    std::filesystem::path largest;
    uint64_t most = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::string(TAVLO_ASSET_DIR) + "/art"))
        if (e.path().extension() == ".png" && HeaderPixels(e.path()) > most) {
            most = HeaderPixels(e.path());
            largest = e.path();
        }
    ASSERT_GT(most, 0u);
    std::string error;
    auto t = engine::Texture::Decode(largest.string(), largest.stem().string(), &error);
    ASSERT_NE(t, nullptr) << error;
}
}  // namespace
