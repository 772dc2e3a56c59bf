#pragma once

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };  // fill rows first / columns first
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct GridPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lays the active children that have a WidgetRect out in a grid of equal cells, from the start
// corner of its own WidgetRect (inside the padding), along the start axis first. With a fixed
// column (row) count the rows (columns) grow as needed; Flexible fits as many cells along the start
// axis as the width (height) holds, at least one. Each child gets anchors at the top-left of the
// grid's rectangle, size cellSize and the place of its cell, its own pivot kept. Runs in its frame
// hook, or at once by Apply().
class GridLayout : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    Vec2 cellSize{100.0f, 100.0f};
    Vec2 spacing{};
    GridPadding padding;
    GridCorner startCorner = GridCorner::UpperLeft;
    GridAxis startAxis = GridAxis::Horizontal;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;  // at least 1

    void OnFrame() override { Apply(); }
    void Apply();

    // Columns and rows that `cells` cells take, and the size the grid needs for them (padding
    // included).
    struct Shape {
        int columns = 0;
        int rows = 0;
    };
    Shape ShapeFor(int cells) const;
    Vec2 PreferredSize(int cells) const;
};

}  // namespace engine
