#pragma once
// A picture in a UI rect: the sprite stretched to the rect (or fitted inside
// with preserveAspect), multiplied by color. Without a sprite it fills the
// rect with its colour; cornerRadius > 0 rounds the corners of that plain
// panel. fillMethod/fillAmount show part of it (gauges, cooldown rings).
#include "platform/Renderer.h"
#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"

class Image : public Graphic {
public:
    Sprite sprite;
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;       // 0..1
    FillOrigin fillOrigin = 0;  // see FillOrigin
    bool fillClockwise = true;
    bool preserveAspect = false;
    float cornerRadius = 0;  // plain panels only (no sprite), canvas pixels

    // Sets the rect's size to the sprite's pixel size.
    void SetNativeSize();

    void Render(IRenderer& renderer, float alpha) const override;
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;
};
