/*
 * Keeps the recorded steps on an undo and a redo stack and rebuilds pictures by replaying them. An
 * undo takes the last step off, puts back the nearest checkpoint or else the undo snapshot,
 * replays the remaining steps into the engine's pixels and uploads the result. A redo paints one
 * step over the present picture. New steps also trigger replays ahead, which store checkpoints and
 * so shorten later undos. Replays overwrite the engine's settings, so these are saved first and
 * restored afterwards, while doingWork keeps other undo work from starting in between.
 */
#include "paint/paint_undo_manager.hpp"

#include <algorithm>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/tiskora.hpp"
#include "paint/tool_table.hpp"

namespace paint {

void PaintUndoManager::OnCreate() {
    steps.clear();
    redoSteps.clear();
    // AddStep refuses steps until this is set.
    stacksCreated_ = true;
    // An engine that is already assigned is left as it is; undoEnabled and undoController are set
    // only on an engine found on the same object.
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
    static const auto table =
        engine::Fields<PaintUndoManager>()
            .Add("doingWork", &PaintUndoManager::doingWork)
            .Add("stackDepth", &PaintUndoManager::stackDepth)
            .Add("stackFull", &PaintUndoManager::stackFull)
            .Add("checkpointInterval", &PaintUndoManager::checkpointInterval)
            .Add("checkpointBudgetMegabytes", &PaintUndoManager::checkpointBudgetMegabytes)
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

// Takes ownership of the step; a refused one is destroyed on return. A full stack drops the new
// step, not the oldest: with stackDepth 20 the 21st step is lost. stackFull then stays set until
// ClearSteps.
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
    // Normally replays a limited stretch ahead; after RestoreSteps has left checkpoints owed, it
    // covers the whole history.
    AdvanceCheckpoints(checkpointsOwed_);
}

// Callers test the result before they move a step, so a missing engine leaves both stacks as they
// were.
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
    engine->SettleLockMask();  // the replay starts from the lock mask as it stands
    // Has to come before doingWork is set, because AdvanceCheckpoints returns at once while that
    // flag is up.
    if (checkpointsOwed_) {
        CatchUpCheckpoints();
    }
    doingWork = true;
    std::unique_ptr<UStep> undone = std::move(steps.back());
    // Popped before the replay, so StepCount() is already the number of steps the rebuilt picture
    // should show, and the search for a checkpoint uses that number.
    steps.pop_back();
    // Without checkpoints the whole history is replayed from the snapshot; UndoRedrawSteps saves,
    // uploads and restores by itself.
    if (checkpointInterval <= 0) {
        checkpoints_.Clear();
        engine->CopyUndoPixels(engine->pixels);
        UndoRedrawSteps();
    } else {
        UStep saved;
        saved.SetStepPropertiesFromEngine(*engine);
        const UndoCheckpoints::Start start = StartOf(*engine);
        checkpoints_.Validate(start, StepCount());
        const UndoCheckpoints::Checkpoint* from = checkpoints_.Nearest(StepCount());
        // A checkpoint's step count is also the index of the first step to replay: with 10 steps
        // left and a checkpoint at 8, steps[8] and steps[9] are painted. first and needs are taken
        // out here, so that from is not read once the replay starts adding checkpoints.
        const std::size_t first = from != nullptr ? static_cast<std::size_t>(from->steps) : 0;
        const ReplayNeeds needs = from != nullptr ? from->needs : ReplayNeeds{};
        if (from != nullptr) {
            from->picture.CopyTo(engine->pixels);
        } else {
            engine->CopyUndoPixels(engine->pixels);
        }
        PrepareLockMask(*engine, from, first, steps.size());
        ReplayKeepingCheckpoints(*engine, first, steps.size(), needs, start, true);
        engine->UploadToTexture(engine->pixels);
        RestoreEngine(*engine, saved);
    }
    doingWork = false;
    // Redo takes from the back too, so the step undone last is redone first.
    redoSteps.push_back(std::move(undone));
}

// Undoes up to count steps with as few rebuilds as it can. With 5 independent steps and count 3,
// two steps just change stacks and the last UndoLastStep removes the third and rebuilds from the 2
// that remain. The loop leaves at least one step for that call, so a count larger than the history
// empties it.
void PaintUndoManager::UndoSteps(int count) {
    if (doingWork || count <= 0) {
        return;
    }
    // Every undo but the last rebuilds a picture that the next one paints over; only a replay
    // that reads or writes the lock mask leaves something the next one starts from.
    const bool independent = std::none_of(steps.begin(), steps.end(), [](const auto& step) {
        const ReplayNeeds needs = NeedsOf(*step);
        return needs.lockMask || needs.writesLock;
    });
    for (; count > 1 && steps.size() > 1; --count) {
        // These are the conditions UndoLastStep checks. If they fail, the step goes through
        // UndoLastStep, which warns and keeps it, instead of leaving the stack while the picture
        // cannot follow.
        if (independent && paintEngine && !paintEngine->undoPixels.empty() &&
            paintEngine->undoPixels.size() == paintEngine->pixels.size()) {
            redoSteps.push_back(std::move(steps.back()));
            steps.pop_back();
        } else {
            UndoLastStep();
        }
    }
    UndoLastStep();
}

