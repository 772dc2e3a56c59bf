#pragma once

#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// The eraser: the round brush in the canvas's background colour, in three sizes; a colouring
// page's outlines are spared.
class EraserTool : public PaintTool {
  public:
    std::string_view Name() const override { return "eraser"; }
    bool UsesSize() const override { return true; }
    std::optional<paint::ToolEntry> Painter() const override;
    std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                              const FingerChoice& finger) const override;
};

}  // namespace painting::tools
