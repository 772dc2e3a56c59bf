// Stroke input of the paint engine: pointer and touch frames become dabs, fills, connecting
// lines and undo steps; the frame ends with one upload.
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/tiskora_kernel_state.hpp"
#include "paint/tool_table.hpp"

namespace paint {

namespace {

// Two positions closer than this (squared distance) count as the same.
constexpr float kEqualPositionsSqr = 1e-10f;

bool SamePosition(engine::Vec2 a, engine::Vec2 b) {
    return (a - b).SqrMagnitude() < kEqualPositionsSqr;
}

float Distance(engine::Vec2 a, engine::Vec2 b) {
    return std::sqrt((a - b).SqrMagnitude());
}

std::string UnknownModeText(DrawMode mode) {
    return "TKR: Unknown drawing mode:" + std::to_string(static_cast<std::int32_t>(mode));
}

}  // namespace

void Tiskora::OnFrame() {
    if (!drawEnabled) {
        return;
    }
    if (multitouchEnabled) {
        TouchPaint();
    } else {
        MousePaint();
    }
    UpdateTexture();
}

engine::Vec2 Tiskora::PositionFromHit() const {
    return {hit.textureCoord.x * static_cast<float>(texWidth),
            hit.textureCoord.y * static_cast<float>(texHeight)};
}

bool Tiskora::HitIsOwnCollider() const {
    const engine::MeshCollider* own = Object().GetComponent<engine::MeshCollider>();
    return own != nullptr && hit.collider.Get() == own;
}

bool Tiskora::CastPointerRay() {
    const engine::Camera* camera = engine::Camera::Main(GetWorld());
    if (camera == nullptr) {
        hit = engine::RaycastHit{};
        return false;
    }
    engine::Vec2 screenPoint = GetWorld().GetInput().PointerPosition();
    if (useAlternativeRay) {
        const engine::SceneObject* source = raySource.Get();
        if (source == nullptr) {
            // Nothing to aim through: the ray misses, as it would off the canvas.
            hit = engine::RaycastHit{};
            return false;
        }
        const engine::Vec3 projected = camera->WorldToScreenPoint(source->Position());
        screenPoint = {projected.x, projected.y};
    }
    return engine::Raycast(GetWorld(), camera->ScreenPointToRay(screenPoint), hit,
                           engine::kUnlimitedDistance, paintLayerMask);
}

bool Tiskora::DrawAt(int x, int y) {
    const ToolEntry* entry = ToolTable::Get().ForMode(drawMode);
    if (entry == nullptr) {
        return false;
    }
    ToolCanvas canvas(*this);
    entry->tool->Dab(canvas, x, y);
    textureNeedsUpdate = true;
    return true;
}

void Tiskora::DrawConnectingLine(engine::Vec2 start, engine::Vec2 end) {
    if (const ToolEntry* entry = ToolTable::Get().ForMode(drawMode)) {
        ToolCanvas canvas(*this);
        entry->tool->ConnectingLine(canvas, start, end);
    }
}

void Tiskora::StartUndoStep() {
    auto step = std::make_unique<UStep>();
    const ToolEntry* entry = ToolTable::Get().ForMode(drawMode);
    // A mode without a tool records a bitmap stroke, which paints only if the mode is back.
    step->type = entry != nullptr ? entry->stepKind : StepKind::BitmapStroke;
    step->SetStepPropertiesFromEngine(*this);
    step->drawCoordinates.clear();
    drawUndoStep = std::move(step);
}

void Tiskora::MousePaint() {
    engine::Input& input = GetWorld().GetInput();

    if (input.TouchCount() == 1 && input.IsFingerClaimed(input.GetTouch(0).fingerId)) {
        return;
    }
    // The press's dab and connecting line of this frame are written in one pass.
    const HeldDabs held(*this);

    // A pointer found held with no press seen (it went down before painting was on, while the
    // other path ran, or while two touches were down) starts its press here, so it never joins
    // a line to an older stroke. A frame with two touches or more starts no press, but a
    // release seen in it still ends the press in progress.
    bool pressBegins = false;
    if (input.TouchCount() <= 1) {
        pressBegins = input.PointerDown() || (input.PointerHeld() && !pressInProgress);
        pressInProgress = pressInProgress || pressBegins;
    }
    if (input.PointerUp()) {
        pressInProgress = false;
    }

    if (pressBegins && useLockArea) {
        if (!CastPointerRay() || !HitIsOwnCollider()) {
            return;
        }
        input.SetMultiTouchEnabled(false);
        CreateAreaLockMask(
            kernels::TruncateToPixel(hit.textureCoord.x * static_cast<float>(texWidth)),
            kernels::TruncateToPixel(hit.textureCoord.y * static_cast<float>(texHeight)));
        if (undoEnabled) {
            StartUndoStep();
        }
    }

    if (input.PointerHeld() && input.TouchCount() <= 1) {
        if (!CastPointerRay() || !HitIsOwnCollider()) {
            wentOutside = true;
            return;
        }
        pixelUVOld = pixelUV;
        pixelUV = PositionFromHit();
        if (wentOutside) {
            // The stroke restarts where the pointer came back; no line joins it to where it left.
            pixelUVOld = pixelUV;
            wentOutside = false;
        }
        // The first frame of a press always paints; only a pointer resting later is skipped.
        const bool samePosition = !pressBegins && SamePosition(pixelUV, pixelUVOld);
        const int x = kernels::TruncateToPixel(pixelUV.x);
        const int y = kernels::TruncateToPixel(pixelUV.y);
        if (const ToolEntry* entry = ToolTable::Get().ForMode(drawMode)) {
            if (!samePosition || entry->tool->PaintsAgainAtRest(Brush())) {
                DrawAt(x, y);
            }
        } else {
            GetLog().Warning(UnknownModeText(drawMode));
        }
        if (undoEnabled) {
            if (!drawUndoStep) {
                StartUndoStep();
            }
            drawUndoStep->drawCoordinates.push_back(pixelUV);
        }
    }

    if (pressBegins) {
        if (!CastPointerRay() || !HitIsOwnCollider()) {
            return;
        }
        // The first dab of this press is painted; do not join it to the previous stroke.
        pixelUVOld = pixelUV;
    }

    if (connectBrushStokes && Distance(pixelUV, pixelUVOld) > static_cast<float>(brushSize) &&
        input.TouchCount() <= 1) {
        if (input.TouchCount() == 1 && input.GetTouch(0).phase != engine::TouchPhase::Stationary) {
            DrawConnectingLine(pixelUVOld, pixelUV);
        }
        textureNeedsUpdate = true;
        pixelUVOld = pixelUV;
    }

    if (input.PointerUp() && input.TouchCount() <= 1 && drawEnabled && drawUndoStep &&
        undoEnabled) {
        if (PaintUndoManager* manager = undoController.Get()) {
            manager->AddStep(std::move(drawUndoStep));
        } else {
            // Nobody would own the step; drop it rather than let the next press extend it.
            GetLog().Warning("TKR: an undo step was finished but no undo manager receives it");
        }
        drawUndoStep.reset();
    }
}

void Tiskora::TouchPaint() {
    engine::Input& input = GetWorld().GetInput();
    // Looked up once a frame, not once a finger.
    const engine::Camera* camera =
        input.TouchCount() > 0 ? engine::Camera::Main(GetWorld()) : nullptr;
    for (int i = 0; i < input.TouchCount(); ++i) {
        touch = input.GetTouch(i);
    }
    for (int i = 0; i < input.TouchCount(); ++i) {
        touch = input.GetTouch(i);
        const std::int32_t finger = touch.fingerId;
        if (input.IsFingerClaimed(finger)) {
            continue;
        }
        // Only ids 0..19 have position slots; other fingers are ignored.
        if (finger < 0 || static_cast<std::size_t>(finger) >= pixelUVs.size() ||
            static_cast<std::size_t>(finger) >= pixelUVOlds.size()) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(finger);
        // This finger's dab and connecting line of this frame are written in one pass.
        const HeldDabs held(*this);
        // A finger begins where this path first finds it on the canvas: one whose beginning it
        // did not see, or that began off the canvas, begins there, so no line joins it to where
        // its id last painted. The end of a finger never found on the canvas paints nothing.
        engine::TouchPhase phase = touch.phase;
        const bool ends =
            phase == engine::TouchPhase::Ended || phase == engine::TouchPhase::Canceled;
        const bool wasLive = liveFingerSlots[slot];
        if (!wasLive) {
            if (ends) {
                continue;
            }
            phase = engine::TouchPhase::Began;
        }
        bool struck = false;
        if (phase == engine::TouchPhase::Began || phase == engine::TouchPhase::Moved) {
            struck = camera != nullptr &&
                     engine::Raycast(GetWorld(), camera->ScreenPointToRay(touch.position), hit,
                                     engine::kUnlimitedDistance, paintLayerMask);
            if (struck) {
                pixelUVOlds[slot] = pixelUVs[slot];
                pixelUVs[slot] = PositionFromHit();
                if (fingerOffCanvas[slot]) {
                    // Back on the canvas (or on it for the first time in this press): the stroke
                    // starts here; no line joins it to where the finger last painted.
                    pixelUVOlds[slot] = pixelUVs[slot];
                    fingerOffCanvas[slot] = false;
                }
                DrawAt(kernels::TruncateToPixel(pixelUVs[slot].x),
                       kernels::TruncateToPixel(pixelUVs[slot].y));
            } else {
                fingerOffCanvas[slot] = true;
            }
        }
        if (!wasLive && !struck) {
            continue;
        }
        liveFingerSlots[slot] = !ends;
        if (phase == engine::TouchPhase::Began) {
            pixelUVOlds[slot] = pixelUVs[slot];
        }
        DrawConnectingLine(pixelUVOlds[slot], pixelUVs[slot]);
    }
}

void Tiskora::ImmediateDraw(engine::SceneObject* source) {
    engine::Log& log = GetLog();
    if (source == nullptr) {
        log.Warning("TKR: ImmediateDraw needs a ray source");
        return;
    }
    const engine::Ray ray{source->Position(), {0.0f, 0.0f, 1.0f}};
    if (!engine::Raycast(GetWorld(), ray, hit, engine::kUnlimitedDistance, paintLayerMask)) {
        log.Info("WENT OUTSIDE COLLIDER");
        return;
    }
    if (!HitIsOwnCollider()) {
        log.Info("HIT SOME OTHER COLLIDER");
        return;
    }
    const engine::Vec2 position = PositionFromHit();
    if (!DrawAt(kernels::TruncateToPixel(position.x), kernels::TruncateToPixel(position.y))) {
        log.Warning(UnknownModeText(drawMode));
    }
    textureNeedsUpdate = true;
    UpdateTexture();
}

void Tiskora::DrawLine(engine::Vec2 start, engine::Vec2 end) {
    if (brushSize < 0) {
        return;  // a negative radius paints nothing, so the walk would only cost time
    }
    kernels::WalkConnectingLine(start, end, brushSize, {texWidth, texHeight, brushSize},
                                [this](int x, int y) { DrawCircle(x, y); });
}

void Tiskora::DrawLineWithBrush(engine::Vec2 start, engine::Vec2 end) {
    const int reach = std::max(customBrushWidth, customBrushHeight);
    // All the line's dabs at once: where they paint one colour, their union is written once.
    std::vector<kernels::DabPosition>& dabs = kernelState_->lineDabs;
    dabs.clear();
    kernels::WalkConnectingLine(start, end, brushSize, {texWidth, texHeight, reach},
                                [&dabs](int x, int y) {
                                    dabs.push_back({x, y});
                                });
    DrawCustomBrushDabs(dabs);
}

void Tiskora::DrawLineWithPattern(engine::Vec2 start, engine::Vec2 end) {
    if (brushSize < 0) {
        return;
    }
    kernels::WalkConnectingLine(start, end, brushSize, {texWidth, texHeight, brushSize},
                                [this](int x, int y) { DrawPatternCircle(x, y); });
}

void Tiskora::ClearPixelUVs() {
    pixelUVs.assign(kFingerSlots, engine::Vec2{});
    pixelUVOlds.assign(kFingerSlots, engine::Vec2{});
    liveFingerSlots.fill(false);
}

}  // namespace paint
