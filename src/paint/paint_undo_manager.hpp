#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "paint/undo_step.hpp"

namespace paint {

class Tiskora;
enum class ReplayPass;

// Records the finished presses of the paint engine on the same object, so that they can be
// undone and redone. Undo copies the engine's snapshot back into the picture and paints every
// remaining step again, oldest first; redo paints the undone step once more on top. Steps hold
// settings and positions only, never pixels. Owns every step handed to it.
class PaintUndoManager : public engine::Component {
  public:
    engine::Ref<Tiskora> paintEngine;
    bool doingWork = false;

  private:
    // Stacks with the newest step at the back.
    std::vector<std::unique_ptr<UStep>> steps;
    std::vector<std::unique_ptr<UStep>> redoSteps;
    bool stacksCreated_ = false;

  public:
    std::int32_t stackDepth = std::numeric_limits<std::int32_t>::max();
    bool stackFull = false;

    // Creates the stacks and, without an engine set in the scene, finds the engine on its own
    // object and switches its undo recording on. Runs before the engine's start-up, so the
    // engine takes its first snapshot.
    void OnCreate() override;
    const engine::OperationTable& Operations() const override;
    const engine::FieldTable& Fields() const override;

    // Takes ownership of a finished step; refused (and dropped) while `steps` holds stackDepth.
    void AddStep(std::unique_ptr<UStep> step);
    void UndoLastStep();
    void RedoLastStep();
    // Repaints every recorded step, oldest first, over the picture (which UndoLastStep has just
    // reset to the snapshot), uploads once and gives the engine back its settings.
    void UndoRedrawSteps();
    void ClearSteps();
    // Puts back the steps of a picture continued from where it was saved (oldest first, and the
    // undone ones with the most recently undone last), in place of any it held. The picture and
    // the snapshot are the caller's to set.
    void RestoreSteps(std::vector<std::unique_ptr<UStep>> recorded,
                      std::vector<std::unique_ptr<UStep>> undone);

    int StepCount() const { return static_cast<int>(steps.size()); }
    int RedoStepCount() const { return static_cast<int>(redoSteps.size()); }
    // Steps from the oldest to the newest.
    const std::vector<std::unique_ptr<UStep>>& Steps() const { return steps; }
    // Undone steps, the most recently undone last.
    const std::vector<std::unique_ptr<UStep>>& RedoSteps() const { return redoSteps; }

  private:
    // The engine to repaint, or null after a warning naming `operation`.
    Tiskora* EngineFor(const char* operation);
    void ReplayStep(Tiskora& engine, const UStep& step, ReplayPass pass);
    // Gives the engine back the settings of `saved` and the brush and pattern bytes of its
    // textures, so painting after an undo or redo uses the brush it used before.
    static void RestoreEngine(Tiskora& engine, const UStep& saved);
};

}  // namespace paint
