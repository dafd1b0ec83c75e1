#include "engine/render/PngDecoder.h"

#include <SDL.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace engine {
namespace {
constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// Wider or taller than this is not ours (the loader refuses far smaller pictures anyway).
constexpr uint32_t kLargestSide = 1u << 16;

uint32_t Be32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
           p[3];
}

bool IsType(const unsigned char* type, const char* name) { return std::memcmp(type, name, 4) == 0; }

unsigned char Paeth(int a, int b, int c) {
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    if (pa <= pb && pa <= pc) return static_cast<unsigned char>(a);
    return static_cast<unsigned char>(pb <= pc ? b : c);
}

// One row as it was before the encoder filtered it: in holds the filtered
// bytes, prior the row above (already restored; zeros for the first row).
bool Unfilter(int filter, const unsigned char* in, const unsigned char* prior, unsigned char* out, size_t n,
              size_t bpp) {
    switch (filter) {
        case 0:
            std::memcpy(out, in, n);
            return true;
        case 1:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(in[i] + (i >= bpp ? out[i - bpp] : 0));
            return true;
        case 2:
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<unsigned char>(in[i] + prior[i]);
            return true;
        case 3:
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(in[i] + (((i >= bpp ? out[i - bpp] : 0) + prior[i]) >> 1));
            return true;
        case 4:
            for (size_t i = 0; i < n; ++i)
                out[i] = static_cast<unsigned char>(
                    in[i] + (i >= bpp ? Paeth(out[i - bpp], prior[i], prior[i - bpp]) : Paeth(0, prior[i], 0)));
            return true;
        default:
            return false;
    }
}

struct Decompressor {
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    ~Decompressor() {
        if (d) libdeflate_free_decompressor(d);
    }
};
}  // namespace

SDL_Surface* PngDecoder::Decode(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return nullptr;
    std::vector<unsigned char> bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        }
    }
    std::fclose(f);
    return bytes.empty() ? nullptr : Decode(bytes.data(), bytes.size());
}

SDL_Surface* PngDecoder::Decode(const unsigned char* data, size_t size) {
    if (size < sizeof kSignature || std::memcmp(data, kSignature, sizeof kSignature) != 0) return nullptr;
    uint32_t width = 0, height = 0;
    size_t channels = 0;
    std::vector<std::pair<const unsigned char*, size_t>> compressed;
    bool ended = false;
    for (size_t at = sizeof kSignature; !ended;) {
        if (size - at < 12) return nullptr;
        const uint32_t length = Be32(data + at);
        const unsigned char* type = data + at + 4;
        const unsigned char* body = type + 4;
        if (length > 0x7fffffffu || size - at - 12 < length) return nullptr;
        if (Be32(body + length) != libdeflate_crc32(0, type, length + 4)) return nullptr;
        const bool first = at == sizeof kSignature;
        at += 12 + size_t{length};
        if (first != IsType(type, "IHDR")) return nullptr;
        if (first) {
            // 8 bits a channel, RGB (2) or RGBA (6), the one compression and filter method, not interlaced.
            if (length != 13 || body[8] != 8 || (body[9] != 2 && body[9] != 6) || body[10] != 0 || body[11] != 0 ||
                body[12] != 0)
                return nullptr;
            width = Be32(body);
            height = Be32(body + 4);
            if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return nullptr;
            channels = body[9] == 6 ? 4 : 3;
        } else if (IsType(type, "IDAT")) {
            compressed.emplace_back(body, length);
        } else if (IsType(type, "IEND")) {
            ended = true;
        } else if (IsType(type, "tRNS") || !(type[0] & 0x20)) {
            // A transparent colour, a palette or another essential chunk: not the kind this decoder takes.
            return nullptr;
        }
    }
    if (compressed.empty()) return nullptr;

    // The inflated rows (a filter byte each) and the finished pixels share one
    // buffer: each row is restored into a row of its own before its pixels
    // are written, and the pixels never reach a row not yet read.
    const size_t rowBytes = size_t{width} * channels;
    const size_t inflated = size_t{height} * (rowBytes + 1);
    const size_t pixelBytes = size_t{height} * width * 4;
    const size_t bufferBytes = std::max(inflated, pixelBytes);
    const size_t rowsAt = bufferBytes - inflated;
    auto* buffer = static_cast<unsigned char*>(SDL_SIMDAlloc(bufferBytes));
    if (!buffer) return nullptr;
    std::vector<unsigned char> joined;
    const unsigned char* stream = compressed.front().first;
    size_t streamBytes = compressed.front().second;
    if (compressed.size() > 1) {
        for (const auto& [p, n] : compressed) joined.insert(joined.end(), p, p + n);
        stream = joined.data();
        streamBytes = joined.size();
    }
    Decompressor inflater;
    size_t got = 0;
    if (!inflater.d ||
        libdeflate_zlib_decompress(inflater.d, stream, streamBytes, buffer + rowsAt, inflated, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != inflated) {
        SDL_SIMDFree(buffer);
        return nullptr;
    }
    std::vector<unsigned char> prior(rowBytes, 0), row(rowBytes);
    for (uint32_t y = 0; y < height; ++y) {
        const unsigned char* in = buffer + rowsAt + size_t{y} * (rowBytes + 1);
        if (!Unfilter(in[0], in + 1, prior.data(), row.data(), rowBytes, channels)) {
            SDL_SIMDFree(buffer);
            return nullptr;
        }
        auto* out = reinterpret_cast<uint32_t*>(buffer + size_t{y} * width * 4);
        const unsigned char* p = row.data();
        if (channels == 4 && SDL_BYTEORDER == SDL_LIL_ENDIAN) {
            // R, G, B, A bytes read as one little-endian word: red and blue swap places.
            for (uint32_t x = 0; x < width; ++x, p += 4) {
                uint32_t v;
                std::memcpy(&v, p, 4);
                out[x] = (v & 0xff00ff00u) | (v & 0xffu) << 16 | (v >> 16 & 0xffu);
            }
        } else if (channels == 4) {
            for (uint32_t x = 0; x < width; ++x, p += 4)
                out[x] = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        } else {
            for (uint32_t x = 0; x < width; ++x, p += 3)
                out[x] = 0xff000000u | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        }
        std::swap(prior, row);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(buffer, static_cast<int>(width), static_cast<int>(height), 32,
                                           static_cast<int>(width * 4), SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        SDL_SIMDFree(buffer);
        return nullptr;
    }
    // The surface owns the pixels from now on and frees them the way they were allocated.
    surface->flags = (surface->flags & ~SDL_PREALLOC) | SDL_SIMD_ALIGNED;
    return surface;
}
}  // namespace engine
