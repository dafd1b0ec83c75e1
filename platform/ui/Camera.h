#pragma once
// The orthographic camera that shows the world on the reference canvas. It
// looks at `position` (world units, y up) and shows orthographicSize world
// units above and below it: with the default 5 the 1920-pixel canvas height
// covers 10 units, 192 canvas pixels per unit, and (0, 0) is the canvas centre.
//
// Screen points here are reference-canvas pixels with y DOWN from the top-left
// corner, the same numbers the pointer reports (IInput::PointerPosition). z of
// a screen point is ignored; the world point comes back with z = 0.
#include "platform/Math.h"

class Camera {
public:
    // The camera the world is drawn with.
    static Camera& Main();

    Vector3 position{0, 0, 0};
    float orthographicSize = 5;
    Color backgroundColor = Color::Hex(0xfdf6ec);
    Vector2 canvasSize{1080, 1920};

    float PixelsPerUnit() const { return canvasSize.y / (2 * orthographicSize); }
    Vector3 ScreenToWorldPoint(Vector3 canvasPixel) const {
        const float ppu = PixelsPerUnit();
        return {position.x + (canvasPixel.x - canvasSize.x / 2) / ppu,
                position.y - (canvasPixel.y - canvasSize.y / 2) / ppu, 0};
    }
    Vector3 WorldToScreenPoint(Vector3 world) const {
        const float ppu = PixelsPerUnit();
        return {canvasSize.x / 2 + (world.x - position.x) * ppu, canvasSize.y / 2 - (world.y - position.y) * ppu, 0};
    }
    // Puts the main camera back to its defaults (tests, a new run).
    static void ResetMain() { Main() = Camera(); }
};
