#include "painting/tools/bucket_tool.hpp"

#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

void BucketTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    // The threshold fill on the picture itself stops at every painted line, and a page's
    // outlines are painted lines of pure black that it never paints over.
    paint::BrushSettings brush = kit.StrokeBrush(0);
    brush.drawMode = paint::DrawMode::FloodFill;
    brush.useThreshold = true;
    brush.useMaskLayerOnly = false;
    brush.useLockArea = false;
    finger.Fill(kit, brush, at);
}

void BucketTool::Move(ToolKit&, FingerStroke&, engine::Vec2) const {}

}  // namespace painting::tools
