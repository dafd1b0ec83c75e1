#pragma once
#include "engine/render/PixelScaler.h"

#include <cstdint>

namespace engine {
// Pictures drawn straight into a window's canvas, each in one pass without
// temporary copies: what a window's own frames use for scaled and turned
// pictures (a breathing figure, a wiggling icon) instead of SDL's software
// blitter. Both sample bilinearly (a picture's outermost pixels repeat at its
// edges), tint, and blend over what lies beneath as the renderer blends.

// A picture turned about a point, drawn straight into rows of pixels: every
// output pixel whose centre falls inside the turned box samples the picture
// bilinearly (its outermost pixels repeat at the edges, as in an upright
// scaled copy), is tinted, and is blended over what lies beneath as the
// renderer blends. One pass, no temporary pictures: what a window's canvas uses for
// its turned pictures (a wiggling icon).
struct TurnedQuad {
    float x = 0, y = 0, w = 0, h = 0;  // the upright box, in output pixels
    float pivotX = 0, pivotY = 0;      // the point it turns about, in output pixels
    float degrees = 0;                 // counter-clockwise on screen (y down)
    bool flipX = false, flipY = false;
    uint8_t r = 255, g = 255, b = 255, a = 255;  // tint, alpha included
};

// src: the picture (ARGB, not premultiplied); dst: ARGB rows; clip: the output
// pixels that may change (within dst).
void BlendTurned(const PixelRows& src, PixelRows dst, const PixelRect& clip, const TurnedQuad& quad);

// An upright picture scaled into the rectangle to (output pixels), flipped
// and tinted as asked, blended over dst within clip.
struct Tint {
    uint8_t r = 255, g = 255, b = 255, a = 255;
};
// first and end (optional, one entry per source row) bound the columns of
// each row that have any alpha: the rest is passed over unread.
void BlendScaled(const PixelRows& src, PixelRows dst, const PixelRect& clip, const PixelRect& to, bool flipX,
                 bool flipY, Tint tint, const int* first = nullptr, const int* end = nullptr);
}  // namespace engine
