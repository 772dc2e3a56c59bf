#pragma once

#include "engine/core/fields.hpp"

#include <cstdint>

#include "paint/brush_properties.hpp"

namespace paint {

// What a pointer does on the canvas: the tool that paints (paint/tool_table.hpp has one for each
// of these four, and may have more). Values without a tool are kept as they are and paint nothing
// (stroke input logs them).
enum class DrawMode : std::int32_t {
    Default = 0,      // a filled circle, or a circle of pattern when brushMode is Pattern
    CustomBrush = 1,  // the bitmap brush
    FloodFill = 2,    // a tap fills the region under it
    Pattern = 3,      // a circle of the tiled pattern
};

// The vector brushes; the circle is the only one.
enum class VectorBrush : std::int32_t {
    Circle = 0,
};

}  // namespace paint

// The enumerators by name, for the scene fields that hold them.
template <>
const engine::EnumNames& engine::EnumNamesOf<paint::DrawMode>();
template <>
const engine::EnumNames& engine::EnumNamesOf<paint::BrushProperties>();
template <>
const engine::EnumNames& engine::EnumNamesOf<paint::VectorBrush>();
