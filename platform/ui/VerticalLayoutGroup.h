#pragma once
// Children stacked from the top, spacing apart, each keeping its own height.
// childControlWidth stretches them to the group's width inside the padding.
#include "platform/ui/LayoutGroup.h"

class VerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;

protected:
    void Arrange() override;
};
