#pragma once
#include "platform/Math.h"

namespace engine {
// Fits the reference canvas into a window: one uniform scale, centred, with
// bars on the two sides that are too long. Output pixels (what the renderer
// draws) and window points (what mouse and touch events report) differ on
// high-DPI screens; both conversions go through the same numbers.
class Letterbox {
public:
    Letterbox() = default;
    // canvas: reference size; output: renderer pixels; window: window points.
    Letterbox(Vector2 canvas, Vector2 output, Vector2 window);

    // The canvas' place on the output, in whole output pixels.
    const Rect& Viewport() const { return viewport_; }
    // Output pixels per canvas pixel.
    float Scale() const { return scale_; }

    Vector2 WindowToCanvas(Vector2 windowPoint) const;
    Vector2 CanvasToWindow(Vector2 canvasPoint) const;
    // Touch events report fractions of the window (0..1).
    Vector2 NormalizedToCanvas(Vector2 fraction) const;

private:
    Vector2 canvas_{1080, 1920};
    Vector2 output_{1080, 1920};
    Vector2 window_{1080, 1920};
    float scale_ = 1;
    Rect viewport_{0, 0, 1080, 1920};
};
}  // namespace engine
