#pragma once
// One crop's pictures, set by the layout: _growSprite[stage] with stage
// 0 planted, 1 growing, 2 ripe.
#include "platform/Sprite.h"

#include <vector>

struct FarmTypePack {
    std::vector<Sprite> _growSprite;
};
