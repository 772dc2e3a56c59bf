#include "painting/tools/crayon_tool.hpp"

#include "painting/tools/brush_tool.hpp"
#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

// The pattern brush through the round bitmap brush: every pixel of the disc takes the pattern,
// fixed to the canvas, so dabs join without seams; the pattern is tinted with the colour of the
// moment, so the rainbow flows through the stroke.
paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at) {
    paint::BrushSettings brush = kit.StrokeBrushAt(finger.SizeIndex(), at);
    brush.brushMode = paint::BrushProperties::Pattern;
    brush.pattenTexture = kit.TintedPattern(kit.crayonPattern, kit.chosenColor);
    return brush;
}

}  // namespace

void CrayonTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    PressRound(kit, finger, at, &Brush);
}

void CrayonTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    MoveRound(kit, finger, at, &Brush);
}

}  // namespace painting::tools
