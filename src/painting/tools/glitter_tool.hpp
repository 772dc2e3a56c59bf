#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// Glitter: the round brush filled with sparkling flakes of the chosen colour.
class GlitterTool : public PaintTool {
  public:
    std::string_view Name() const override { return "glitter"; }
    bool UsesSize() const override { return true; }
    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

}  // namespace painting::tools
