#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The bucket: fills the touched area with the chosen colour, up to lines already painted and a
// colouring page's outlines, with the engine's own fill tool. One fill per touch.
class BucketTool : public PaintTool {
  public:
    std::string_view Name() const override { return "bucket"; }
    std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                              const FingerChoice& finger) const override;
};

}  // namespace painting::tools