void PaintUndoManager::RedoSteps(int count) {
    if (doingWork || count <= 0 || redoSteps.empty()) {
        return;
    }
    // Each redo still paints into the engine's pixels, and only the last one uploads them: count 3
    // means two held redos and one upload. The loop leaves a step for that last call.
    holdUpload_ = true;
    for (int i = 1; i < count && redoSteps.size() > 1; ++i) {
        RedoLastStep();
    }
    holdUpload_ = false;
    RedoLastStep();
}

UndoCheckpoints::Start PaintUndoManager::StartOf(const Tiskora& engine) {
    // Copies the current settings into the checkpoints at each use, so a changed field takes
    // effect at the next replay. A negative budget counts as 0, and the shift turns megabytes into
    // bytes: 64 becomes 67108864.
    checkpoints_.interval = checkpointInterval;
    checkpoints_.budgetBytes = static_cast<std::size_t>(std::max(checkpointBudgetMegabytes, 0))
                               << 20;
    UndoCheckpoints::Start start;
    start.snapshot = engine.undoPixels;
    start.lockMask = engine.lockMaskPixels;
    start.maskLayer = engine.maskPixels;
    start.threshold = engine.paintThreshold;
    start.width = engine.TexWidth();
    start.height = engine.TexHeight();
    return start;
}

// Tells whether the steps from first to end - 1, or those behind the checkpoint, involve the lock
// mask, and if so puts the mask in place that the replay has to start from. The steps are read
// from the stack, so an undone step must already be off it.
bool PaintUndoManager::PrepareLockMask(Tiskora& engine, const UndoCheckpoints::Checkpoint* from,
                                       std::size_t first, std::size_t end) {
    bool touches = from != nullptr && (from->needs.lockMask || from->hasLockMask);
    for (std::size_t i = first; i < end && !touches; ++i) {
        touches = NeedsOf(*steps[i]).lockMask;
    }
    if (!touches) {
        return false;
    }
    // Kept before the checkpoint's mask replaces the engine's, and only if none is held yet;
    // otherwise a mask changed by a replay could pass for the starting one.
    if (!checkpoints_.HasStartLockMask()) {
        checkpoints_.KeepStartLockMask(engine.lockMaskPixels);
    }
    if (from != nullptr && from->hasLockMask) {
        std::vector<std::uint8_t> lock(from->lockMask.ByteCount());
        from->lockMask.CopyTo(lock);
        engine.ReplaceLockMask(std::move(lock));
    }
    return true;
}

// Replays steps first to end - 1 into the engine's pixels and stores checkpoints on the way. It
// leaves the engine with the settings of the last step, so the caller has to save them before and
// restore them after.
void PaintUndoManager::ReplayKeepingCheckpoints(Tiskora& engine, std::size_t first, std::size_t end,
                                                ReplayNeeds needs,
                                                const UndoCheckpoints::Start& start, bool logSteps,
                                                bool catchingUp) {
    engine::Log& log = GetWorld().GetLog();
    for (std::size_t i = first; i < end; ++i) {
        const UStep& step = *steps[i];
        if (logSteps) {
            log.Info("UNDO STEP EXEC");
        }
        step.SetPropertiesFromStep(engine);
        ReplayStep(engine, step, ReplayPass::Undo, log);
        // Gathered on top of the needs of the starting checkpoint, so a new checkpoint describes
        // every step beneath it and not just those replayed here.
        needs |= NeedsOf(step);
        // Counts steps, not indexes: after steps[7] the picture shows 8 steps.
        const int painted = static_cast<int>(i + 1);
        if (checkpoints_.Wants(painted) &&
            (!catchingUp || checkpoints_.WantedWhenCatchingUp(painted, static_cast<int>(end)))) {
            checkpoints_.Add(painted, needs, engine.pixels, engine.lockMaskPixels, start);
        }
    }
}

void PaintUndoManager::CatchUpCheckpoints() {
    AdvanceCheckpoints(true);
}

UndoCheckpoints PaintUndoManager::TakeCheckpoints() {
    UndoCheckpoints taken = std::move(checkpoints_);
    // Assigns a fresh object, so the manager does not go on with a moved-from one. StartOf fills
    // in the interval and budget again.
    checkpoints_ = UndoCheckpoints();
    return taken;
}

