/*
 * Supplies the round brush's painter entry and the kit's stroke settings for the finger's chosen
 * size; the painting itself happens elsewhere.
 */
#include "painting/tools/brush_tool.hpp"

#include "painting/tools/round_brush.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

std::optional<paint::ToolEntry> BrushTool::Painter() const {
    return RoundBrush::Entry();
}

std::optional<paint::BrushSettings> BrushTool::Brush(ToolKit& kit,
                                                     const FingerChoice& finger) const {
    return kit.StrokeBrush(finger.sizeIndex);
}

}  // namespace painting::tools
