#pragma once
// How a scene change looks and how long each part of it takes.
#include "platform/Math.h"

// The cover's animation: a curtain that slides over the screen, or a fade.
enum class TransitionMethod : int { Fill = 0, Opacity = 1 };

struct TransitionSettings {
    Color transitionColor = Color::Hex(0xFFE3EC);  // soft pink
    TransitionMethod transitionMethod = TransitionMethod::Fill;
    // Length of the cover's animation, and the wait after the cover has opened
    // before touches reach the new screen.
    float transitionDuration = 0.35f;
    // Extra wait after the cover has closed, before the load starts.
    float loadingTime = 0.1f;
    // The loading screen shows only when a change takes longer than this.
    float timeToShowLoadingScreen = 0.6f;
    float loadingScreenTransitionDuration = 0.25f;
    // Where pictures decode after the new screen asks for them, the longest
    // the closed cover waits for them before it opens anyway.
    float longestPictureWait = 1.0f;
    // Open the cover after every scene load, also loads that did not close it
    // (the first screen is revealed this way).
    bool openOnWake = true;
};
