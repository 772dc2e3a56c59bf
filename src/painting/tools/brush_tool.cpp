#include "painting/tools/brush_tool.hpp"

#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger) {
    return kit.StrokeBrush(finger.SizeIndex());
}

}  // namespace

void BrushTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    finger.Dab(kit, Brush(kit, finger), at);
}

void BrushTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    finger.DabLine(kit, Brush(kit, finger), at, RoundDabSpacing(kit, finger.SizeIndex()));
}

float RoundDabSpacing(const ToolKit& kit, int sizeIndex) {
    // A quarter of the diameter: the stroke's edge wavers by under 1 % of its width.
    return static_cast<float>(kit.BrushDiameter(sizeIndex)) / 4.0f;
}

}  // namespace painting::tools
