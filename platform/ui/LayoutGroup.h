#pragma once
// Places the active children of its object in a grid, a column or a row. The
// engine lays every group out after the frame's updates (after LateUpdate)
// and before drawing, inner groups first, so rects read in a later frame are
// placed; call LayoutNow() when a rect is needed in the same frame.
// Children are anchored at the group's top-left; inactive children take no
// place. With resizeToFit the group's own height (grids and columns) or
// width (rows) grows or shrinks to hold its children.
#include "platform/Component.h"

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class LayoutGroup : public Component {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool resizeToFit = false;

    // Places the children now.
    void LayoutNow();
    // Lays out every active group of the world, inner ones first (the engine calls it).
    static void LayoutAll();

protected:
    // The children that take part: active, in sibling order.
    std::vector<Transform*> LayoutChildren() const;
    // Places child with its top-left corner at (x, y) from the group's top-left
    // (canvas pixels, y down) with the given size.
    static void Put(Transform& child, float x, float y, float w, float h);
    // A child's size before its own scale (layouts place unscaled sizes).
    static Vector2 SizeOf(const Transform& child);
    // Offset of a block of size (w, h) inside the padded area for childAlignment.
    Vector2 AlignOffset(float w, float h) const;
    void ResizeTo(float w, float h, bool width, bool height);
    virtual void Arrange() = 0;
};
