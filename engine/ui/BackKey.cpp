#include "engine/ui/BackKey.h"

#include "engine/ui/SceneRenderer.h"
#include "engine/ui/UiCommands.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ui/Button.h"

namespace engine {
Button* BackKey::Target() {
    SceneRenderer::PrepareFrame();
    Button* found = nullptr;
    // Later in hierarchy order is drawn later; uncovered ones are all on top
    // of whatever could block them, so the last uncovered one wins.
    for (Button* b : GameObject::FindObjectsOfType<Button>()) {
        if (!b->backKey || !b->IsInteractable() || !b->isActiveAndEnabled()) continue;
        if (!FindTapTarget(b->gameObject(), b->gameObject().name).error.empty()) continue;
        found = b;
    }
    return found;
}

bool BackKey::Press() {
    Button* b = Target();
    if (!b) return false;
    Log::Info("Back key: " + b->gameObject().name);
    return b->Click();
}
}  // namespace engine
