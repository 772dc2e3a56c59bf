#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The paint brush: a solid round brush in the chosen colour, in three sizes.
class BrushTool : public PaintTool {
  public:
    std::string_view Name() const override { return "brush"; }
    bool UsesSize() const override { return true; }
    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

// The distance between the dabs of a round brush of size `sizeIndex` along a line.
float RoundDabSpacing(const ToolKit& kit, int sizeIndex);

}  // namespace painting::tools
