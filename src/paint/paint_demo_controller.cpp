/*
 * Turns the named button operations of the demo screen into settings on the paint engine and calls
 * on the undo manager. An operation first fetches its reference; if that is null, it logs a
 * warning and skips the work that needs it. The brush set-ups choose a drawing mode, hand over a
 * brush with its colour and pattern, and then enable drawing. OnStart has to run before the third
 * bitmap set-up, because it converts the pattern which that set-up uses.
 */
#include "paint/paint_demo_controller.hpp"

#include <string>

#include "engine/core/world.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace paint {

namespace {

constexpr engine::ColorF kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr engine::ColorF kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr engine::ColorF kRed{1.0f, 0.0f, 0.0f, 1.0f};
// Passed along with a pattern, so it never becomes the paint colour.
constexpr engine::ColorF kGray{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::int32_t kVectorBrushSize = 32;

}  // namespace

const engine::FieldTable& PaintDemoController::Fields() const {
    using C = PaintDemoController;
    // Built on the first call and shared by all controllers; it holds member pointers, not the
    // values of one object. lockMode is left out of it.
    static const auto table = engine::Fields<C>()
                                  .Add("paintEngine", &C::paintEngine)
                                  .Add("paintSurface", &C::paintSurface)
                                  .Add("maskTexture", &C::maskTexture)
                                  .Add("brushExample1", &C::brushExample1)
                                  .Add("brushExample2", &C::brushExample2)
                                  .Add("brushExample3", &C::brushExample3)
                                  .Add("patternExample1", &C::patternExample1)
                                  .Add("patternExample2", &C::patternExample2)
                                  .Add("patternExample3", &C::patternExample3)
                                  .Add("patternSprite", &C::patternSprite)
                                  .Add("patternSprite2", &C::patternSprite2)
                                  .Add("undoManager", &C::undoManager)
                                  .Build();
    return table;
}

const engine::OperationTable& PaintDemoController::Operations() const {
    // Buttons find an operation by these strings, so spellings such as "SetUppFlooodFillBrush" and
    // "ToogleLockMask" have to stay as the scene has them, even where the method is spelled
    // differently.
    static const auto table =
        engine::Operations<PaintDemoController>()
            .Add("DoReset", &PaintDemoController::DoReset)
            .Add("SetUpQuadPaint", &PaintDemoController::SetUpQuadPaint)
            .Add("SetUpBitmapBrushType1", &PaintDemoController::SetUpBitmapBrushType1)
            .Add("SetUpBitmapBrushType2", &PaintDemoController::SetUpBitmapBrushType2)
            .Add("SetUpBitmapBrushType3", &PaintDemoController::SetUpBitmapBrushType3)
            .Add("SetUpVectorBrushType", &PaintDemoController::SetUpVectorBrushType)
            .Add("SetUpVectorBrushType2", &PaintDemoController::SetUpVectorBrushType2)
            .Add("SetUppFlooodFillBrush", &PaintDemoController::SetUpFloodFillBrush)
            .Add("ToogleLockMask", &PaintDemoController::ToggleLockMask)
            .Add("ToogleMultitouch", &PaintDemoController::ToggleMultitouch)
            .Add("DoUndo", &PaintDemoController::DoUndo)
            .Add("DoRedo", &PaintDemoController::DoRedo)
            .Build();
    return table;
}

// Reads the reference again at each operation instead of caching the pointer. Callers return on
// null before they change any state.
Tiskora* PaintDemoController::Engine(const char* operation) {
    Tiskora* engine = paintEngine.Get();
    if (engine == nullptr) {
        GetWorld().GetLog().Warning(std::string("PaintDemoController: ") + operation +
                                    " needs a paint engine; nothing was changed");
    }
    return engine;
}

PaintUndoManager* PaintDemoController::UndoManager(const char* operation) {
    PaintUndoManager* manager = undoManager.Get();
    if (manager == nullptr) {
        GetWorld().GetLog().Warning(std::string("PaintDemoController: ") + operation +
                                    " needs an undo manager; nothing was changed");
    }
    return manager;
}

// Undoes the three flags that ToggleLockMask sets. The mask given to SetDrawingMask is not
// touched.
void PaintDemoController::LockFlagsOff(Tiskora& engine) {
    engine.useLockArea = false;
    engine.useMaskLayerOnly = false;
    engine.useThreshold = false;
}

void PaintDemoController::OnStart() {
    if (Tiskora* engine = Engine("start")) {
        // SetUpBitmapBrushType3 passes this texture on without converting it, so it is made before
        // any button can ask for it. It replaces whatever the scene put in patternExample2;
        // without an engine that value stays.
        patternExample2 = engine->ConvertImageToTexture(patternSprite2);
    }
    DoReset();
}

void PaintDemoController::DoReset() {
    if (PaintUndoManager* manager = UndoManager("DoReset")) {
        // The history goes before the picture is installed, so that no step recorded on the old
        // picture can be replayed onto the new one. A missing undo manager does not stop the reset
        // of the picture.
        manager->ClearSteps();
    }
    SetUpQuadPaint();
}

void PaintDemoController::SetUpQuadPaint() {
    Tiskora* engine = Engine("SetUpQuadPaint");
    if (engine == nullptr) {
        return;
    }
    // Installs the picture, clears the lock flags and enables drawing, but makes no choice of
    // brush or drawing mode.
    engine->SetDrawingTexture(paintSurface);
    LockFlagsOff(*engine);
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpBitmapBrushType1() {
    Tiskora* engine = Engine("SetUpBitmapBrushType1");
    if (engine == nullptr) {
        return;
    }
    engine->drawMode = DrawMode::CustomBrush;
    // The null last argument goes with BrushProperties::Default: this set-up paints with the brush
    // and kBlue and has no pattern. The two set-ups below differ from it in the property and the
    // pattern they pass.
    engine->SetBitmapBrush(brushExample1, BrushProperties::Default, false, true, kBlue, false,
                           false, nullptr);
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpBitmapBrushType2() {
    Tiskora* engine = Engine("SetUpBitmapBrushType2");
    if (engine == nullptr) {
        return;
    }
    engine->drawMode = DrawMode::CustomBrush;
    // The sprite is converted at every press, so a changed patternSprite takes effect the next
    // time this operation runs.
    engine->SetBitmapBrush(brushExample1, BrushProperties::Pattern, false, true, kBlue, false,
                           false, engine->ConvertImageToTexture(patternSprite));
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpBitmapBrushType3() {
    Tiskora* engine = Engine("SetUpBitmapBrushType3");
    if (engine == nullptr) {
        return;
    }
    engine->drawMode = DrawMode::CustomBrush;
    // Uses the texture that OnStart converted, so a later change of patternSprite2 has no effect
    // here until OnStart runs again.
    engine->SetBitmapBrush(brushExample1, BrushProperties::Pattern, false, true, kBlue, false,
                           false, patternExample2);
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpVectorBrushType() {
    Tiskora* engine = Engine("SetUpVectorBrushType");
    if (engine == nullptr) {
        return;
    }
    engine->drawMode = DrawMode::Default;
    // A null pattern makes this a plain red circle; SetUpVectorBrushType2 passes the same shape
    // and size with a pattern.
    engine->SetVectorBrush(VectorBrush::Circle, kVectorBrushSize, kRed, nullptr, false, false,
                           false, false);
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpVectorBrushType2() {
    Tiskora* engine = Engine("SetUpVectorBrushType2");
    if (engine == nullptr) {
        return;
    }
    // SetVectorBrush puts the engine back into the Default drawing mode: with a pattern that
    // paints pattern circles.
    engine->drawMode = DrawMode::Pattern;
    engine->SetVectorBrush(VectorBrush::Circle, kVectorBrushSize, kGray, patternExample1, false,
                           false, false, false);
    engine->drawEnabled = true;
}

void PaintDemoController::SetUpFloodFillBrush() {
    // The warning uses the name from the operation table, so the log shows what the button asked
    // for.
    Tiskora* engine = Engine("SetUppFlooodFillBrush");
    if (engine == nullptr) {
        return;
    }
    engine->SetFloodFillBrush(kGreen, true);
    // Cleared after the brush is set, so the fill starts with the lock flags off whatever
    // SetFloodFillBrush does with them.
    LockFlagsOff(*engine);
    engine->drawEnabled = true;
}

void PaintDemoController::ToggleLockMask() {
    Tiskora* engine = Engine("ToogleLockMask");
    if (engine == nullptr) {
        return;
    }
    // Flipped only once the engine is known to exist; otherwise a press without an engine would
    // put lockMode out of step with the engine's flags.
    lockMode = !lockMode;
    if (lockMode) {
        // The mask is installed before the flags that make the engine use it are raised. It is
        // installed again each time lock mode is entered, so a changed maskTexture is picked up
        // then.
        engine->SetDrawingMask(maskTexture);
        engine->useLockArea = true;
        engine->useMaskLayerOnly = true;
        engine->useThreshold = true;
    } else {
        LockFlagsOff(*engine);
    }
}

void PaintDemoController::ToggleMultitouch() {
    if (Tiskora* engine = Engine("ToogleMultitouch")) {
        engine->multitouchEnabled = !engine->multitouchEnabled;
    }
}

void PaintDemoController::DoUndo() {
    if (PaintUndoManager* manager = UndoManager("DoUndo")) {
        // Returns at once when there is nothing to undo, so the button needs no check of its own;
        // redo works the same way.
        manager->UndoLastStep();
    }
}

void PaintDemoController::DoRedo() {
    if (PaintUndoManager* manager = UndoManager("DoRedo")) {
        manager->RedoLastStep();
    }
}

}  // namespace paint
