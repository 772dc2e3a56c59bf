#include "painting/tools/finger_stroke.hpp"

#include <algorithm>
#include <cmath>

#include "paint/tiskora.hpp"
#include "painting/tools/tool_kit.hpp"

namespace painting::tools {

bool SameBrush(const paint::BrushSettings& a, const paint::BrushSettings& b) {
    return a.brushMode == b.brushMode && a.connectBrushStokes == b.connectBrushStokes &&
           a.paintColor == b.paintColor && a.brushSize == b.brushSize &&
           a.useAdditiveColors == b.useAdditiveColors &&
           a.brushAlphaStrength == b.brushAlphaStrength && a.drawMode == b.drawMode &&
           a.useLockArea == b.useLockArea && a.useMaskLayerOnly == b.useMaskLayerOnly &&
           a.useThreshold == b.useThreshold && a.canDrawOnBlack == b.canDrawOnBlack &&
           a.useMaskImage == b.useMaskImage && a.customBrush == b.customBrush &&
           a.useCustomBrushAlpha == b.useCustomBrushAlpha && a.pattenTexture == b.pattenTexture;
}

FingerStroke::~FingerStroke() = default;

void FingerStroke::Record(ToolKit& kit, const paint::BrushSettings& brush, paint::StepKind kind,
                          engine::Vec2 at) {
    if (!kit.Engine().undoEnabled) {
        return;
    }
    if (step_ && (step_->type != kind || !SameBrush(step_->settings, brush))) {
        Finish(kit);
    }
    if (!step_) {
        step_ = std::make_unique<paint::UStep>();
        step_->type = kind;
        step_->SetStepPropertiesFromEngine(kit.Engine());
    }
    step_->drawCoordinates.push_back(at);
}

void FingerStroke::Dab(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 at,
                       const paint::BrushSettings* recordAs) {
    paint::Tiskora& engine = kit.Engine();
    // The undo replay truncates recorded positions the same way.
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    lastDab_ = at;
    if (brush.useLockArea) {
        // The area is found by the engine's lock; the dab is painted (and recorded) with the
        // brush cut to it, so it comes back the same from the history whatever the lock mask
        // holds by then.
        kit.LockTo(anchor_);
        paint::BrushSettings clipped = brush;
        clipped.useLockArea = false;
        clipped.customBrush = kit.ClippedToLock(brush.customBrush, x, y);
        if (!clipped.customBrush) {
            return;  // wholly outside the area
        }
        Dab(kit, clipped, at, recordAs);
        return;
    }
    kit.Apply(brush);
    engine.DrawCustomBrush2(x, y);
    engine.textureNeedsUpdate = true;
    if (recordAs != nullptr) {
        // Only the record's settings: the bytes painted with are already the right ones.
        engine.Brush() = *recordAs;
        Record(kit, *recordAs, paint::StepKind::BitmapStroke, at);
    } else {
        Record(kit, brush, paint::StepKind::BitmapStroke, at);
    }
}

void FingerStroke::DabLine(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 to,
                           float spacing) {
    for (const engine::Vec2 at : LineTowards(to, spacing)) {
        Dab(kit, brush, at);
    }
}

std::vector<engine::Vec2> FingerStroke::LineTowards(engine::Vec2 to, float spacing) const {
    if (!lastDab_) {
        return {to};
    }
    // The dabs step a whole number of pixels along the line's major axis, so that the brush
    // (which lands on whole pixels) meets every column of a flat line, or every row of a steep
    // one, equally often: the stroke covers them all alike.
    const engine::Vec2 from = *lastDab_;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const bool flat = std::abs(dx) >= std::abs(dy);
    const float major = flat ? dx : dy;
    const float majorLength = std::abs(major);
    if (!(length > 0.0f)) {
        return {};
    }
    const float step = std::max(1.0f, std::round(std::max(1.0f, spacing) * majorLength / length));
    std::vector<engine::Vec2> points;
    if (!(majorLength >= step)) {
        return points;
    }
    const int count = static_cast<int>(majorLength / step);
    points.reserve(static_cast<std::size_t>(count));
    const float direction = major > 0.0f ? 1.0f : -1.0f;
    for (int i = 1; i <= count; ++i) {
        const float along = direction * step * static_cast<float>(i);
        const float t = along / major;
        points.push_back(flat ? engine::Vec2{from.x + along, from.y + dy * t}
                              : engine::Vec2{from.x + dx * t, from.y + along});
    }
    return points;
}

void FingerStroke::Fill(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 at) {
    paint::Tiskora& engine = kit.Engine();
    kit.Apply(brush);
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y);
    if (brush.useThreshold) {
        if (brush.useMaskLayerOnly) {
            engine.FloodFillMaskOnlyWithThreshold(x, y);
        } else {
            engine.FloodFillWithThreshold(x, y);
        }
    } else if (brush.useMaskLayerOnly) {
        engine.FloodFillMaskOnly(x, y);
    } else {
        engine.FloodFill(x, y);
    }
    engine.textureNeedsUpdate = true;
    // Fills leave their visited set in the lock mask.
    kit.ForgetLock();
    Record(kit, brush, paint::StepKind::FloodFill, at);
    Finish(kit);
}

void FingerStroke::Finish(ToolKit& kit) {
    if (step_) {
        kit.AddStep(std::move(step_));
        step_.reset();
    }
}

}  // namespace painting::tools
