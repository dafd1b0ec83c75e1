#pragma once
// The swipe hint over the field: tells the player to swipe to plant while
// plots are being chosen, and to swipe to harvest once the crop is ripe.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Text.h"

class SwipeHint : public Component {
public:
    Ref<Text> _label;  // set by the layout

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    int shown_ = -1;  // 0 plant, 1 harvest
};