// Replays recorded steps off screen to store checkpoints for later undos. The live picture, lock
// mask and engine settings are put back afterwards, so nothing is uploaded here.
void PaintUndoManager::AdvanceCheckpoints(bool all) {
    if (checkpointInterval <= 0 || doingWork) {
        return;
    }
    Tiskora* engine = paintEngine.Get();
    if (engine == nullptr || engine->undoPixels.empty() ||
        engine->undoPixels.size() != engine->pixels.size()) {
        return;
    }
    if (all) {
        // Whatever happens below, these steps have had their chance at checkpoints.
        checkpointsOwed_ = false;
    }
    const UndoCheckpoints::Checkpoint* newest = checkpoints_.Nearest(StepCount());
    // A cheap way out before the lock mask is settled and the start compared: with interval 8 and
    // a checkpoint at 16, a history of 23 steps returns here and one of 24 goes on.
    if (StepCount() - (newest != nullptr ? newest->steps : 0) < checkpointInterval) {
        return;
    }
    engine->SettleLockMask();  // the checkpoints are checked against the lock mask as it stands
    const UndoCheckpoints::Start start = StartOf(*engine);
    checkpoints_.Validate(start, StepCount());
    // Asked again because validation may have changed which checkpoints are held.
    newest = checkpoints_.Nearest(StepCount());
    const std::size_t first = newest != nullptr ? static_cast<std::size_t>(newest->steps) : 0;
    const ReplayNeeds needs = newest != nullptr ? newest->needs : ReplayNeeds{};
    // Up to the next two checkpoints, so that a history whose checkpoints were dropped catches
    // up over the next presses instead of in one long frame; all the way for a history put
    // back, whose first undo would otherwise replay it whole. Steps past the newest
    // checkpoint's place are not replayed ahead: nothing would keep them.
    const std::size_t whole = static_cast<std::size_t>(checkpointInterval);
    // With interval 8, 30 steps and no checkpoint, catching up fully ends at 24, while an ordinary
    // call ends at 16.
    const std::size_t end =
        all ? steps.size() / whole * whole : std::min(steps.size(), (first / whole + 2) * whole);
    if (end - first < whole) {
        return;
    }

    doingWork = true;
    engine::Log::InfoHold quiet(GetWorld().GetLog());
    UStep saved;
    saved.SetStepPropertiesFromEngine(*engine);
    const bool textureNeedsUpdate = engine->textureNeedsUpdate;
    const engine::TexelRegion changed = engine->changed_;
    const bool changeTracked = engine->changeTracked_;
    // The picture the checkpoints are replayed into, which still holds the newest checkpoint
    // when the last replay ahead took it and nothing has dropped it since.
    std::uint64_t holds = 0;
    std::vector<std::uint8_t> aheadPixels = checkpoints_.TakeScratch(engine->pixels.size(), holds);
    if (newest != nullptr) {
        // Equal serials mean the buffer already shows this checkpoint, which saves copying a whole
        // picture.
        if (holds != newest->serial) {
            newest->picture.CopyTo(aheadPixels);
        }
    } else {
        std::copy(engine->undoPixels.begin(), engine->undoPixels.end(), aheadPixels.begin());
    }
    // The tools paint into engine->pixels, so the swap sends the replay to the spare buffer. The
    // second swap has to come before the buffer is given back, or the live picture would be handed
    // over instead.
    std::swap(engine->pixels, aheadPixels);
    // The live lock mask stays as it is; the replay works on a copy of it.
    std::vector<std::uint8_t> liveLock;
    // Asks the same question as PrepareLockMask, but earlier, because the live mask must be copied
    // before that call can replace it.
    const bool lockTouched = [&] {
        bool touches = newest != nullptr && (newest->needs.lockMask || newest->hasLockMask);
        for (std::size_t i = first; i < end && !touches; ++i) {
            touches = NeedsOf(*steps[i]).lockMask;
        }
        return touches;
    }();
    if (lockTouched) {
        liveLock = engine->lockMaskPixels;
        PrepareLockMask(*engine, newest, first, end);
    }
    ReplayKeepingCheckpoints(*engine, first, end, needs, start, false, all);
    if (lockTouched) {
        engine->ReplaceLockMask(std::move(liveLock));
    }
    std::swap(engine->pixels, aheadPixels);
    const UndoCheckpoints::Checkpoint* reached = checkpoints_.Nearest(static_cast<int>(end));
    // Labels the buffer with the checkpoint it now shows, so the next replay ahead can skip the
    // copy; 0 says that no checkpoint stands at end.
    checkpoints_.GiveBackScratch(
        std::move(aheadPixels),
        reached != nullptr && reached->steps == static_cast<int>(end) ? reached->serial : 0);
    // The replay painted through the engine, but the live picture is the same as before, so its
    // record of pending changes is put back too.
    engine->textureNeedsUpdate = textureNeedsUpdate;
    engine->changed_ = changed;
    engine->changeTracked_ = changeTracked;
    RestoreEngine(*engine, saved);
    doingWork = false;
}

