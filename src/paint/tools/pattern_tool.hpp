#pragma once

#include "paint/tool.hpp"

namespace paint {

// The pattern circle (drawing mode "Pattern"): a disc of the tiled pattern, whatever the brush
// mode, joined by a line of such discs. Its presses are recorded as vector strokes.
class PatternTool : public Tool {
  public:
    void Dab(ToolCanvas& canvas, int x, int y) const override;
    void ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const override;
    // Reads the step's pattern and paints its discs again, as the press painted them.
    void Replay(ToolCanvas& canvas, const UStep& step, ReplayPass pass) const override;
};

}  // namespace paint
