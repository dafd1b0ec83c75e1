#pragma once
// One queued request of the image loader's UI pipeline: the sprite named
// LoadSpritePath of the sheet at LoadSheetPath goes into TargetImage.
#include "platform/Ref.h"

#include <string>

class Image;

class ImagePack {
public:
    Ref<Image> TargetImage;
    std::string LoadSheetPath;
    std::string LoadSpritePath;
};
