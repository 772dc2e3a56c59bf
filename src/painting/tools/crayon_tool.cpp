#include "painting/tools/crayon_tool.hpp"

#include "painting/tools/brush_tool.hpp"
#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

// The pattern brush through the round bitmap brush: every pixel of the disc takes the pattern,
// fixed to the canvas, so dabs join without seams; the pattern is tinted with the colour of the
// moment, so the rainbow flows through the stroke.
paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger) {
    paint::BrushSettings brush = kit.StrokeBrush(finger.SizeIndex());
    brush.brushMode = paint::BrushProperties::Pattern;
    brush.pattenTexture = kit.TintedPattern(kit.crayonPattern, kit.chosenColor);
    return brush;
}

}  // namespace

void CrayonTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    finger.Dab(kit, Brush(kit, finger), at);
}

void CrayonTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    finger.DabLine(kit, Brush(kit, finger), at, RoundDabSpacing(kit, finger.SizeIndex()));
}

}  // namespace painting::tools
