/*
 * Lines the children up from left to right in two passes: the first adds up their widths for
 * fitting and alignment, the second places them.
 */
#include "platform/ui/HorizontalLayoutGroup.h"

#include <algorithm>

void HorizontalLayoutGroup::Arrange() {
    const auto children = LayoutChildren();
    const Rect r = transform().ScreenRect();
    const float availH = r.h - padding.top - padding.bottom;
    float blockW = 0;
    // Spacing goes between children, so the first adds none.
    for (size_t i = 0; i < children.size(); ++i) blockW += SizeOf(*children[i]).x + (i ? spacing : 0);
    if (resizeToFit) ResizeTo(padding.left + blockW + padding.right, 0, true, false);
    const Vector2 off = AlignOffset(blockW, 0);
    // Alignment values run in threes by row: 4 / 3 = 1 centres the child vertically, 0 to 2 keep
    // it at the top.
    const int row = static_cast<int>(childAlignment) / 3;
    float x = padding.left + (resizeToFit ? 0 : off.x);
    for (Transform* c : children) {
        const Vector2 cs = SizeOf(*c);
        const float h = childControlHeight ? availH : cs.y;
        const float y = padding.top + (row == 0 ? 0 : (row == 1 ? (availH - h) / 2 : availH - h));
        Put(*c, x, y, cs.x, h);
        x += cs.x + spacing;
    }
}
