/*
 * Places the children row by row in cells of one size. Columns() settles how many fit side by
 * side, the row count follows from it, and Arrange() aligns the whole block inside the padding.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

int GridLayoutGroup::Columns() const {
    // A fixed count wins over the width available.
    if (constraintCount > 0) return constraintCount;
    const Rect r = transform().ScreenRect();
    const float avail = r.w - padding.left - padding.right;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // The last cell needs no spacing after it, hence the extra spacing.x: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps rounding from losing a column
    // that fits exactly.
    return std::max(1, static_cast<int>(std::floor((avail + spacing.x) / step + 1e-4f)));
}

int GridLayoutGroup::Rows() const {
    const int n = static_cast<int>(LayoutChildren().size());
    const int cols = Columns();
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    return n == 0 ? 0 : (n + cols - 1) / cols;
}

void GridLayoutGroup::Arrange() {
    const auto children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    const int cols = Columns();
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    const int usedCols = std::min(n, cols);
    const float blockW = usedCols > 0 ? usedCols * cellSize.x + (usedCols - 1) * spacing.x : 0;
    const float blockH = rows > 0 ? rows * cellSize.y + (rows - 1) * spacing.y : 0;
    if (resizeToFit) ResizeTo(0, padding.top + blockH + padding.bottom, false, true);
    Vector2 off = AlignOffset(blockW, blockH);
    // The height now matches the block, so there is no spare to share out.
    if (resizeToFit) off.y = 0;
    for (int i = 0; i < n; ++i) {
        const int col = i % cols, row = i / cols;
        Put(*children[i], padding.left + off.x + col * (cellSize.x + spacing.x),
            padding.top + off.y + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}
