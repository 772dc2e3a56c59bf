#pragma once

#include "paint/brush_settings.hpp"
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

// The brush of a round-brush tool for a dab of `finger` centred on `at`.
using RoundBrushFor = paint::BrushSettings (*)(ToolKit& kit, const FingerStroke& finger,
                                               engine::Vec2 at);
// The round-brush tools' press and move: a dab where the finger lands, then dabs along its way,
// each with the brush for its own position.
void PressRound(ToolKit& kit, FingerStroke& finger, engine::Vec2 at, RoundBrushFor brush);
void MoveRound(ToolKit& kit, FingerStroke& finger, engine::Vec2 to, RoundBrushFor brush);

// The pattern brush through the round bitmap brush: every pixel of the disc takes the kit's
// `Pattern`, fixed to the canvas, so dabs join without seams; the pattern is tinted with the colour
// of the moment, so the rainbow flows through the stroke.
paint::BrushSettings RoundPatternBrush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at,
                                       const engine::TextureHandle& pattern);

}  // namespace painting::tools
