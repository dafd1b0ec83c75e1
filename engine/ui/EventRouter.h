#pragma once
// The engine side of the event system: once a frame, right after the pointer
// is sampled, it finds the topmost raycast target and sends presses, drags,
// releases and clicks to the UI's handlers (see platform/ui/EventSystem.h).
#include "platform/Input.h"
#include "platform/Ref.h"
#include "platform/ui/PointerEventData.h"

class GameObject;

namespace engine {

class EventRouter {
public:
    static EventRouter& Current();

    // Routes this frame's pointer state.
    void Process(const IInput& input);
    // Forgets the press in progress (tests, a new run).
    void Reset();

    // The topmost raycast target under the pointer (found when first asked in
    // a frame without presses, so idle frames cost nothing).
    GameObject* Hovered();
    GameObject* Pressed() const { return pressObj_.Get(); }
    bool PressBeganOnUi() const { return held_ && pressOnUi_; }

private:
    void BeginDrag();
    PointerEventData Data() const;

    Ref<GameObject> hovered_;
    bool hoverStale_ = false;
    Ref<GameObject> pressObj_;
    Ref<GameObject> dragObj_;
    bool held_ = false;
    bool pressOnUi_ = false;
    bool dragging_ = false;
    bool eligibleForClick_ = false;
    Vector2 position_{};
    Vector2 pressPosition_{};
    Vector2 delta_{};
};

}  // namespace engine
