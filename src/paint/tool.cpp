/*
 * Supplies what a tool gets when it overrides only its dab: no connecting line, one dab at the
 * finger's new position, and a replay that dabs again at the recorded positions.
 */
#include "paint/tool.hpp"

#include "paint/kernels/line_walk.hpp"

namespace paint {

bool Tool::PaintsAgainAtRest(const BrushSettings& brush) const {
    return brush.useAdditiveColors;
}

void Tool::ConnectingLine(ToolCanvas& /*canvas*/, engine::Vec2 /*start*/,
                          engine::Vec2 /*end*/) const {}

void Tool::DabAt(ToolCanvas& canvas, engine::Vec2 at) const {
    Dab(canvas, kernels::TruncateToPixel(at.x), kernels::TruncateToPixel(at.y));
}

std::vector<engine::Vec2> Tool::StrokeDabs(const BrushSettings& /*brush*/,
                                           std::optional<engine::Vec2> /*from*/,
                                           engine::Vec2 to) const {
    return {to};
}

void Tool::Replay(ToolCanvas& canvas, const UStep& step, ReplayPass /*pass*/) const {
    DabAtEachPosition(canvas, step);
}

void Tool::DabAtEachPosition(ToolCanvas& canvas, const UStep& step) const {
    for (const engine::Vec2 position : step.drawCoordinates) {
        // Truncates as live stroke input does, so a recorded fractional position lands on the same
        // pixel again, in the order it was recorded.
        Dab(canvas, kernels::TruncateToPixel(position.x), kernels::TruncateToPixel(position.y));
    }
}

int PixelOf(float position) {
    return kernels::TruncateToPixel(position);
}

}  // namespace paint
