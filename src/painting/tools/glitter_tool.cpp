/*
 * Paints a finger's press and moves through the shared PressRound and MoveRound, handing both the
 * same callback, which builds the brush from the kit's glitterPattern for the finger and position
 * at hand.
 */
#include "painting/tools/glitter_tool.hpp"

#include "painting/tools/brush_tool.hpp"
#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at) {
    return RoundPatternBrush(kit, finger, at, kit.glitterPattern);
}

}  // namespace

void GlitterTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    PressRound(kit, finger, at, &Brush);
}

void GlitterTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    MoveRound(kit, finger, at, &Brush);
}

}  // namespace painting::tools
