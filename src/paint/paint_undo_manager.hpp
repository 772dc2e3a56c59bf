#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/log.hpp"
#include "engine/core/ref.hpp"
#include "paint/undo_checkpoints.hpp"
#include "paint/undo_step.hpp"

namespace paint {

class Tiskora;
enum class ReplayPass;

// Records the finished presses of the paint engine on the same object, so that they can be
// undone and redone. Undo gives the picture back as replaying every remaining step over the
// engine's snapshot paints it, oldest first; redo paints the undone step once more on top.
// Steps hold settings and positions only, never pixels. Owns every step handed to it.
//
// So that an undo costs the same after an afternoon of painting as after a minute, the manager
// keeps checkpoints of that replay (UndoCheckpoints): an undo copies the nearest one and
// replays only the steps after it, with the same bytes. New checkpoints are replayed ahead
// when a step is added, every checkpointInterval steps, with the engine's info log held; a
// checkpointInterval of 0 or less replays every undo from the snapshot.
class PaintUndoManager : public engine::Component {
  public:
    engine::Ref<Tiskora> paintEngine;
    bool doingWork = false;

  private:
    // Stacks with the newest step at the back.
    std::vector<std::unique_ptr<UStep>> steps;
    std::vector<std::unique_ptr<UStep>> redoSteps;
    bool stacksCreated_ = false;
    UndoCheckpoints checkpoints_;
    // Steps were put back without their checkpoints (RestoreSteps).
    bool checkpointsOwed_ = false;
    // RedoSteps uploads once, after the last step.
    bool holdUpload_ = false;

  public:
    std::int32_t stackDepth = std::numeric_limits<std::int32_t>::max();
    bool stackFull = false;
    std::int32_t checkpointInterval = UndoCheckpoints::kDefaultInterval;
    // Kept within this, or within three canvases when they are bigger.
    std::int32_t checkpointBudgetMegabytes =
        static_cast<std::int32_t>(UndoCheckpoints::kDefaultBudgetBytes >> 20);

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
    // As many UndoLastStep or RedoLastStep calls (one touch recorded as several steps), with
    // their bytes but one upload: the undos rebuild the picture once where no replay in between
    // could leave a lock mask behind, the redos paint each step and upload at the end.
    void UndoSteps(int count);
    void RedoSteps(int count);
    // Repaints every recorded step, oldest first, over the picture (which UndoLastStep has just
    // reset to the snapshot), uploads once and gives the engine back its settings.
    void UndoRedrawSteps();
    void ClearSteps();
    // Puts back the steps of a picture continued from where it was saved (oldest first, and the
    // undone ones with the most recently undone last), in place of any it held. The picture and
    // the snapshot are the caller's to set. Checkpoints for them are owed: they are replayed by
    // CatchUpCheckpoints, or at the latest by the next undo or added step. `kept` are
    // checkpoints taken earlier for these very steps over the same snapshot (see
    // TakeCheckpoints), which spares that replay.
    void RestoreSteps(std::vector<std::unique_ptr<UStep>> recorded,
                      std::vector<std::unique_ptr<UStep>> undone, UndoCheckpoints kept = {});
    // Replays the recorded steps ahead into checkpoints all the way to the newest, so that the
    // first undo of a continued picture replays one interval at most. Meant for the moment a
    // picture is opened, once what the replay reads (the page's mask layer) is in place.
    void CatchUpCheckpoints();
    bool OwesCheckpoints() const { return checkpointsOwed_; }
    // Hands over the checkpoints (leaving none), to give back with the same steps later.
    UndoCheckpoints TakeCheckpoints();

    int StepCount() const { return static_cast<int>(steps.size()); }
    int RedoStepCount() const { return static_cast<int>(redoSteps.size()); }
    // Steps from the oldest to the newest.
    const std::vector<std::unique_ptr<UStep>>& Steps() const { return steps; }
    // Undone steps, the most recently undone last.
    const std::vector<std::unique_ptr<UStep>>& RedoSteps() const { return redoSteps; }
    const UndoCheckpoints& Checkpoints() const { return checkpoints_; }
    // Bytes the history holds: steps with their positions, and checkpoints.
    std::size_t HistoryBytes() const;

  private:
    // The engine to repaint, or null after a warning naming `operation`.
    Tiskora* EngineFor(const char* operation);
    void ReplayStep(Tiskora& engine, const UStep& step, ReplayPass pass, engine::Log& log);
    UndoCheckpoints::Start StartOf(const Tiskora& engine);
    // Replays steps[first..] over the picture, which holds the replay of the steps below
    // `first` (whose needs are `needs`), keeping checkpoints on the way; up to `end` steps.
    // `catchingUp`: only those UndoCheckpoints::WantedWhenCatchingUp up to `end`.
    void ReplayKeepingCheckpoints(Tiskora& engine, std::size_t first, std::size_t end,
                                  ReplayNeeds needs, const UndoCheckpoints::Start& start,
                                  bool logSteps, bool catchingUp = false);
    // Starts the replay's lock mask as the checkpoint left it (or as it is, when it left none)
    // and keeps the starting one when the steps after it may depend on it; true when the
    // steps from `first` touch the lock mask at all.
    bool PrepareLockMask(Tiskora& engine, const UndoCheckpoints::Checkpoint* from,
                         std::size_t first, std::size_t end);
    // Replays, into a picture of its own, the steps up to the next two checkpoints, or up to the
    // newest one when `all`.
    void AdvanceCheckpoints(bool all = false);
    // Gives the engine back the settings of `saved` and the brush and pattern bytes of its
    // textures, so painting after an undo or redo uses the brush it used before.
    static void RestoreEngine(Tiskora& engine, const UStep& saved);
};

}  // namespace paint
