#include "paint/tool_strokes.hpp"

#include <vector>

#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tool_table.hpp"

namespace paint {

namespace {

// An area of more runs than this (a dithered mask layer) is built again instead of kept, so a
// finger's kept area stays below a megabyte.
constexpr std::size_t kMaxKeptRuns = std::size_t{1} << 16;

}  // namespace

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
        KeepToLockArea(finger, canvas, brush);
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
    {
        if (brush.useLockArea) {
            canvas.OpenLockWindow();  // after the undo manager has seen the lock mask settled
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
    }
    canvas.CloseLockWindow();
    engine_.textureNeedsUpdate = true;
    if (kind == StepKind::FloodFill) {
        lockedPixel_.reset();  // the fills leave their visited set in the lock mask
    }
}

void ToolStrokes::ForgetLock() {
    lockedPixel_.reset();
    for (const auto& finger : fingers_) {
        if (finger) {
            finger->area.reset();
        }
    }
}

void ToolStrokes::KeepAreas(bool keep) {
    keepAreas_ = keep;
    ForgetLock();
}

std::optional<ToolStrokes::AreaKey> ToolStrokes::KeyOf(std::pair<int, int> pixel,
                                                       const BrushSettings& brush) {
    // An area found on the picture changes as it is painted; only the mask layer's stay.
    const std::vector<std::uint8_t>& mask = engine_.maskPixels;
    const auto pixels = static_cast<std::size_t>(engine_.TexWidth()) *
                        static_cast<std::size_t>(engine_.TexHeight());
    if (!brush.useMaskLayerOnly || mask.empty() || mask.size() != pixels * 4) {
        return std::nullopt;
    }
    AreaKey key;
    key.pixel = pixel;
    key.useThreshold = brush.useThreshold;
    key.canDrawOnBlack = brush.canDrawOnBlack;
    key.mask = mask.data();
    key.maskSize = mask.size();
    key.maskVersion = engine_.MaskLayerVersion();
    key.width = engine_.TexWidth();
    key.height = engine_.TexHeight();
    if (brush.useThreshold) {
        key.threshold = engine_.paintThreshold;  // the test reads the start colour alone
        key.paintColor = {-1, -1, -1, -1};
        return key;
    }
    // A channel passes when it equals the start colour's or the paint colour's; a paint colour
    // channel equal to the start colour's, or that no pixel of the mask layer has, lets nothing
    // more pass, whatever its value.
    if (maskValues_.mask != mask.data() || maskValues_.size != mask.size() ||
        maskValues_.version != key.maskVersion) {
        maskValues_.mask = mask.data();
        maskValues_.size = mask.size();
        maskValues_.version = key.maskVersion;
        maskValues_.present = {};
        for (std::size_t i = 0; i < mask.size(); i += 4) {
            for (std::size_t c = 0; c < 4; ++c) {
                maskValues_.present[c][mask[i + c]] = true;
            }
        }
    }
    const std::array<std::uint8_t, 4> paint = {brush.paintColor.r, brush.paintColor.g,
                                               brush.paintColor.b, brush.paintColor.a};
    const std::size_t start =
        (static_cast<std::size_t>(pixel.second) * static_cast<std::size_t>(key.width) +
         static_cast<std::size_t>(pixel.first)) *
        4;
    for (std::size_t c = 0; c < 4; ++c) {
        const bool adds = maskValues_.present[c][paint[c]] && mask[start + c] != paint[c];
        key.paintColor[c] = adds ? paint[c] : -1;
    }
    return key;
}

void ToolStrokes::KeepToLockArea(Finger& finger, ToolCanvas& canvas, const BrushSettings& brush) {
    // One lock mask serves every finger: it stands for another area only when a finger's dabs
    // need it. An area found once is kept by its runs; the mask is built again only for an area
    // not known yet (or no longer what it was).
    const std::pair<int, int> pixel = canvas.LockPixelNear(finger.anchor);
    if (lockedPixel_ != pixel || !canvas.LockHolds(pixel)) {
        const std::optional<AreaKey> key = keepAreas_ ? KeyOf(pixel, brush) : std::nullopt;
        const bool kept = key && finger.area && finger.area->key == *key &&
                          canvas.StandForLockArea(finger.area->runs);
        if (!kept) {
            const int builds = canvas.LockBuilds();
            canvas.LockAreaOf(pixel);
            const std::vector<kernels::FillSpan>* runs = canvas.LockAreaRuns();
            if (key && canvas.LockBuilds() != builds && runs != nullptr &&
                runs->size() <= kMaxKeptRuns) {
                finger.area = KeptArea{*key, *runs};
            } else {
                finger.area.reset();
            }
        }
        lockedPixel_ = pixel;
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
