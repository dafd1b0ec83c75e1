/*
 * Stacks the children from top to bottom: it measures the whole block first, to resize the group
 * or align the block in it, then places each child at a running y.
 */
#include "platform/ui/VerticalLayoutGroup.h"

#include <algorithm>

void VerticalLayoutGroup::Arrange() {
    const auto children = LayoutChildren();
    const Rect r = transform().ScreenRect();
    const float availW = r.w - padding.left - padding.right;
    float blockH = 0;
    // The gap is added from the second child on: heights 100, 50 and 50 with spacing 10 give 220.
    for (size_t i = 0; i < children.size(); ++i) blockH += SizeOf(*children[i]).y + (i ? spacing : 0);
    if (resizeToFit) ResizeTo(0, padding.top + blockH + padding.bottom, false, true);
    const Vector2 off = AlignOffset(0, blockH);
    // The remainder picks left, centre or right: 100 wide in 300 lands at 0, 100 or 200 past the
    // left padding.
    const int col = static_cast<int>(childAlignment) % 3;
    float y = padding.top + (resizeToFit ? 0 : off.y);
    for (Transform* c : children) {
        const Vector2 cs = SizeOf(*c);
        const float w = childControlWidth ? availW : cs.x;
        const float x = padding.left + (col == 0 ? 0 : (col == 1 ? (availW - w) / 2 : availW - w));
        Put(*c, x, y, w, cs.y);
        y += cs.y + spacing;
    }
}
