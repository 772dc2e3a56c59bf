#include "painting/tools/bucket_tool.hpp"

#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

std::optional<paint::BrushSettings> BucketTool::Brush(ToolKit& kit,
                                                      const FingerChoice& /*finger*/) const {
    // The threshold fill on the picture itself stops at every painted line, and a page's
    // outlines are painted lines of pure black that it never paints over.
    paint::BrushSettings brush = kit.StrokeBrush(0);
    brush.drawMode = paint::DrawMode::FloodFill;
    brush.useThreshold = true;
    brush.useMaskLayerOnly = false;
    brush.useLockArea = false;
    return brush;
}

}  // namespace painting::tools
