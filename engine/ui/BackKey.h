#pragma once
// The back key (Escape in the window, a script's `key escape`): clicks the
// topmost back-key button that nothing covers, so an open popup closes (its
// close button; the screen's back button lies under the popup's blocker), and
// with no popup open the screen is left by its back button. Nothing happens
// when no such button is usable (a full-screen ad, the title screen).
class Button;

namespace engine {
class BackKey {
public:
    // The button the back key would click now, or nullptr.
    static Button* Target();
    // Clicks it; returns whether something was clicked.
    static bool Press();
};
}  // namespace engine
