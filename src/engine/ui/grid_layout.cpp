/*
 * Arranges child widgets in a grid of equal cells. ShapeFor turns a cell count into columns and
 * rows, and both PreferredSize and Apply build on it, so the size reported and the layout made
 * agree for the same count. Apply collects the children, gives each index a column and row,
 * mirrors them for the start corner and writes the child's rectangle. It keeps no state between
 * calls and redoes the whole layout each time.
 */
#include "engine/ui/grid_layout.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/scene_object.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

// Division rounded up, for a non-negative `a` and positive `b`: 7 cells in lines of 3 need (7 + 2)
// / 3 = 3 lines.
int CeilDiv(int a, int b) {
    return (a + b - 1) / b;
}

// How many cells of `cell` with `gap` between them fit in `length`; at least one.
int FitCount(float length, float cell, float gap) {
    const float pitch = cell + gap;
    // Written as a negation so that NaN is caught too, along with a zero or negative pitch that
    // cannot be divided by.
    if (!(pitch > 0.0f)) {
        return 1;
    }
    // n cells have only n - 1 gaps, so one gap is added to the length: 320 with cells of 100 and
    // gaps of 10 gives 330 / 110 = 3. The small extra keeps rounding errors from losing a cell
    // that fits exactly.
    const float fit = std::floor((length + gap + 0.001f) / pitch);
    // Capped before the cast, because converting a float beyond the range of int is undefined.
    return fit >= 1.0f ? static_cast<int>(std::min(fit, 1.0e6f)) : 1;
}

}  // namespace

GridLayout::Shape GridLayout::ShapeFor(int cells) const {
    if (cells <= 0) {
        return {};
    }
    const int count = std::max(1, constraintCount);
    int perMainAxis = 1;
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            // When the fill runs down the columns, the fixed column count has to be turned into a
            // column length: 8 cells in 2 columns make 4 rows each.
            perMainAxis = startAxis == GridAxis::Horizontal ? count : CeilDiv(cells, count);
            break;
        case GridConstraint::FixedRowCount:
            perMainAxis = startAxis == GridAxis::Vertical ? count : CeilDiv(cells, count);
            break;
        case GridConstraint::Flexible: {
            const WidgetRect* rect = Object().GetComponent<WidgetRect>();
            const Vec2 size = rect != nullptr ? rect->RectSize() : Vec2{};
            perMainAxis =
                startAxis == GridAxis::Horizontal
                    ? FitCount(size.x - padding.left - padding.right, cellSize.x, spacing.x)
                    : FitCount(size.y - padding.top - padding.bottom, cellSize.y, spacing.y);
            break;
        }
    }
    // A line is never longer than the number of cells: 2 cells where 5 would fit make a grid 2
    // wide.
    const int along = std::min(perMainAxis, cells);
    const int across = CeilDiv(cells, perMainAxis);
    return startAxis == GridAxis::Horizontal ? Shape{along, across} : Shape{across, along};
}

Vec2 GridLayout::PreferredSize(int cells) const {
    const Shape shape = ShapeFor(cells);
    const auto extent = [](int n, float cell, float gap) {
        return n > 0 ? static_cast<float>(n) * cell + static_cast<float>(n - 1) * gap : 0.0f;
    };
    return {padding.left + padding.right + extent(shape.columns, cellSize.x, spacing.x),
            padding.top + padding.bottom + extent(shape.rows, cellSize.y, spacing.y)};
}

void GridLayout::Apply() {
    std::vector<WidgetRect*> items;
    for (SceneObject* child : Object().Children()) {
        if (child->ActiveSelf()) {
            if (WidgetRect* rect = child->GetComponent<WidgetRect>()) {
                items.push_back(rect);
            }
        }
    }
    const int n = static_cast<int>(items.size());
    // Without items the shape is 0 by 0, but then the loop below does not run and nothing is
    // divided by zero.
    const Shape shape = ShapeFor(n);
    const bool rightToLeft =
        startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    const bool bottomUp =
        startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        int column = 0;
        int row = 0;
        if (startAxis == GridAxis::Horizontal) {
            // With 3 columns, item 4 lands in column 1 of row 1.
            column = i % shape.columns;
            row = i / shape.columns;
        } else {
            row = i % shape.rows;
            column = i / shape.rows;
        }
        if (rightToLeft) {
            // Mirrors within the columns in use: of 3, column 0 becomes 2.
            column = shape.columns - 1 - column;
        }
        if (bottomUp) {
            row = shape.rows - 1 - row;
        }
        // The cell's top-left corner, measured right and down from the grid's top-left corner.
        const float left = padding.left + static_cast<float>(column) * (cellSize.x + spacing.x);
        const float down = padding.top + static_cast<float>(row) * (cellSize.y + spacing.y);
        WidgetRect& item = *items[static_cast<std::size_t>(i)];
        // Both anchors sit on the parent's top-left corner, so the size delta is the full cell
        // size.
        item.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
        item.SetSizeDelta(cellSize);
        const Vec2 pivot = item.Pivot();
        // The position is that of the pivot, with y pointing up, hence the minus sign and 1 -
        // pivot.y. A 100 by 100 cell at left 10, down 20 with a centred pivot goes to (60, -70).
        item.SetAnchoredPosition(
            {left + pivot.x * cellSize.x, -(down + (1.0f - pivot.y) * cellSize.y)});
    }
}

}  // namespace engine
