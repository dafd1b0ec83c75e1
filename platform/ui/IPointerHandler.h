#pragma once
// Press, release and click of the primary pointer, for components on UI
// objects. The event system sends them to the first object, going up from the
// topmost raycast target under the pointer, that has an enabled component
// implementing this interface. Main thread, in the input phase of the frame.
#include "platform/ui/PointerEventData.h"

class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) { (void)e; }
    // The press ended (wherever the pointer is now).
    virtual void OnPointerUp(const PointerEventData& e) { (void)e; }
    // The press ended over the same object that took it, without a drag
    // being taken over by another object.
    virtual void OnPointerClick(const PointerEventData& e) { (void)e; }
};
