#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The bucket: fills the touched area with the chosen colour, up to lines already painted and a
// colouring page's outlines. One fill per touch.
class BucketTool : public PaintTool {
  public:
    std::string_view Name() const override { return "bucket"; }

    void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
    void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const override;
};

}  // namespace painting::tools
