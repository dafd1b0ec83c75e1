#pragma once
// A value between minValue and maxValue set by touching or dragging along the
// slider's rect (its track). fillRect's anchors follow the value (it fills from
// the start of the track), handleRect sits at the value. onValueChanged runs
// only when the value actually changes, with the new value.
#include "platform/ui/IDragHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvent.h"

class Slider : public Selectable, public IDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Direction direction = Direction::LeftToRight;
    Ref<GameObject> fillRect;
    Ref<GameObject> handleRect;
    UiEvent<float> onValueChanged;

    float value() const { return value_; }
    // Clamps (and rounds with wholeNumbers), then notifies when it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0..1 along the track.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void Start() override;
    void LateUpdate() override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnBeginDrag(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    float DragThreshold() const override { return 0; }
    // "value"
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;

    // Places the fill and the handle for the current value.
    void UpdateVisuals();

private:
    float Clean(float v) const;
    void SetFromPointer(Vector2 canvasPoint);
    float value_ = 0;
};
