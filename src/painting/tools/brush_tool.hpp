#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The paint brush: the round brush in the chosen colour, in three sizes.
class BrushTool : public PaintTool {
  public:
    std::string_view Name() const override { return "brush"; }
    bool UsesSize() const override { return true; }
    std::optional<paint::ToolEntry> Painter() const override;
    std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                              const FingerChoice& finger) const override;
};

}  // namespace painting::tools
