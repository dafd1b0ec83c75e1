/*
 * An on/off control that shows its state by activating another object; clicks go through SetIsOn,
 * which notifies only on change.
 */
#include "platform/ui/Toggle.h"

void Toggle::SetIsOn(bool value) {
    if (value == isOn_) return;
    isOn_ = value;
    Show();
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn_ = value;
    Show();
}

void Toggle::Start() { Show(); }

void Toggle::OnPointerClick(const PointerEventData&) {
    if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::Show() {
    // The graphic is optional; without one only the stored state changes.
    if (GameObject* g = graphic.Get()) g->SetActive(isOn_);
}

void Toggle::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    Selectable::Describe(fields);
    fields.emplace_back("isOn", isOn_ ? "true" : "false");
}
