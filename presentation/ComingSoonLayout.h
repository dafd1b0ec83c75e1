#pragma once
#include "presentation/Scenes.h"

// A screen whose room is not open yet: its picture, its name, a friendly
// notice and the way back home ("ReturnButton").
void ComingSoonLayout(Scenes scene);