std::size_t PaintUndoManager::HistoryBytes() const {
    std::size_t bytes = checkpoints_.MemoryBytes();
    for (const auto* stack : {&steps, &redoSteps}) {
        // Counts capacity rather than size, because reserved but unused room takes memory as well.
        bytes += stack->capacity() * sizeof(std::unique_ptr<UStep>);
        for (const std::unique_ptr<UStep>& step : *stack) {
            bytes += sizeof(UStep) + step->drawCoordinates.capacity() * sizeof(engine::Vec2);
        }
    }
    return bytes;
}

// Paints all steps over whatever engine->pixels holds and does not go back to the snapshot itself;
// UndoLastStep copies the snapshot in first.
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
        ReplayStep(*engine, *step, ReplayPass::Undo, log);
    }
    engine->UploadToTexture(engine->pixels);
    RestoreEngine(*engine, saved);
}

// Needs no rebuild: the present picture already shows the steps beneath, so painting the one step
// on top is enough.
void PaintUndoManager::RedoLastStep() {
    if (doingWork || redoSteps.empty()) {
        return;
    }
    Tiskora* engine = EngineFor("RedoLastStep");
    if (engine == nullptr) {
        return;
    }
    engine->SettleLockMask();
    doingWork = true;
    std::unique_ptr<UStep> redone = std::move(redoSteps.back());
    redoSteps.pop_back();
    UStep saved;
    saved.SetStepPropertiesFromEngine(*engine);
    GetWorld().GetLog().Info("Redo STEP EXEC");
    redone->SetPropertiesFromStep(*engine);
    ReplayStep(*engine, *redone, ReplayPass::Redo, GetWorld().GetLog());
    if (!holdUpload_) {
        engine->UploadToTexture(engine->pixels);
    }
    // Redo is not bound by stackDepth.
    steps.push_back(std::move(redone));
    RestoreEngine(*engine, saved);
    doingWork = false;
}

// Forgets the history but leaves the picture as it is. Checkpoints go with the steps, since their
// counts refer to positions in that stack.
void PaintUndoManager::ClearSteps() {
    steps.clear();
    redoSteps.clear();
    checkpoints_.Clear();
    checkpointsOwed_ = false;
    stackFull = false;
}

void PaintUndoManager::RestoreSteps(std::vector<std::unique_ptr<UStep>> recorded,
                                    std::vector<std::unique_ptr<UStep>> undone,
                                    UndoCheckpoints kept) {
    // Checkpoints are not saved with a history: they are replayed again when it is opened.
    ClearSteps();
    steps = std::move(recorded);
    redoSteps = std::move(undone);
    // Assigned after ClearSteps, which would otherwise empty it.
    checkpoints_ = std::move(kept);
    const UndoCheckpoints::Checkpoint* newest = checkpoints_.Nearest(StepCount());
    const int covered = newest != nullptr ? newest->steps : 0;
    // With interval 8 and 20 steps, a kept checkpoint at 8 leaves 12 uncovered and the debt is
    // set; one at 16 leaves 4 and it is not. The next AddStep or UndoLastStep settles it.
    checkpointsOwed_ = checkpointInterval > 0 && StepCount() - covered >= checkpointInterval;
}

// A step for which the table has no tool paints nothing, and the replay goes on with the next one.
void PaintUndoManager::ReplayStep(Tiskora& engine, const UStep& step, ReplayPass pass,
                                  engine::Log& /*log*/) {
    // The engine already holds the step's settings, so every dab and fill paints with the size,
    // colour, blending and lock flag of the recorded press, and a fill with the threshold of
    // now. Lock masks are not rebuilt; connecting segments were never recorded.
    // The tools log through the canvas, which reaches the engine's log.
    if (const Tool* tool = ToolTable::Get().ForStep(step)) {
        ToolCanvas canvas(engine);
        tool->Replay(canvas, step, pass);
    }
}

void PaintUndoManager::RestoreEngine(Tiskora& engine, const UStep& saved) {
    saved.SetPropertiesFromStep(engine);
    // Read after the settings are back, so that the brush and pattern data match the restored
    // textures; otherwise the next press could paint with those of the last replayed step.
    engine.ReadCurrentCustomBrush();
    engine.ReadCurrentCustomPattern(engine.pattenTexture);
}

}  // namespace paint
