/*
 * Draws a text label by packing its settings into a TextStyle and handing that to the renderer
 * with the label's screen rect.
 */
#include "platform/ui/Text.h"

#include <cstdio>

TextStyle Text::Style(float alpha) const {
    TextStyle s;
    s.fontSize = fontSize;
    s.color = DrawColor(alpha);
    s.bold = bold;
    s.align = alignment;
    s.vAlign = verticalAlignment;
    s.wrap = wrap;
    s.richText = richText;
    s.lineSpacing = lineSpacing;
    s.bestFit = bestFit;
    s.minFontSize = minFontSize;
    return s;
}

void Text::Render(IRenderer& renderer, float alpha) const {
    if (text.empty()) return;
    const TextStyle s = Style(alpha);
    // Tested on the style's colour, which already includes the alpha passed in, so labels in a
    // faded group are skipped.
    if (s.color.a <= 0) return;
    const Rect r = transform().ScreenRect();
    if (r.w <= 0 || r.h <= 0) return;
    renderer.DrawText(text, r, s);
}

void Text::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    fields.emplace_back("text", text);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", fontSize);
    fields.emplace_back("fontSize", buf);
}
