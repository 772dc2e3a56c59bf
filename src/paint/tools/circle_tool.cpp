/*
 * Paints discs by the brush mode, for a press as for the replay of its undo step, through the
 * canvas's circle calls.
 */
#include "paint/tools/circle_tool.hpp"

namespace paint {

void CircleTool::Dab(ToolCanvas& canvas, int x, int y) const {
    if (canvas.Brush().brushMode == BrushProperties::Pattern) {
        canvas.PatternCircle(x, y);
    } else if (canvas.Brush().brushMode == BrushProperties::Default) {
        canvas.Circle(x, y);
    }
}

void CircleTool::ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const {
    canvas.LineOfCircles(start, end);
}

void CircleTool::Replay(ToolCanvas& canvas, const UStep& step, ReplayPass /*pass*/) const {
    if (canvas.Brush().brushMode == BrushProperties::Pattern) {
        canvas.ReadPatternImage(step.settings.pattenTexture);
    } else if (canvas.Brush().brushMode != BrushProperties::Default) {
        // Dab paints nothing in the remaining modes, so the replay stops before it walks the
        // positions.
        return;
    }
    DabAtEachPosition(canvas, step);
}

}  // namespace paint
