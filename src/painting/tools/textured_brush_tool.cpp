/*
 * Sets up the round brush to paint a tinted kit texture in place of plain colour.
 */
#include "painting/tools/textured_brush_tool.hpp"

#include "painting/tools/round_brush.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

std::optional<paint::ToolEntry> TexturedBrushTool::Painter() const {
    return RoundBrush::Entry();
}

std::optional<paint::BrushSettings> TexturedBrushTool::Brush(ToolKit& kit,
                                                             const FingerChoice& finger) const {
    paint::BrushSettings brush = kit.StrokeBrush(finger.sizeIndex);
    brush.brushMode = paint::BrushProperties::Pattern;
    // texture_ points to a member of the kit, so the texture is looked up on every call; the kit's
    // cache spares tinting it again for the same colour.
    brush.pattenTexture = kit.TintedPattern(kit.*texture_, kit.chosenColor);
    return brush;
}

}  // namespace painting::tools
