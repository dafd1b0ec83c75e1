#pragma once
// Cells of cellSize in rows from the top-left, constraintCount columns (when
// > 0; else as many as fit the width), spacing between cells.
#include "platform/ui/LayoutGroup.h"

class GridLayoutGroup : public LayoutGroup {
public:
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 0;  // columns

    // Columns and rows for the current children.
    int Columns() const;
    int Rows() const;

protected:
    void Arrange() override;
};
