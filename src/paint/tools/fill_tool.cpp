/*
 * Turns a dab into one flood fill of the canvas and answers the stroke input so that neither
 * resting nor dragging fills again.
 */
#include "paint/tools/fill_tool.hpp"

#include "paint/kernels/flood_fill.hpp"

namespace paint {

void FillTool::Dab(ToolCanvas& canvas, int x, int y) const {
    const BrushSettings& brush = canvas.Brush();
    // NeedsOf in undo_checkpoints.cpp makes the same choice from the same two flags to tell what a
    // replayed fill depends on, so a new variant has to be handled in both.
    switch (kernels::ChooseFloodFill({brush.useThreshold, brush.useMaskLayerOnly})) {
        case kernels::FloodFillVariant::FloodFill:
            canvas.FloodFill(x, y);
            return;
        case kernels::FloodFillVariant::FloodFillMaskOnly:
            canvas.FloodFillMaskOnly(x, y);
            return;
        case kernels::FloodFillVariant::FloodFillWithThreshold:
            canvas.FloodFillWithThreshold(x, y);
            return;
        case kernels::FloodFillVariant::FloodFillMaskOnlyWithThreshold:
            canvas.FloodFillMaskOnlyWithThreshold(x, y);
            return;
    }
}

bool FillTool::PaintsAgainAtRest(const BrushSettings& /*brush*/) const {
    return false;
}

std::vector<engine::Vec2> FillTool::StrokeDabs(const BrushSettings& /*brush*/,
                                               std::optional<engine::Vec2> /*from*/,
                                               engine::Vec2 /*to*/) const {
    return {};
}

}  // namespace paint
