#pragma once
#include "presentation/TransitionSettings.h"

class GameObject;

// Builds the transition's screen object (placed in the first scene; it then
// survives every load): a canvas above every popup holding the full-screen
// cover and the loading screen, with their animations:
//   cover     "Closed" (the default: the first screen is revealed by the first
//             load), "FillIn"/"FillOut" (a curtain that drops over the screen
//             and on down), "FadeIn"/"FadeOut", "Opened"; "In"/"Out" by "Method".
//   loading   "Hidden", "FadeIn", "Shown" (three bouncing dots, looping), "FadeOut".
GameObject& SceneTransitionLayout(const TransitionSettings& settings = {});
