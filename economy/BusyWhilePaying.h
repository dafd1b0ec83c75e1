#pragma once
// Keeps a buying control busy while a paid-diamond payment waits for the
// backend: the button on the same object is not interactable and the whole
// control is dimmed until the answer came, so a purchase cannot be pressed twice.
// Added by the layouts of the screens that sell for diamonds.
#include "platform/Component.h"

class BusyWhilePaying : public Component {
public:
    void Update() override;

private:
    bool busy_ = false;
    bool wasInteractable_ = true;
    float alphaBefore_ = 1;
};
