#pragma once
#include "app/AppOptions.h"

// Wires the engine, the stand-ins and the game's scenes, then runs the game:
// in a window, or headless under the automation runner. Returns the exit status.
int RunGame(const AppOptions& options);
