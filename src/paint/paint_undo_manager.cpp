#include "paint/paint_undo_manager.hpp"

#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/tiskora.hpp"
#include "paint/tool_table.hpp"

namespace paint {

void PaintUndoManager::OnCreate() {
    steps.clear();
    redoSteps.clear();
    stacksCreated_ = true;
    if (paintEngine) {
        return;
    }
    Tiskora* engineOnObject = Object().GetComponent<Tiskora>();
    if (engineOnObject == nullptr) {
        GetWorld().GetLog().Error("TKR: PaintUndoManger Cant find paint engine!");
        return;
    }
    paintEngine = engineOnObject;
    engineOnObject->undoEnabled = true;
    engineOnObject->undoController = this;
}

const engine::FieldTable& PaintUndoManager::Fields() const {
    static const auto table = engine::Fields<PaintUndoManager>()
                                  .Add("doingWork", &PaintUndoManager::doingWork)
                                  .Add("stackDepth", &PaintUndoManager::stackDepth)
                                  .Add("stackFull", &PaintUndoManager::stackFull)
                                  .Build();
    return table;
}

const engine::OperationTable& PaintUndoManager::Operations() const {
    static const auto table = engine::Operations<PaintUndoManager>()
                                  .Add("UndoLastStep", &PaintUndoManager::UndoLastStep)
                                  .Add("RedoLastStep", &PaintUndoManager::RedoLastStep)
                                  .Add("UndoRedrawSteps", &PaintUndoManager::UndoRedrawSteps)
                                  .Add("ClearSteps", &PaintUndoManager::ClearSteps)
                                  .Build();
    return table;
}

void PaintUndoManager::AddStep(std::unique_ptr<UStep> step) {
    if (!step || !stacksCreated_) {
        GetWorld().GetLog().Info("TKR: ERROR IN ADDING NEW STEP!");
        return;
    }
    if (static_cast<std::int64_t>(steps.size()) >= stackDepth) {
        stackFull = true;
        GetWorld().GetLog().Info("TKR: StackFull");
        return;
    }
    steps.push_back(std::move(step));
}

Tiskora* PaintUndoManager::EngineFor(const char* operation) {
    Tiskora* engine = paintEngine.Get();
    if (engine == nullptr) {
        GetWorld().GetLog().Warning(std::string("TKR: ") + operation +
                                    ": no paint engine; nothing was changed");
    }
    return engine;
}

void PaintUndoManager::UndoLastStep() {
    if (doingWork || steps.empty()) {
        return;
    }
    Tiskora* engine = EngineFor("UndoLastStep");
    if (engine == nullptr) {
        return;
    }
    // Without a snapshot of the current canvas the picture cannot be rebuilt; keep the step.
    if (engine->undoPixels.empty() || engine->undoPixels.size() != engine->pixels.size()) {
        GetWorld().GetLog().Warning(
            "TKR: UndoLastStep: there is no undo snapshot of the current canvas (undo was not "
            "enabled when it was built); nothing was undone");
        return;
    }
    doingWork = true;
    std::unique_ptr<UStep> undone = std::move(steps.back());
    steps.pop_back();
    engine->CopyUndoPixels(engine->pixels);
    UndoRedrawSteps();
    doingWork = false;
    redoSteps.push_back(std::move(undone));
}

void PaintUndoManager::UndoRedrawSteps() {
    Tiskora* engine = EngineFor("UndoRedrawSteps");
    if (engine == nullptr) {
        return;
    }
    UStep saved;
    saved.SetStepPropertiesFromEngine(*engine);
    engine::Log& log = GetWorld().GetLog();
    // Oldest first; the stack itself stays as it was.
    for (const std::unique_ptr<UStep>& step : steps) {
        log.Info("UNDO STEP EXEC");
        step->SetPropertiesFromStep(*engine);
        ReplayStep(*engine, *step, ReplayPass::Undo);
    }
    engine->UploadToTexture(engine->pixels);
    RestoreEngine(*engine, saved);
}

void PaintUndoManager::RedoLastStep() {
    if (doingWork || redoSteps.empty()) {
        return;
    }
    Tiskora* engine = EngineFor("RedoLastStep");
    if (engine == nullptr) {
        return;
    }
    doingWork = true;
    std::unique_ptr<UStep> redone = std::move(redoSteps.back());
    redoSteps.pop_back();
    UStep saved;
    saved.SetStepPropertiesFromEngine(*engine);
    GetWorld().GetLog().Info("Redo STEP EXEC");
    redone->SetPropertiesFromStep(*engine);
    ReplayStep(*engine, *redone, ReplayPass::Redo);
    engine->UploadToTexture(engine->pixels);
    // Redo is not bound by stackDepth.
    steps.push_back(std::move(redone));
    RestoreEngine(*engine, saved);
    doingWork = false;
}

void PaintUndoManager::ClearSteps() {
    steps.clear();
    redoSteps.clear();
    stackFull = false;
}

void PaintUndoManager::RestoreSteps(std::vector<std::unique_ptr<UStep>> recorded,
                                    std::vector<std::unique_ptr<UStep>> undone) {
    ClearSteps();
    steps = std::move(recorded);
    redoSteps = std::move(undone);
}

void PaintUndoManager::ReplayStep(Tiskora& engine, const UStep& step, ReplayPass pass) {
    // The engine already holds the step's settings, so every dab and fill paints with the size,
    // colour, blending and lock flag of the recorded press, and a fill with the threshold of
    // now. Lock masks are not rebuilt; connecting segments were never recorded.
    if (const Tool* tool = ToolTable::Get().ForStep(step)) {
        ToolCanvas canvas(engine);
        tool->Replay(canvas, step, pass);
    }
}

void PaintUndoManager::RestoreEngine(Tiskora& engine, const UStep& saved) {
    saved.SetPropertiesFromStep(engine);
    engine.ReadCurrentCustomBrush();
    engine.ReadCurrentCustomPattern(engine.pattenTexture);
}

}  // namespace paint
