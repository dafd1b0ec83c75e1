#pragma once
// A text label in a UI rect: wrapped to the rect's width, aligned inside it,
// optionally shrunk to fit (bestFit). Rich text tags such as
// "<color=red>...</color>" are honoured. Japanese and English both render.
#include "platform/Renderer.h"
#include "platform/ui/Graphic.h"

#include <string>

class Text : public Graphic {
public:
    Text() {
        color = Color::Black();
        raycastTarget = false;
    }

    std::string text;
    float fontSize = 40;  // canvas pixels
    TextAlign alignment = TextAlign::Left;
    TextVAlign verticalAlignment = TextVAlign::Top;
    bool bold = false;
    bool bestFit = false;
    float minFontSize = 10;
    bool richText = true;
    bool wrap = true;
    float lineSpacing = 1;

    // The style the renderer draws with.
    TextStyle Style(float alpha = 1) const;

    void Render(IRenderer& renderer, float alpha) const override;
    // "text" (and the font size).
    void Describe(std::vector<std::pair<std::string, std::string>>& fields) const override;
};
