#pragma once
// An image that shows the picture made for the game's language (a title logo,
// a banner with lettering). The sprites are indexed by language: 0 Japanese,
// 1 English. Read once, on the first frame.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Sprite.h"
#include "platform/ui/Image.h"

#include <vector>

class TranslateImage : public Component {
public:
    Ref<Image> _targetImage;            // set by the layout
    std::vector<Sprite> _targetSprite;  // by language

    void Start() override;
};
