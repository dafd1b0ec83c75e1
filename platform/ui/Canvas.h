#pragma once
// The root of a UI tree. Everything with a rect under a canvas is drawn and hit
// by the pointer as one group: canvases with a higher sortingOrder are drawn on
// top and get the pointer first (popups, the transition cover, the currency
// header); inside a canvas, later siblings lie on top of earlier ones.
//
// A canvas on a root object fills the reference canvas (1080x1920): its rect
// is stretched when the component wakes (at once, or when a scene or prefab
// build ends). A canvas deeper in a UI tree keeps
// its own rect and starts a group of its own only with overrideSorting.
//
// renderMode Overlay (the default) draws above every world sprite. Camera mode
// sorts the whole canvas among the world's sprites and particles by
// sortingOrder, so a background canvas can lie behind the character.
#include "platform/Component.h"

class Canvas : public Component {
public:
    enum class RenderMode { Overlay, Camera };

    int sortingOrder = 0;
    RenderMode renderMode = RenderMode::Overlay;
    bool overrideSorting = false;  // nested canvases only

    // The canvas whose group obj belongs to (itself, or the nearest canvas
    // above it that starts a group); nullptr for objects outside any canvas.
    static Canvas* GroupOf(const GameObject& obj);
    // Whether this canvas starts a draw and input group of its own.
    bool StartsGroup() const;

    void Awake() override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;
};
