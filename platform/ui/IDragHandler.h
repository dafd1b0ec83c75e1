#pragma once
// Drags of the primary pointer. When a press moves past the drag threshold,
// the first object going up from the pressed target that has an enabled
// component implementing this interface takes the drag; a button under that
// press then loses it and does not click. Main thread, in the input phase.
#include "platform/ui/PointerEventData.h"

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    // A press began on or below this object, before it is known whether it
    // becomes a drag (a scroll view stops gliding here).
    virtual void OnInitializePotentialDrag(const PointerEventData& e) { (void)e; }
    virtual void OnBeginDrag(const PointerEventData& e) { (void)e; }
    virtual void OnDrag(const PointerEventData& e) = 0;
    virtual void OnEndDrag(const PointerEventData& e) { (void)e; }
    // Drag threshold in canvas pixels; 0 takes the drag at the press itself
    // (a slider moves its handle as soon as it is touched).
    virtual float DragThreshold() const { return 20; }
};
