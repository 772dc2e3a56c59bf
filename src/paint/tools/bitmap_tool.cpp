/*
 * Stamps the brush image at a point, along a joining line and again at the positions of an undo
 * step, leaving the pixels to the canvas.
 */
#include "paint/tools/bitmap_tool.hpp"

namespace paint {

void BitmapTool::Dab(ToolCanvas& canvas, int x, int y) const {
    canvas.BitmapStamp(x, y);
}

void BitmapTool::ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const {
    canvas.LineOfBitmapStamps(start, end);
}

void BitmapTool::Replay(ToolCanvas& canvas, const UStep& step, ReplayPass pass) const {
    if (canvas.Brush().brushMode == BrushProperties::Pattern) {
        canvas.ReadBrushImage();
        canvas.ReadPatternImage(step.settings.pattenTexture);
    } else if (canvas.Brush().brushMode == BrushProperties::Default) {
        // The pass only picks this log text; the stamps are the same either way.
        canvas.Log().Info(pass == ReplayPass::Undo ? "DEF MODE" : "DEF-R MODE");
        canvas.ReadBrushImage();
    } else {
        return;
    }
    DabAtEachPosition(canvas, step);
}

}  // namespace paint
