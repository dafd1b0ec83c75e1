#pragma once
// Base of the controls the player presses (buttons, toggles, sliders). A
// selectable is usable when it is interactable, its object is active and no
// canvas group above it turns interaction off. It tints its target graphic:
// pressedColor while a press on it is held over it, disabledColor when it is
// not usable, normalColor otherwise.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IPointerHandler.h"

class Selectable : public Component, public IPointerHandler {
public:
    bool interactable = true;
    // The graphic that shows the state; the Graphic on the same object when unset.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    // interactable, active and enabled, and allowed by the canvas groups above.
    bool IsInteractable() const;
    // A press on it is held and the pointer is over it.
    bool IsPressed() const { return held_ && over_; }

    void Awake() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;
    // "interactable"
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

    // The event system reports whether the held pointer is over this control.
    void SetPointerOver(bool over) { over_ = over; }

protected:
    Graphic* Target() const;
    bool held_ = false;
    bool over_ = false;
};
