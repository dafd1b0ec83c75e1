#pragma once
// Children side by side from the left, spacing apart, each keeping its own
// width. childControlHeight stretches them to the group's height inside the padding.
#include "platform/ui/LayoutGroup.h"

class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlHeight = false;

protected:
    void Arrange() override;
};
