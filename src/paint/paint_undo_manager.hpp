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

// Records the finished presses of the paint engine on the same object, so that they can be
// undone (snapshot and replay) and redone. Owns every step handed to it.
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
    // object and switches its undo recording on.
    void OnCreate() override;
    const engine::OperationTable& Operations() const override;

    // Takes ownership of a finished step.
    void AddStep(std::unique_ptr<UStep> step);
    void ClearSteps();

    int StepCount() const { return static_cast<int>(steps.size()); }
    int RedoStepCount() const { return static_cast<int>(redoSteps.size()); }
    // Steps from the oldest to the newest.
    const std::vector<std::unique_ptr<UStep>>& Steps() const { return steps; }
};

}  // namespace paint
