/*
 * Answers questions about what lies under the pointer. Ray casts go to the UI tree, whose first
 * hit is the topmost, while the hover and press state comes from EventRouter.
 */
#include "platform/ui/EventSystem.h"

#include "engine/ui/EventRouter.h"
#include "engine/ui/UiTree.h"
#include "platform/GameObject.h"
#include "platform/ui/Graphic.h"

namespace EventSystem {
std::vector<Graphic*> RaycastAll(Vector2 canvasPoint) { return engine::UiTree::Build().Raycast(canvasPoint); }

GameObject* RaycastTop(Vector2 canvasPoint) {
    auto hits = RaycastAll(canvasPoint);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

bool IsPointerOverUI() {
    auto& r = engine::EventRouter::Current();
    // A press that began on the UI counts until its release, even after the pointer has left it.
    return r.Hovered() != nullptr || r.PressBeganOnUi();
}

GameObject* PressedObject() { return engine::EventRouter::Current().Pressed(); }
}  // namespace EventSystem
