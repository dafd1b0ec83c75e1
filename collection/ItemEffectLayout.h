#pragma once
// Builds the reveal panel: a kept-alive canvas above the popups with the
// ItemEffect, its open/close animation and the close controls (the dimmed
// backdrop and the OK button, "ItemEffectOk"). Returns the panel's root.
class GameObject;

namespace ItemEffectLayout {
// Above the popups (500+), below the scene transition (1000).
constexpr int SortingOrder = 800;
GameObject& Build();
}  // namespace ItemEffectLayout
