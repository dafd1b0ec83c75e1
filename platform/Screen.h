#pragma once
// The physical screen as the game sees it: its size in pixels and the part of it
// that no notch, rounded corner or system bar covers. The game's UI is laid out
// on the reference canvas, so the engine reports the canvas it draws into.
// Main thread only; the answers may change between frames (rotation, a window
// resized, a simulated notch switched on).
#include "platform/Math.h"

// Pixels covered at each edge of the screen.
struct ScreenInsets {
    float left = 0, top = 0, right = 0, bottom = 0;
    constexpr bool operator==(const ScreenInsets&) const = default;
};

class IScreen {
public:
    virtual ~IScreen() = default;
    // Width and height in pixels.
    virtual Vector2 Size() const = 0;
    // What the notch and the system bars cover, in the same pixels.
    virtual ScreenInsets SafeAreaInsets() const = 0;

    // The uncovered rectangle: x, y, width, height in pixels with the origin at
    // the BOTTOM-left corner and y growing upwards (unlike canvas rectangles).
    // Insets larger than the screen leave an empty area, never a negative one.
    Rect SafeArea() const {
        const Vector2 size = Size();
        const ScreenInsets in = SafeAreaInsets();
        const float x = Mathf::Clamp(in.left, 0, size.x);
        const float y = Mathf::Clamp(in.bottom, 0, size.y);
        const float right = Mathf::Clamp(size.x - in.right, x, size.x);
        const float top = Mathf::Clamp(size.y - in.top, y, size.y);
        return Rect{x, y, right - x, top - y};
    }
};
