/*
 * Turns the sampled pointer state into handler calls. Process() finds the object under the
 * pointer, and on a press it fixes which object takes the press and which takes a drag; both stay
 * fixed until the release, wherever the pointer goes. Handlers are found by climbing from the
 * hovered object, so a child without handlers passes the event to its parent. The targets are kept
 * as Refs and looked up again before use, because a handler may destroy objects.
 */
#include "engine/ui/EventRouter.h"

#include "engine/ui/UiTree.h"
#include "platform/GameObject.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/IDragHandler.h"
#include "platform/ui/IPointerHandler.h"
#include "platform/ui/Selectable.h"

#include <memory>

namespace engine {

namespace {
// Returns a copy holding a shared_ptr to each component, so the list stays valid and the
// components stay alive while handlers add or remove some.
template <class H>
std::vector<std::pair<std::shared_ptr<Component>, H*>> HandlersOn(GameObject& o) {
    std::vector<std::pair<std::shared_ptr<Component>, H*>> out;
    for (auto& c : o.Components())
        if (c->enabled() && !c->IsDestroyed())
            if (auto* h = dynamic_cast<H*>(c.get())) out.emplace_back(c, h);
    return out;
}

// The first object going up from o that has an enabled handler of kind H.
template <class H>
GameObject* HandlerObject(GameObject* o) {
    for (; o; o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (!HandlersOn<H>(*o).empty()) return o;
    return nullptr;
}

// An object counts as under itself; a null o is under nothing.
bool IsUnder(const GameObject* o, const GameObject* ancestor) {
    for (const Transform* t = o ? &o->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}

// Calls f on each handler of kind H on the object, while the object lives.
template <class H, class F>
void Send(const Ref<GameObject>& target, F&& f) {
    GameObject* o = target.Get();
    if (!o || o->IsDestroyed()) return;
    for (auto& [keep, h] : HandlersOn<H>(*o)) {
        // An earlier handler in this loop may have destroyed this component.
        if (keep->IsDestroyed()) continue;
        f(*h);
    }
}

Ref<GameObject> RefTo(GameObject* o) { return o ? o->AsRef() : Ref<GameObject>(); }
}  // namespace

EventRouter& EventRouter::Current() {
    static EventRouter router;
    return router;
}

void EventRouter::Reset() { *this = EventRouter(); }

GameObject* EventRouter::Hovered() {
    // The ray cast runs once at most for each stale mark; later calls reuse its result.
    if (hoverStale_) {
        hovered_ = RefTo(EventSystem::RaycastTop(position_));
        hoverStale_ = false;
    }
    return hovered_.Get();
}

PointerEventData EventRouter::Data() const {
    PointerEventData e;
    e.position = position_;
    e.pressPosition = pressPosition_;
    e.delta = delta_;
    e.dragging = dragging_;
    e.hovered = hovered_.Get();
    e.pressed = pressObj_.Get();
    return e;
}

void EventRouter::BeginDrag() {
    // Set before Data() is taken, so OnBeginDrag already sees dragging as true.
    dragging_ = true;
    const PointerEventData e = Data();
    Send<IDragHandler>(dragObj_, [&](IDragHandler& h) { h.OnBeginDrag(e); });
    // The drag takes the press over: the control under it lets go without a click.
    if (pressObj_.Get() && pressObj_.Get() != dragObj_.Get()) {
        // When one object handles both press and drag, this branch is skipped: it keeps the press
        // and can still be clicked on release.
        const PointerEventData up = Data();
        Send<IPointerHandler>(pressObj_, [&](IPointerHandler& h) { h.OnPointerUp(up); });
        pressObj_.Reset();
        eligibleForClick_ = false;
    }
}

void EventRouter::Process(const IInput& input) {
    const Vector2 pos = input.PointerPosition();
    // Position and delta are updated on idle frames too, so the next press doesn't see a jump from
    // an old position.
    delta_ = pos - position_;
    position_ = pos;
    if (!held_ && !input.PointerDown() && !input.PointerUp()) {
        hoverStale_ = true;  // nothing to route: find the hover only when asked
        return;
    }
    hovered_ = RefTo(EventSystem::RaycastTop(pos));
    hoverStale_ = false;

    if (input.PointerDown()) {
        held_ = true;
        dragging_ = false;
        // The press frame reports no movement, so OnDrag can't fire in it.
        delta_ = {};
        pressPosition_ = pos;
        pressOnUi_ = hovered_.Get() != nullptr;
        pressObj_ = RefTo(HandlerObject<IPointerHandler>(hovered_.Get()));
        dragObj_ = RefTo(HandlerObject<IDragHandler>(hovered_.Get()));
        eligibleForClick_ = pressObj_.Get() != nullptr;
        const PointerEventData e = Data();
        // The drag side hears of the press before the press side does.
        Send<IDragHandler>(dragObj_, [&](IDragHandler& h) { h.OnInitializePotentialDrag(e); });
        Send<IPointerHandler>(pressObj_, [&](IPointerHandler& h) { h.OnPointerDown(e); });
    }

    if (held_ && (input.PointerHeld() || input.PointerUp())) {
        if (!dragging_ && dragObj_.Get()) {
            float threshold = 0;
            // The largest threshold among the handlers counts: 5 and 10 give 10. With 0 the drag
            // can begin without any movement.
            Send<IDragHandler>(dragObj_, [&](IDragHandler& h) { threshold = std::max(threshold, h.DragThreshold()); });
            if (Vector2::Distance(pos, pressPosition_) >= threshold) BeginDrag();
        }
        // On the frame a drag begins by moving, OnDrag follows OnBeginDrag at once.
        if (dragging_ && (delta_.x != 0 || delta_.y != 0)) {
            const PointerEventData e = Data();
            Send<IDragHandler>(dragObj_, [&](IDragHandler& h) { h.OnDrag(e); });
        }
        if (GameObject* p = pressObj_.Get()) {
            // Sliding off the pressed object and back again switches this off and on while the
            // press itself is kept.
            const bool over = IsUnder(hovered_.Get(), p);
            for (auto& [keep, s] : HandlersOn<Selectable>(*p)) s->SetPointerOver(over);
        }
    }

    if (held_ && input.PointerUp()) {
        // Taken before the state is cleared, so the release handlers still see the pressed object
        // and the dragging flag. They run in the order up, click, end of drag.
        const PointerEventData e = Data();
        if (pressObj_.Get()) {
            Send<IPointerHandler>(pressObj_, [&](IPointerHandler& h) { h.OnPointerUp(e); });
            // A click needs the release over the object that took the press.
            if (eligibleForClick_ && HandlerObject<IPointerHandler>(hovered_.Get()) == pressObj_.Get())
                Send<IPointerHandler>(pressObj_, [&](IPointerHandler& h) { h.OnPointerClick(e); });
        }
        if (dragging_) Send<IDragHandler>(dragObj_, [&](IDragHandler& h) { h.OnEndDrag(e); });
        held_ = false;
        dragging_ = false;
        pressOnUi_ = false;
        eligibleForClick_ = false;
        pressObj_.Reset();
        dragObj_.Reset();
    }
}

}  // namespace engine
