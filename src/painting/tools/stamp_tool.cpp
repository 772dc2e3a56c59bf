/*
 * Paints a chosen picture as a stamp, in two halves. StampTool::Brush puts the kit's picture and
 * its side into the brush settings, and StampPainter reads them back from there: customBrush is
 * the image it puts down, brushSize the distance between stamps in a drag. Live drags and replayed
 * steps both go through the painter.
 */
#include "painting/tools/stamp_tool.hpp"

#include <memory>

#include "paint/tool_strokes.hpp"
#include "painting/tools/dab_line.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

paint::ToolEntry StampPainter::Entry() {
    static const auto tool = std::make_shared<const StampPainter>();
    return {"Stamp", kMode, "Stamp", kStepKind, tool};
}

void StampPainter::Dab(paint::ToolCanvas& canvas, int x, int y) const {
    canvas.UseBrushImage(canvas.Brush().customBrush);
    canvas.BitmapStamp(x, y);
}

bool StampPainter::PaintsAgainAtRest(const paint::BrushSettings& /*brush*/) const {
    return false;
}

void StampPainter::ConnectingLine(paint::ToolCanvas& canvas, engine::Vec2 start,
                                  engine::Vec2 end) const {
    for (const engine::Vec2 at : StrokeDabs(canvas.Brush(), start, end)) {
        DabAt(canvas, at);
    }
}

std::vector<engine::Vec2> StampPainter::StrokeDabs(const paint::BrushSettings& brush,
                                                   std::optional<engine::Vec2> from,
                                                   engine::Vec2 to) const {
    return DabLine(from, to, static_cast<float>(brush.brushSize));
}

void StampPainter::Replay(paint::ToolCanvas& canvas, const paint::UStep& step,
                          paint::ReplayPass /*pass*/) const {
    paint::ReplayStroke(canvas, *this, step);
}

std::optional<paint::ToolEntry> StampTool::Painter() const {
    return StampPainter::Entry();
}

std::optional<paint::BrushSettings> StampTool::Brush(ToolKit& kit,
                                                     const FingerChoice& finger) const {
    // No tint makes the kit return the picture in its own colours.
    const std::optional<engine::Rgba8> tint =
        kit.rainbowChosen ? std::nullopt : std::optional<engine::Rgba8>(kit.chosenColor);
    // Size 0 is only a starting value; brushSize is replaced below.
    paint::BrushSettings brush = kit.StrokeBrush(0);
    brush.drawMode = StampPainter::kMode;
    brush.customBrush = kit.Stamp(finger.stampIndex, tint);
    // The kit has no picture for an index out of range or an empty slot; without a brush,
    // PaintTool's Press and Move paint nothing.
    if (!brush.customBrush) {
        return std::nullopt;
    }
    // The same side the kit scales the picture to, so image size and trail spacing agree.
    brush.brushSize = kit.StampSide();
    brush.brushMode = paint::BrushProperties::Simple;
    // Undoes what StrokeBrush set for round strokes; canDrawOnBlack keeps its value from there,
    // which is false on a page.
    brush.useAdditiveColors = false;
    brush.useCustomBrushAlpha = false;
    brush.useLockArea = false;
    brush.useMaskLayerOnly = false;
    return brush;
}

}  // namespace painting::tools
