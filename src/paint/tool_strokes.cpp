#include "paint/tool_strokes.hpp"

#include <vector>

#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tool_table.hpp"

namespace paint {

bool SameBrush(const BrushSettings& a, const BrushSettings& b) {
    return a.brushMode == b.brushMode && a.connectBrushStokes == b.connectBrushStokes &&
           a.paintColor == b.paintColor && a.brushSize == b.brushSize &&
           a.useAdditiveColors == b.useAdditiveColors &&
           a.brushAlphaStrength == b.brushAlphaStrength && a.drawMode == b.drawMode &&
           a.useLockArea == b.useLockArea && a.useMaskLayerOnly == b.useMaskLayerOnly &&
           a.useThreshold == b.useThreshold && a.canDrawOnBlack == b.canDrawOnBlack &&
           a.useMaskImage == b.useMaskImage && a.customBrush == b.customBrush &&
           a.useCustomBrushAlpha == b.useCustomBrushAlpha && a.pattenTexture == b.pattenTexture;
}

ToolStrokes::~ToolStrokes() = default;

bool ToolStrokes::Press(int finger, const BrushSettings& brush, engine::Vec2 at) {
    if (finger < 0 || finger >= kFingers) {
        return false;
    }
    Lift(finger);
    const ToolEntry* entry = ToolTable::Get().ForMode(brush.drawMode);
    if (entry == nullptr) {
        engine_.GetWorld().GetLog().Warning(
            "ToolStrokes: no tool paints the drawing mode " +
            std::to_string(static_cast<std::int32_t>(brush.drawMode)));
        return false;
    }
    auto& slot = fingers_[static_cast<std::size_t>(finger)];
    slot = std::make_unique<Finger>();
    slot->mode = brush.drawMode;
    slot->anchor = at;
    const engine::Vec2 points[] = {at};
    Paint(*slot, *entry->tool, entry->stepKind, brush, points);
    return true;
}

void ToolStrokes::Move(int finger, const BrushSettings& brush, engine::Vec2 to) {
    if (!IsDown(finger)) {
        return;
    }
    Finger& down = *fingers_[static_cast<std::size_t>(finger)];
    // The finger keeps the tool it went down with, whatever mode the brush names now.
    const ToolEntry* entry = ToolTable::Get().ForMode(down.mode);
    if (entry == nullptr) {
        return;
    }
    BrushSettings kept = brush;
    kept.drawMode = down.mode;
    const std::vector<engine::Vec2> points = entry->tool->StrokeDabs(kept, down.lastDab, to);
    Paint(down, *entry->tool, entry->stepKind, kept, points);
}

void ToolStrokes::LeaveCanvas(int finger) {
    if (IsDown(finger)) {
        fingers_[static_cast<std::size_t>(finger)]->lastDab.reset();
    }
}

void ToolStrokes::Lift(int finger) {
    if (IsDown(finger)) {
        Finish(*fingers_[static_cast<std::size_t>(finger)]);
        fingers_[static_cast<std::size_t>(finger)].reset();
    }
}

void ToolStrokes::LiftAll() {
    for (int finger = 0; finger < kFingers; ++finger) {
        Lift(finger);
    }
}

bool ToolStrokes::IsDown(int finger) const {
    return finger >= 0 && finger < kFingers && fingers_[static_cast<std::size_t>(finger)];
}

bool ToolStrokes::AnyDown() const {
    for (const auto& finger : fingers_) {
        if (finger) {
            return true;
        }
    }
    return false;
}

void ToolStrokes::Paint(Finger& finger, const Tool& tool, StepKind kind, const BrushSettings& brush,
                        std::span<const engine::Vec2> points) {
    if (points.empty()) {
        return;
    }
    engine_.Brush() = brush;
    ToolCanvas canvas(engine_);
    if (brush.useLockArea) {
        // One lock mask serves every finger: it is built again only when it holds another area.
        const std::pair<int, int> pixel = canvas.LockPixelNear(finger.anchor);
        if (lockedPixel_ != pixel || !canvas.LockHolds(pixel)) {
            canvas.LockAreaOf(pixel);
            lockedPixel_ = pixel;
        }
    }
    const bool recording = engine_.undoEnabled;
    if (recording && finger.step && !SameBrush(finger.step->settings, brush)) {
        Finish(finger);
    }
    if (recording && !finger.step) {
        finger.step = std::make_unique<UStep>();
        finger.step->type = kind;
        finger.step->settings = brush;
        if (brush.useLockArea) {
            finger.step->drawCoordinates.push_back(finger.anchor);
        }
    }
    // The finger's dabs of this frame are written in one pass where the brush allows it.
    const Tiskora::HeldDabs held(engine_);
    for (const engine::Vec2 at : points) {
        tool.DabAt(canvas, at);
        finger.lastDab = at;
        if (recording) {
            finger.step->drawCoordinates.push_back(at);
        }
    }
    engine_.textureNeedsUpdate = true;
    if (kind == StepKind::FloodFill) {
        lockedPixel_.reset();  // the fills leave their visited set in the lock mask
    }
}

void ToolStrokes::Finish(Finger& finger) {
    if (!finger.step) {
        return;
    }
    std::unique_ptr<UStep> step = std::move(finger.step);
    PaintUndoManager* manager = engine_.undoController.Get();
    if (manager == nullptr || !engine_.undoEnabled) {
        return;
    }
    const int before = manager->StepCount();
    manager->AddStep(std::move(step));
    if (manager->StepCount() != before) {
        ++addedSteps_;
    }
}

void ReplayStroke(ToolCanvas& canvas, const Tool& tool, const UStep& step) {
    std::span<const engine::Vec2> points = step.drawCoordinates;
    if (canvas.Brush().useLockArea && !points.empty()) {
        canvas.LockAreaOf(canvas.LockPixelNear(points.front()));
        points = points.subspan(1);
    }
    for (const engine::Vec2 at : points) {
        tool.DabAt(canvas, at);
    }
}

}  // namespace paint
