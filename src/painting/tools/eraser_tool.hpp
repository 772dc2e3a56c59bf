#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The eraser: paints the canvas's background colour back, in three sizes; a colouring page's
// outlines are spared.
class EraserTool : public PaintTool {
  public:
    std::string_view Name() const override { return "eraser"; }
    bool UsesSize() const override { return true; }
    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

}  // namespace painting::tools
