/*
 * Paints discs of the tiled pattern for dabs and joining lines; a replay reads the step's own
 * pattern before dabbing at its positions.
 */
#include "paint/tools/pattern_tool.hpp"

namespace paint {

void PatternTool::Dab(ToolCanvas& canvas, int x, int y) const {
    canvas.PatternCircle(x, y);
}

void PatternTool::ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const {
    canvas.LineOfPatternCircles(start, end);
}

void PatternTool::Replay(ToolCanvas& canvas, const UStep& step, ReplayPass /*pass*/) const {
    canvas.ReadPatternImage(step.settings.pattenTexture);
    DabAtEachPosition(canvas, step);
}

}  // namespace paint
