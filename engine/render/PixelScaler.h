#pragma once
#include <cstdint>

namespace engine {
// Rows of 32-bit pixels (any channel order: every byte is filtered alike).
struct PixelRows {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;  // bytes from one row to the next
};

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool Empty() const { return w <= 0 || h <= 0; }
};

// Scales a picture into a place of another, bilinear, one output pixel at a
// time: the pixels of part of the place come out exactly as they would when
// the whole place is scaled, so a window can be brought up to date a changed
// rectangle at a time without seams.
class PixelScaler {
public:
    // The picture src fills the rectangle place of dst (stretched, no bars).
    PixelScaler(const PixelRows& src, const PixelRows& dst, const PixelRect& place);

    // The output pixels inside place (and inside dst) that a change of the
    // source pixels in srcRect can touch.
    PixelRect Covering(const PixelRect& srcRect) const;
    // Writes the output pixels of part (clipped to place and dst).
    void Scale(const PixelRect& part) const;

private:
    PixelRows src_, dst_;
    PixelRect place_;
};
}  // namespace engine
