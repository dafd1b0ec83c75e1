#pragma once
// Applies to the object and everything below it: alpha multiplies the drawn
// colours; a group that is not interactable disables the buttons, sliders and
// scroll views inside; a group that does not block raycasts lets the pointer
// pass through its graphics to whatever lies beneath. Nested groups combine
// (alpha multiplies, either false wins).
#include "platform/Component.h"

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // The combined values for obj from every enabled group on it and above it.
    static float AlphaOf(const GameObject& obj);
    static bool InteractableOf(const GameObject& obj);
    static bool BlocksRaycastsOf(const GameObject& obj);

    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;
};
