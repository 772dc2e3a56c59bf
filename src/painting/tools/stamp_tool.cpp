#include "painting/tools/stamp_tool.hpp"

#include <optional>

#include "painting/tools/finger_stroke.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

namespace {

paint::BrushSettings Brush(ToolKit& kit, const FingerStroke& finger) {
    paint::BrushSettings brush = kit.StrokeBrush(0);
    const std::optional<engine::Rgba8> tint =
        kit.rainbowChosen ? std::nullopt : std::optional<engine::Rgba8>(kit.chosenColor);
    brush.customBrush = kit.Stamp(finger.StampIndex(), tint);
    brush.brushSize = kit.StampSide();
    // The stamp's own pixels, copied; the stamp may cross a page's areas but not its outlines.
    brush.brushMode = paint::BrushProperties::Simple;
    brush.useLockArea = false;
    brush.useMaskLayerOnly = false;
    return brush;
}

}  // namespace

void StampTool::Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    const paint::BrushSettings brush = Brush(kit, finger);
    if (brush.customBrush) {
        finger.Dab(kit, brush, at);
    }
}

void StampTool::Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const {
    const paint::BrushSettings brush = Brush(kit, finger);
    if (brush.customBrush) {
        finger.DabLine(kit, brush, at, static_cast<float>(kit.StampSide()));
    }
}

}  // namespace painting::tools
