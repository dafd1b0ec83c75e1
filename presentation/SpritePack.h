#pragma once
// One queued request of the image loader's scene-sprite pipeline: the sprite
// named LoadSpritePath of the sheet at LoadSheetPath goes into TargetSprite.
#include "platform/Ref.h"

#include <string>

class SpriteRenderer;

class SpritePack {
public:
    Ref<SpriteRenderer> TargetSprite;
    std::string LoadSheetPath;
    std::string LoadSpritePath;
};
