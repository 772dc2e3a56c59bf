/*
 * Carries out the demo screen's buttons by configuring the paint engine, with undo and redo passed
 * by name to the undo manager. OnStart launches a routine that lets the paint engine finish its
 * own set-up, prepares one pattern texture and then resets the screen. After that the operations
 * can come in any order; the brush set-ups each pass a complete set of brush arguments and switch
 * drawing on. Without a paint engine they return without doing anything.
 */
#include "game/interim_demo_operations.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace game {

namespace {

constexpr engine::ColorF kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::ColorF kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::ColorF kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr engine::ColorF kGray{0.5f, 0.5f, 0.5f, 1.0f};
// The paint engine sets itself up 0.1 s after its start; the screen's reset comes after that.
constexpr float kStartDelaySeconds = 0.2f;

}  // namespace

// These strings are what callers invoke the operations by, so their spelling has to stay in step
// with those callers, odd ones included.
const engine::OperationTable& InterimDemoOperations::Operations() const {
    static const auto table =
        engine::Operations<InterimDemoOperations>()
            .Add("DoReset", &InterimDemoOperations::DoReset)
            .Add("SetUpQuadPaint", &InterimDemoOperations::SetUpQuadPaint)
            .Add("SetUpBitmapBrushType1", &InterimDemoOperations::SetUpBitmapBrushType1)
            .Add("SetUpBitmapBrushType2", &InterimDemoOperations::SetUpBitmapBrushType2)
            .Add("SetUpBitmapBrushType3", &InterimDemoOperations::SetUpBitmapBrushType3)
            .Add("SetUpVectorBrushType", &InterimDemoOperations::SetUpVectorBrushType)
            .Add("SetUpVectorBrushType2", &InterimDemoOperations::SetUpVectorBrushType2)
            .Add("SetUppFlooodFillBrush", &InterimDemoOperations::SetUppFlooodFillBrush)
            .Add("ToogleLockMask", &InterimDemoOperations::ToogleLockMask)
            .Add("ToogleMultitouch", &InterimDemoOperations::ToogleMultitouch)
            .Add("DoUndo", &InterimDemoOperations::DoUndo)
            .Add("DoRedo", &InterimDemoOperations::DoRedo)
            .Build();
    return table;
}

void InterimDemoOperations::OnStart() {
    StartRoutine(StartAfterEngine());
}

engine::Routine InterimDemoOperations::StartAfterEngine() {
    co_await engine::WaitSeconds(kStartDelaySeconds);
    // Converted once here and kept, so SetUpBitmapBrushType3 can use the texture directly. The
    // reset below runs even without a paint engine; it then only clears the undo steps.
    if (paint::Tiskora* engine = paintEngine.Get()) {
        patternExample2 = engine->ConvertImageToTexture(patternSprite2);
    }
    DoReset();
}

// Uses `paintEngine` without a test, so callers must check it first, as the three in this class
// do.
void InterimDemoOperations::LockFlagsOff() {
    paint::Tiskora& engine = *paintEngine;
    engine.useLockArea = false;
    engine.useMaskLayerOnly = false;
    engine.useThreshold = false;
}

void InterimDemoOperations::DoReset() {
    // The recorded steps belong to the drawing that is about to be replaced, so they go before the
    // surface is installed.
    if (paint::PaintUndoManager* undo = undoManager.Get()) {
        undo->ClearSteps();
    }
    SetUpQuadPaint();
}

// Installs the picture and turns the lock flags off, but sets no brush or draw mode itself.
void InterimDemoOperations::SetUpQuadPaint() {
    if (!paintEngine) {
        return;
    }
    paintEngine->SetDrawingTexture(paintSurface);
    LockFlagsOff();
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUpBitmapBrushType1() {
    if (!paintEngine) {
        return;
    }
    paintEngine->drawMode = paint::DrawMode::CustomBrush;
    // A single-colour brush: the last argument, the pattern texture, is null.
    paintEngine->SetBitmapBrush(brushExample1, paint::BrushProperties::Default, false, true, kBlue,
                                false, false, nullptr);
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUpBitmapBrushType2() {
    if (!paintEngine) {
        return;
    }
    paintEngine->drawMode = paint::DrawMode::CustomBrush;
    // Same brush image as type 1, but with a pattern. The sprite is converted anew on each call,
    // unlike type 3, which reuses a stored texture.
    paintEngine->SetBitmapBrush(brushExample1, paint::BrushProperties::Pattern, false, true, kBlue,
                                false, false, paintEngine->ConvertImageToTexture(patternSprite));
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUpBitmapBrushType3() {
    if (!paintEngine) {
        return;
    }
    paintEngine->drawMode = paint::DrawMode::CustomBrush;
    // `patternExample2` is filled by the start routine, so this set-up relies on the start delay
    // having passed.
    paintEngine->SetBitmapBrush(brushExample1, paint::BrushProperties::Pattern, false, true, kBlue,
                                false, false, patternExample2);
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUpVectorBrushType() {
    if (!paintEngine) {
        return;
    }
    paintEngine->drawMode = paint::DrawMode::Default;
    // Draws in plain red; the null is the pattern, which the Default draw mode set above goes
    // without.
    paintEngine->SetVectorBrush(paint::VectorBrush::Circle, 32, kRed, nullptr, false, false, false,
                                false);
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUpVectorBrushType2() {
    if (!paintEngine) {
        return;
    }
    // The same circle of size 32 as the plain vector brush, but in Pattern mode and with
    // `patternExample1` as the texture. The mode and the texture have to be changed together.
    paintEngine->drawMode = paint::DrawMode::Pattern;
    paintEngine->SetVectorBrush(paint::VectorBrush::Circle, 32, kGray, patternExample1, false,
                                false, false, false);
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::SetUppFlooodFillBrush() {
    if (!paintEngine) {
        return;
    }
    paintEngine->SetFloodFIllBrush(kGreen, true);
    // Cleared after the brush call, so the three flags end up off whatever that call does with
    // them.
    LockFlagsOff();
    paintEngine->drawEnabled = true;
}

void InterimDemoOperations::ToogleLockMask() {
    if (!paintEngine) {
        return;
    }
    // The first press turns the lock on, the second off. When turning on, the mask is handed over
    // before the flags that refer to it are set. Turning off clears only the flags and leaves the
    // mask texture alone.
    lockMode_ = !lockMode_;
    if (lockMode_) {
        paintEngine->SetDrawingMask(maskTexture);
        paintEngine->useLockArea = true;
        paintEngine->useMaskLayerOnly = true;
        paintEngine->useThreshold = true;
    } else {
        LockFlagsOff();
    }
}

void InterimDemoOperations::ToogleMultitouch() {
    if (paintEngine) {
        // Flips the engine's own flag and keeps no copy here, so the two can't drift apart.
        paintEngine->multitouchEnabled = !paintEngine->multitouchEnabled;
    }
}

void InterimDemoOperations::SendToUndoManager(const char* operation) {
    paint::PaintUndoManager* undo = undoManager.Get();
    // A missing manager and an operation it can't run end alike, in a log line. The null test must
    // come first, as it guards the call.
    if (undo == nullptr || !undo->Invoke(operation)) {
        GetWorld().GetLog().Info(std::string("demo: the undo manager has no ") + operation +
                                 " yet; nothing happens");
    }
}

void InterimDemoOperations::DoUndo() {
    SendToUndoManager("UndoLastStep");
}

void InterimDemoOperations::DoRedo() {
    SendToUndoManager("RedoLastStep");
}

}  // namespace game
