#include "painting/tools/eraser_tool.hpp"

#include "paint/tiskora.hpp"
#include "painting/tools/round_brush.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

std::optional<paint::ToolEntry> EraserTool::Painter() const {
    return RoundBrush::Entry();
}

std::optional<paint::BrushSettings> EraserTool::Brush(ToolKit& kit,
                                                      const FingerChoice& finger) const {
    // Not held inside an area, but on a colouring page it spares black, so the outlines stay.
    paint::BrushSettings brush = kit.StrokeBrush(finger.sizeIndex);
    brush.paintColor = kit.Engine().clearColor;
    brush.useLockArea = false;
    brush.useMaskLayerOnly = false;
    return brush;
}

}  // namespace painting::tools
