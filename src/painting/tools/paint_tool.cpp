/*
 * Gives tools their default finger handling: each press and move asks Brush afresh and passes the
 * result to the kit's strokes under the finger's number, so a colour that changes mid-stroke
 * reaches the next move.
 */
#include "painting/tools/paint_tool.hpp"

#include "paint/tool_strokes.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

void PaintTool::Press(ToolKit& kit, int finger, const FingerChoice& choice, engine::Vec2 at) const {
    if (const std::optional<paint::BrushSettings> brush = Brush(kit, choice)) {
        kit.Strokes().Press(finger, *brush, at);
    }
}

void PaintTool::Move(ToolKit& kit, int finger, const FingerChoice& choice, engine::Vec2 at) const {
    if (const std::optional<paint::BrushSettings> brush = Brush(kit, choice)) {
        kit.Strokes().Move(finger, *brush, at);
    }
}

void PaintTool::Release(ToolKit& kit, int finger) const {
    kit.Strokes().Lift(finger);
}

}  // namespace painting::tools
