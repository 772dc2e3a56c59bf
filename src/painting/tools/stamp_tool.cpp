#include "painting/tools/stamp_tool.hpp"

#include <optional>

#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

// The stamp's own pixels, copied through its shape; it may cross a page's areas but not its
// outlines.
paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger) {
    paint::BrushSettings brush = kit.StrokeBrush(0);
    const std::optional<engine::Rgba8> tint =
        kit.rainbowChosen ? std::nullopt : std::optional<engine::Rgba8>(kit.chosenColor);
    brush.customBrush = kit.Stamp(finger.StampIndex(), tint);
    brush.brushSize = kit.StampSide();
    brush.brushMode = paint::BrushProperties::Simple;
    brush.useAdditiveColors = false;
    brush.useCustomBrushAlpha = false;
    brush.useLockArea = false;
    brush.useMaskLayerOnly = false;
    return brush;
}

// The undo history repaints nothing in the brush's own colours, so the stamp is recorded as
// the pattern brush with the stamp as a pattern placed for this position: the same shape
// painting the same pixels.
void StampAt(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) {
    const paint::BrushSettings brush = Brush(kit, finger);
    if (!brush.customBrush) {
        return;
    }
    paint::BrushSettings recorded = brush;
    recorded.brushMode = paint::BrushProperties::Pattern;
    recorded.pattenTexture =
        ToolKit::StampPattern(*brush.customBrush, static_cast<int>(at.x), static_cast<int>(at.y));
    finger.Dab(kit, brush, at, &recorded);
}

}  // namespace

void StampTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    StampAt(kit, finger, at);
}

void StampTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    for (const engine::Vec2 point : finger.LineTowards(at, static_cast<float>(kit.StampSide()))) {
        StampAt(kit, finger, point);
    }
}

}  // namespace painting::tools
