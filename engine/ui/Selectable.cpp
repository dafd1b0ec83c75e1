/*
 * Keeps a control's press state and tints its graphic to match. Pointer events update the state
 * and call LateUpdate at once, so the tint does not wait for the next frame.
 */
#include "platform/ui/Selectable.h"

#include "platform/ui/CanvasGroup.h"

Graphic* Selectable::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::InteractableOf(gameObject());
}

void Selectable::Awake() { LateUpdate(); }

void Selectable::OnDisable() {
    // Without this, a control disabled while held could come back still pressed.
    held_ = false;
    over_ = false;
}

void Selectable::LateUpdate() {
    Graphic* g = Target();
    if (!g) return;
    // Disabled takes precedence over pressed.
    if (!IsInteractable())
        g->tint = disabledColor;
    else if (IsPressed())
        g->tint = pressedColor;
    else
        g->tint = normalColor;
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    held_ = true;
    over_ = true;
    LateUpdate();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Not guarded by IsInteractable, so a control disabled during a press still lets go.
    held_ = false;
    LateUpdate();
}

void Selectable::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    fields.emplace_back("interactable", IsInteractable() ? "true" : "false");
}
