#include "paint/paint_undo_manager.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/tiskora.hpp"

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

const engine::OperationTable& PaintUndoManager::Operations() const {
    static const auto table = engine::Operations<PaintUndoManager>()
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

void PaintUndoManager::ClearSteps() {
    steps.clear();
    redoSteps.clear();
    stackFull = false;
}

}  // namespace paint
