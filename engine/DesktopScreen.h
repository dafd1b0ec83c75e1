#pragma once
// The screen on a desktop (window or headless canvas). The game draws on the
// reference canvas letterboxed into the window, so the screen it sees is the
// canvas: 1080x1920 pixels. A desktop has no notch; the settings value
// "screen.safeArea" simulates one, either as insets in canvas pixels
// {"left": 0, "top": 104, "right": 0, "bottom": 80} or as the preset "notch"
// (those same numbers, a phone with a notch and a home bar).
#include "platform/Screen.h"

class Settings;

namespace engine {

class DesktopScreen final : public IScreen {
public:
    explicit DesktopScreen(Vector2 size = {1080, 1920}, ScreenInsets insets = {}) : size_(size), insets_(insets) {}

    Vector2 Size() const override { return size_; }
    ScreenInsets SafeAreaInsets() const override { return insets_; }

    void SetSize(Vector2 size) { size_ = size; }
    void SetInsets(ScreenInsets insets) { insets_ = insets; }

    // The insets "screen.safeArea" asks for (none when it is absent). Negative
    // or non-numeric values are errors in the log and count as 0.
    static ScreenInsets InsetsFromSettings(const Settings& settings);
    static constexpr ScreenInsets kNotch{0, 104, 0, 80};

private:
    Vector2 size_;
    ScreenInsets insets_;
};

}  // namespace engine
