#pragma once
// Small pixel helpers shared by the scalers and blitters that work on rows of
// 32-bit pixels (any channel order: every byte is treated alike).
#include "engine/render/PixelScaler.h"

#include <cstdint>

namespace engine::pixels {
// Row y of a picture.
inline const uint32_t* Row(const PixelRows& p, int y) {
    return reinterpret_cast<const uint32_t*>(reinterpret_cast<const unsigned char*>(p.pixels) +
                                             static_cast<long long>(y) * p.pitch);
}

// Two pixels mixed, weight 0..256 of b; all four bytes at once, two by two.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t aw = 256 - w;
    const uint32_t rb = (((a & 0x00ff00ffu) * aw + (b & 0x00ff00ffu) * w) >> 8) & 0x00ff00ffu;
    const uint32_t ag = (((a >> 8) & 0x00ff00ffu) * aw + ((b >> 8) & 0x00ff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}
}  // namespace engine::pixels
