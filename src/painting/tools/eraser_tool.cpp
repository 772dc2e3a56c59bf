#include "painting/tools/eraser_tool.hpp"

#include "paint/tiskora.hpp"
#include "painting/tools/brush_tool.hpp"
#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

// The round brush in the background colour. It is not held inside an area, but on a colouring
// page it spares black, so the outlines stay.
paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at) {
    paint::BrushSettings brush = kit.StrokeBrushAt(finger.SizeIndex(), at);
    brush.paintColor = kit.Engine().clearColor;
    brush.useLockArea = false;
    brush.useMaskLayerOnly = false;
    return brush;
}

}  // namespace

void EraserTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    PressRound(kit, finger, at, &Brush);
}

void EraserTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    MoveRound(kit, finger, at, &Brush);
}

}  // namespace painting::tools
