#include "painting/tools/brush_tool.hpp"

#include <algorithm>

#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at) {
    return kit.StrokeBrushAt(finger.SizeIndex(), at);
}

}  // namespace

void BrushTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    PressRound(kit, finger, at, &Brush);
}

void BrushTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    MoveRound(kit, finger, at, &Brush);
}

void PressRound(ToolKit& kit, FingerStroke& finger, engine::Vec2 at, RoundBrushFor brush) {
    finger.Dab(kit, brush(kit, finger, at), at);
}

void MoveRound(ToolKit& kit, FingerStroke& finger, engine::Vec2 to, RoundBrushFor brush) {
    for (const engine::Vec2 at : finger.LineTowards(to, RoundDabSpacing(kit, finger.SizeIndex()))) {
        finger.Dab(kit, brush(kit, finger, at), at);
    }
}

float RoundDabSpacing(const ToolKit& kit, int sizeIndex) {
    // Dabs overlap so closely that the scallops between them (s² / 4d deep for spacing s and
    // diameter d) stay well inside the soft rim: an eighth of the diameter, or the rim's width
    // for the smallest brush.
    return std::max(kit.EdgeSoftness(sizeIndex),
                    static_cast<float>(kit.BrushDiameter(sizeIndex)) / 8.0f);
}

paint::BrushSettings RoundPatternBrush(ToolKit& kit, const FingerStroke& finger, engine::Vec2 at,
                                       const engine::TextureHandle& pattern) {
    paint::BrushSettings brush = kit.StrokeBrushAt(finger.SizeIndex(), at);
    brush.brushMode = paint::BrushProperties::Pattern;
    brush.pattenTexture = kit.TintedPattern(pattern, kit.chosenColor);
    return brush;
}

}  // namespace painting::tools
