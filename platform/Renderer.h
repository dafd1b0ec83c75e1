#pragma once
// Drawing on the 1080x1920 reference canvas. Coordinates are canvas pixels from
// the top-left corner, y down. The same calls draw into the window (scaled to
// fit and letterboxed) and into the offscreen canvas of headless runs, so a
// screenshot shows what a player sees. Main thread only; every Draw/Fill call
// belongs between BeginFrame and EndFrame.
#include "platform/Math.h"
#include "platform/Sprite.h"

#include <string>

// How much of a picture is shown (gauges, timers).
enum class FillMethod { None, Horizontal, Vertical, Radial360 };
// Horizontal: Left 0, Right 1. Vertical: Bottom 0, Top 1. Radial360: Bottom 0, Right 1, Top 2, Left 3.
using FillOrigin = int;

// Placement of one textured (or plain) quad.
struct QuadDraw {
    Rect dest;                     // the unrotated box in canvas pixels
    Vector2 pivot{0.5f, 0.5f};     // rotation centre, fraction of dest, (0, 0) = bottom-left
    float rotation = 0;            // degrees, positive turns counter-clockwise on screen
    Color color = Color::White();  // multiplies the picture, alpha included
    bool flipX = false;
    bool flipY = false;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;  // 0..1
    FillOrigin fillOrigin = 0;
    bool fillClockwise = true;  // Radial360 only
    // Nine-slice: a sprite with a border keeps its corners and edges at
    // borderScale canvas pixels per texture pixel and stretches only its middle.
    // Fills do not apply to sliced drawing.
    bool sliced = false;
    float borderScale = 1;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 40;  // canvas pixels (glyphs are rasterised at this size)
    Color color = Color::Black();
    bool bold = false;
    TextAlign align = TextAlign::Left;
    TextVAlign vAlign = TextVAlign::Top;
    bool wrap = true;       // break lines at the box width
    bool richText = true;   // <color=...>...</color> tags
    float lineSpacing = 1;  // multiple of the font's line height
    bool bestFit = false;   // shrink (down to minFontSize) until the text fits its box
    float minFontSize = 10;
};

class IRenderer {
public:
    virtual ~IRenderer() = default;

    // The reference canvas size (1080x1920).
    virtual Vector2 CanvasSize() const = 0;

    // Starts a frame by clearing the canvas. Returns false when nothing should be
    // drawn (the window is hidden or minimised); EndFrame must not be called then.
    virtual bool BeginFrame(Color clear) = 0;
    // Shows the frame (window: scaled and letterboxed; headless: kept in the canvas).
    virtual void EndFrame() = 0;

    virtual void FillRect(const Rect& rect, Color color) = 0;
    virtual void FillRoundedRect(const Rect& rect, float radius, Color color) = 0;
    // Draws a sprite into q.dest. A sprite without texture draws a plain quad in q.color.
    virtual void DrawSprite(const Sprite& sprite, const QuadDraw& q) = 0;

    // Draws text inside box (wrapping, alignment and best fit per style).
    virtual void DrawText(const std::string& text, const Rect& box, const TextStyle& style) = 0;
    // The size the text takes; maxWidth <= 0 means no wrapping.
    virtual Vector2 MeasureText(const std::string& text, const TextStyle& style, float maxWidth) = 0;

    // Clipping (scroll views): drawing is limited to the intersection of the pushed rectangles.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;

    // Writes the last drawn canvas to a PNG file of the canvas size. False (and an
    // error in the log) when the file cannot be written.
    virtual bool SaveScreenshot(const std::string& path) = 0;

    // Whether the sprite's rectangle of its picture has no transparent pixel, so
    // drawing it needs no blending and hides what lies beneath. False when unknown.
    virtual bool IsOpaque(const Sprite& sprite) const {
        (void)sprite;
        return false;
    }

    // A pointer position in window points converted to canvas pixels (headless: unchanged).
    virtual Vector2 WindowToCanvas(Vector2 windowPoint) const = 0;
};
