#pragma once
// A pressable control. onClick listeners run in the order they were added when
// a press that began on the button is released over it, and only while the
// button is interactable. A press dragged away and released elsewhere, or taken
// over by a scroll view's drag, does nothing.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Button : public Selectable {
public:
    UiEvent<> onClick;
    // The back key (Escape on a desktop) clicks this button when it is the
    // topmost such button that nothing covers: a popup's close, a screen's back.
    bool backKey = false;

    // Clicks as a tap would, when the button is usable. Returns whether it fired.
    bool Click();

    void OnPointerClick(const PointerEventData& e) override;
};
