#pragma once

#include "paint/tool.hpp"

namespace paint {

// The vector brush (drawing mode "Default"): a disc in the paint colour, or a disc of the tiled
// pattern when the brush mode is Pattern; the other brush modes paint nothing. Its connecting
// line is of plain discs whatever the brush mode.
class CircleTool : public Tool {
  public:
    void Dab(ToolCanvas& canvas, int x, int y) const override;
    void ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const override;
    // Paints again by the step's brush mode, reading its pattern first for Pattern.
    void Replay(ToolCanvas& canvas, const UStep& step, ReplayPass pass) const override;
};

}  // namespace paint
