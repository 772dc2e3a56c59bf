#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The crayon: the round brush filled with a wax crayon's grain in the chosen colour.
class CrayonTool : public PaintTool {
  public:
    std::string_view Name() const override { return "crayon"; }
    bool UsesSize() const override { return true; }
    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

}  // namespace painting::tools
