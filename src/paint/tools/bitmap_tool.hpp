#pragma once

#include "paint/tool.hpp"

namespace paint {

// The bitmap brush (drawing mode "CustomBrush"): one stamp of the brush image, joined by a line
// of stamps.
class BitmapTool : public Tool {
  public:
    void Dab(ToolCanvas& canvas, int x, int y) const override;
    void ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const override;
    // Only the Pattern and Default brush modes are painted again, with the brush image read anew
    // (and the step's pattern for Pattern).
    void Replay(ToolCanvas& canvas, const UStep& step, ReplayPass pass) const override;
};

}  // namespace paint
