#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// Stamps: the chosen picture centred where the finger lands, in its own colours with the rainbow
// chosen and in the chosen colour otherwise; a drag leaves a trail of them, one stamp apart.
class StampTool : public PaintTool {
  public:
    std::string_view Name() const override { return "stamp"; }

    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

}  // namespace painting::tools
