#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace engine {
// Writes a PNG (8-bit RGBA) a row at a time, so a full-canvas screenshot
// needs no full-canvas copy in the file's byte order: the caller hands over
// rows in the canvas's own format (32-bit ARGB) as it reads them.
class PngWriter {
public:
    PngWriter() = default;
    ~PngWriter();
    PngWriter(const PngWriter&) = delete;
    PngWriter& operator=(const PngWriter&) = delete;

    // Creates the file and writes the header; false (the reason in Error()) when it cannot.
    bool Open(const std::string& path, int width, int height);
    // The next row, top first: width pixels of 0xAARRGGBB.
    bool WriteRow(const uint32_t* argb);
    // Writes the end once every row is in; false when a row is missing or the file failed.
    bool Close();
    const std::string& Error() const { return error_; }

private:
    bool Deflate(const unsigned char* data, size_t size, bool last);
    bool Chunk(const char type[4], const unsigned char* data, size_t size);
    bool Fail(std::string why);

    std::FILE* file_ = nullptr;
    void* zlib_ = nullptr;  // the deflate stream
    int width_ = 0, height_ = 0, rows_ = 0;
    std::vector<unsigned char> row_;  // filter byte + RGBA
    std::vector<unsigned char> out_;  // compressed bytes of the current IDAT chunk
    std::string path_;
    std::string error_;
};
}  // namespace engine
