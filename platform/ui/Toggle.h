#pragma once
// An on/off control: a click flips isOn; graphic (a check mark) is shown while
// on. onValueChanged runs only when the value actually changes.
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Toggle : public Selectable {
public:
    Ref<GameObject> graphic;
    UiEvent<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void Start() override;
    void OnPointerClick(const PointerEventData& e) override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

private:
    void Show();
    bool isOn_ = false;
};
