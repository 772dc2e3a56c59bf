#pragma once

#include <string>

#include "engine/graphics/texture.hpp"
#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// A textured brush: the round brush filled with a texture of the kit (red: share of colour,
// green: lightness) tinted with the chosen colour of the moment, fixed to the canvas so dabs
// join without seams and the rainbow flows through the stroke. The crayon's wax grain and the
// glitter's flakes are two of them.
class TexturedBrushTool : public PaintTool {
  public:
    TexturedBrushTool(std::string name, engine::TextureHandle ToolKit::*texture)
        : name_(std::move(name)), texture_(texture) {}

    std::string_view Name() const override { return name_; }
    bool UsesSize() const override { return true; }
    std::optional<paint::ToolEntry> Painter() const override;
    std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                              const FingerChoice& finger) const override;

  private:
    std::string name_;
    engine::TextureHandle ToolKit::*texture_;
};

}  // namespace painting::tools
