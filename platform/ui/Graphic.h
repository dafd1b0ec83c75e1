#pragma once
// Something a canvas draws in its object's rect (images, texts). A graphic with
// raycastTarget is what the pointer hits: the topmost one under the pointer
// receives the press, and it blocks everything beneath it, even when it has no
// button of its own (a popup's dimmed background, the transition cover).
#include "platform/Component.h"
#include "platform/Math.h"

class IRenderer;

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    // Draws into the object's rect. alpha is the combined alpha of the canvas
    // groups above; the colour to use is DrawColor(). Called by the scene
    // renderer between its frame begin and end; must not change objects.
    virtual void Render(IRenderer& renderer, float alpha) const = 0;

    // The pointer hits the graphic inside this rect (canvas pixels, y down).
    virtual Rect HitRect() const { return transform().ScreenRect(); }

    // A multiplier on color set by the selectable that uses this graphic as its
    // target (pressed and disabled looks). Game code leaves it alone.
    Color tint = Color::White();
    // color x tint, alpha x the given group alpha.
    Color DrawColor(float alpha) const {
        return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * alpha};
    }
};
