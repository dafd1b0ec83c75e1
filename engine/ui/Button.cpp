/*
 * Pointer clicks and direct Click() calls pass the same IsInteractable() check before onClick
 * fires.
 */
#include "platform/ui/Button.h"

bool Button::Click() {
    if (!IsInteractable()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData&) { Click(); }
