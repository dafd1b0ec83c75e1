/*
 * Divides the safe area by the screen size and writes the resulting fractions to this object's own
 * transform each frame. Without a screen service both values come from the canvas, so the anchors
 * span it fully.
 */
#include "presentation/SafeAreaUI.h"

#include "platform/Platform.h"
#include "platform/Screen.h"

namespace {
constexpr Vector2 kCanvas{1080, 1920};
}

void SafeAreaUI::Awake() { rectTransform = &transform(); }

void SafeAreaUI::Update() { ApplySafeArea(); }

Rect SafeAreaUI::GetSafeArea() const {
    if (IScreen* screen = Platform::Services().screen) return screen->SafeArea();
    return Rect{0, 0, kCanvas.x, kCanvas.y};
}

Vector2 SafeAreaUI::ScreenSize() const {
    if (IScreen* screen = Platform::Services().screen) return screen->Size();
    return kCanvas;
}

SafeAreaUI::Anchors SafeAreaUI::AnchorsFor(Rect area, Vector2 size) {
    // On a 1000 by 2000 screen, the area {0, 100, 1000, 1800} gives min (0, 0.05) and max (1,
    // 0.95).
    return Anchors{{area.x / size.x, area.y / size.y}, {(area.x + area.w) / size.x, (area.y + area.h) / size.y}};
}

void SafeAreaUI::ApplySafeArea() {
    if (!rectTransform) return;
    const Vector2 size = ScreenSize();
    if (size.x <= 0 || size.y <= 0) return;  // a minimised window has no size
    const Anchors a = AnchorsFor(GetSafeArea(), size);
    rectTransform->anchorMin = a.min;
    rectTransform->anchorMax = a.max;
}
