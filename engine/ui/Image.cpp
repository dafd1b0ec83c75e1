/*
 * Draws a sprite or a plain colour in the transform's rect. An unrotated, unfilled image without a
 * sprite goes to the plain rectangle calls; the rest goes through DrawSprite() with the fill and
 * rotation settings.
 */
#include "platform/ui/Image.h"

#include <cstdio>

void Image::SetNativeSize() {
    if (!sprite) return;
    Transform& t = transform();
    // The anchors may stretch; the native size is what the rect should measure.
    const Rect now = t.ScreenRect();
    // Adding the difference works for stretched anchors too. With a sprite 64 wide, a rect
    // measuring 100 and a scale of 2, sizeDelta.x grows by 64 - 50 = 14. A scale of 0 is treated
    // as 1 to avoid dividing by it.
    t.sizeDelta.x += sprite.rect.w - now.w / (t.localScale.x != 0 ? t.localScale.x : 1);
    t.sizeDelta.y += sprite.rect.h - now.h / (t.localScale.y != 0 ? t.localScale.y : 1);
}

void Image::Render(IRenderer& renderer, float alpha) const {
    const Color c = DrawColor(alpha);
    if (c.a <= 0) return;
    Rect r = transform().ScreenRect();
    // This also keeps the aspect division below from meeting a zero height.
    if (r.w <= 0 || r.h <= 0) return;
    const float rotation = transform().WorldRotationZ();
    // The corner radius is used on this path only.
    if (!sprite && fillMethod == FillMethod::None && rotation == 0) {
        if (cornerRadius > 0)
            renderer.FillRoundedRect(r, cornerRadius, c);
        else
            renderer.FillRect(r, c);
        return;
    }
    if (sprite && preserveAspect && sprite.rect.w > 0 && sprite.rect.h > 0) {
        const float aspect = sprite.rect.w / sprite.rect.h;
        // The sprite is fitted inside and centred: a square one in a 200 by 100 rect becomes 100
        // wide and moves right by 50.
        if (r.w / r.h > aspect) {
            const float w = r.h * aspect;
            r.x += (r.w - w) / 2;
            r.w = w;
        } else {
            const float h = r.w / aspect;
            r.y += (r.h - h) / 2;
            r.h = h;
        }
    }
    QuadDraw q;
    q.dest = r;
    q.pivot = transform().pivot;
    q.rotation = rotation;
    q.color = c;
    q.fillMethod = fillMethod;
    q.fillAmount = Mathf::Clamp01(fillAmount);
    q.fillOrigin = fillOrigin;
    q.fillClockwise = fillClockwise;
    renderer.DrawSprite(sprite, q);
}

void Image::Describe(std::vector<std::pair<std::string, std::string>>& fields) const {
    if (sprite) fields.emplace_back("sprite", sprite.name);
    if (fillMethod != FillMethod::None) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3g", fillAmount);
        fields.emplace_back("fillAmount", buf);
    }
    if (!raycastTarget) fields.emplace_back("raycastTarget", "false");
}
