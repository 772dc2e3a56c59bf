/*
 * Runs started coroutines by parking each one with a note of what it waits for. A `co_await`
 * inside a routine ends in BeginWait, which stores the wait kind and the current time and counters
 * in its RoutineState; the frame passes then compare these with the clock and resume what is due.
 * Resumed code can start, stop or finish other routines, so loops that run it work on copied
 * lists. Ending a routine destroys its coroutine but leaves its state listed as finished until
 * Compact removes it.
 */
#include "engine/core/routine_scheduler.hpp"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/scene_load.hpp"

namespace engine {

namespace {

// An expired owner and one that is marked destroyed but still held by someone both count as dead.
bool OwnerAlive(const RoutineState& state) {
    const std::shared_ptr<Component> owner = state.owner.lock();
    return owner && !owner->IsDestroyed();
}

}  // namespace

namespace detail {

void BeginWait(Routine::Handle handle, WaitKind kind, double seconds,
               std::shared_ptr<SceneLoad> load) {
    // Start sets this pointer before the first resume, so these waits work only in a coroutine
    // started through the scheduler.
    RoutineState* state = handle.promise().state;
    const FrameTime& time = state->scheduler->Time();
    state->wait = kind;
    // A wait of 2.5 seconds begun at time 10.0 is due from 12.5 on. The other kinds pass 0 and
    // ignore this value.
    state->wakeTime = time.time + seconds;
    // The counters keep a wait from ending in the frame or step that began it: even a wait of 0
    // seconds issued in frame 7 needs frame 8.
    state->issuedFrame = time.frameCount;
    state->issuedFixedStep = time.fixedStepCount;
    state->load = std::move(load);
}

}  // namespace detail

// A routine asked to stop reads as not running straight away, even while its code is still
// executing up to its next wait. An empty handle or an expired state also gives false.
bool RoutineHandle::IsRunning() const {
    const std::shared_ptr<RoutineState> state = state_.lock();
    return state && !state->finished && !state->stopRequested;
}

void RoutineHandle::Stop() const {
    if (const std::shared_ptr<RoutineState> state = state_.lock()) {
        state->scheduler->Stop(*state);
    }
}

bool WaitSceneLoad::await_ready() const noexcept {
    return !load || load->IsDone();
}

void WaitRoutine::await_suspend(Routine::Handle h) const {
    detail::BeginWait(h, WaitKind::Routine, 0.0);
    // Held weakly, so waiting does not keep the other routine's state alive; an expired one counts
    // as ended.
    h.promise().state->awaited = routine.State();
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle h) {
    RoutineState* parent = h.promise().state;
    // The child runs to its first wait inside this call. The parent's own wait is not recorded
    // yet, so a child that finishes here does not find the parent as a waiter and cannot resume it
    // while it is still suspending; returning false lets it continue instead.
    started = parent->scheduler->Start(parent->owner.lock(), std::move(child));
    if (!started.IsRunning()) {
        return false;  // the child finished at once: go on without suspending
    }
    detail::BeginWait(h, WaitKind::Routine, 0.0);
    parent->awaited = started.State();
    return true;
}

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(const std::shared_ptr<Component>& owner, Routine routine) {
    if (!routine.Valid()) {
        return {};
    }
    if (!owner || owner->IsDestroyed()) {
        log_.Warning("A routine was started without a live component and does not run");
        return {};
    }
    auto state = std::make_shared<RoutineState>();
    // From here on the state owns the coroutine, and Discard is what destroys it.
    state->handle = routine.Release();
    state->scheduler = this;
    state->owner = owner;
    state->handle.promise().state = state.get();
    // Listed before it runs, so that a StopAll called from the routine's own first stretch finds
    // it.
    routines_.push_back(state);
    Resume(state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& state) {
    if (state->finished) {
        return;
    }
    // Holding the owner keeps `this` of the routine valid while it runs, even if it destroys it.
    const std::shared_ptr<Component> owner = state->owner.lock();
    if (!owner || owner->IsDestroyed() || state->stopRequested) {
        Discard(*state);
        return;
    }
    // Cleared so that a routine that is executing does not match any pass or look like a waiter in
    // Finish; its next `co_await` sets a new kind.
    state->wait = WaitKind::None;
    state->running = true;
    state->handle.resume();
    state->running = false;
    // Tested before the stop request: a routine that reaches its end after being asked to stop
    // still has its exception logged and its waiters resumed.
    if (state->handle.done()) {
        Finish(state);
    } else if (state->stopRequested || !OwnerAlive(*state)) {
        Discard(*state);
    }
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& state) {
    // The exception lives in the coroutine's promise, so it must be read before Discard destroys
    // that.
    if (std::exception_ptr error = state->handle.promise().exception) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            log_.Error(std::string("A routine ended with an exception: ") + e.what());
        } catch (...) {
            log_.Error("A routine ended with an unknown exception");
        }
    }
    Discard(*state);
    // Routines waiting for this one go on at once, as if it had returned to them.
    std::vector<std::shared_ptr<RoutineState>> waiters;
    // Collected first because resuming a waiter can start routines and grow `routines_` during the
    // loop. Chains unwind in one call: if A waits for B and B for C, the end of C resumes B, and
    // if B then ends, A goes on too.
    for (const auto& other : routines_) {
        if (!other->finished && other->wait == WaitKind::Routine &&
            other->awaited.lock() == state) {
            waiters.push_back(other);
        }
    }
    for (const auto& waiter : waiters) {
        Resume(waiter);
    }
}

void RoutineScheduler::Discard(RoutineState& state) {
    if (state.finished) {
        return;
    }
    // Set before the destroy call, since destructors of the routine's locals may try to stop this
    // same routine; the check above then returns instead of destroying it twice.
    state.finished = true;
    state.wait = WaitKind::None;
    state.load.reset();
    if (state.handle) {
        state.handle.destroy();
        state.handle = {};
    }
}

// Only a suspended coroutine may be destroyed, so a running one is merely flagged and Resume
// discards it when it suspends. Waiters are not resumed from here; the next ResumeAfterFrameHooks
// sees that the awaited routine has finished.
void RoutineScheduler::Stop(RoutineState& state) {
    if (state.running) {
        state.stopRequested = true;  // destroyed once it reaches its next wait
        return;
    }
    Discard(state);
}

void RoutineScheduler::StopAll(const Component& owner) {
    // A copy: destroying a routine runs its destructors, which may start others.
    const std::vector<std::shared_ptr<RoutineState>> all = routines_;
    for (const auto& state : all) {
        if (state->owner.lock().get() == &owner) {
            Stop(*state);
        }
    }
}

void RoutineScheduler::StopDestroyedOwners() {
    // A copy: destroying a routine runs its destructors, which may start others.
    const std::vector<std::shared_ptr<RoutineState>> all = routines_;
    for (const auto& state : all) {
        // A routine whose owner has already expired is passed over here; Resume discards it when
        // its wait comes due.
        const std::shared_ptr<Component> owner = state->owner.lock();
        if (owner != nullptr && owner->IsDestroyed()) {
            Stop(*state);
        }
    }
}

void RoutineScheduler::StopEverything() {
    const std::vector<std::shared_ptr<RoutineState>> all = routines_;
    for (const auto& state : all) {
        Stop(*state);
    }
    Compact();
}

// Selects everything due before resuming anything, so a routine started during the pass is not
// considered until a later one. Finished states are erased only at the end.
template <class Ready>
void RoutineScheduler::ResumeWhere(Ready ready) {
    std::vector<std::shared_ptr<RoutineState>> due;
    for (const auto& state : routines_) {
        if (!state->finished && !state->running && ready(*state)) {
            due.push_back(state);
        }
    }
    for (const auto& state : due) {
        // A routine resumed earlier in this pass may have stopped or finished this one.
        if (!state->finished && !state->running) {
            Resume(state);
        }
    }
    Compact();
}

// A wait issued at step 5 is due once the count reads 6, so the counter has to advance before this
// call.
void RoutineScheduler::ResumeAfterFixedStep() {
    const std::int64_t step = time_.fixedStepCount;
    ResumeWhere([step](const RoutineState& s) {
        return s.wait == WaitKind::FixedStep && s.issuedFixedStep < step;
    });
}

void RoutineScheduler::ResumeAfterFrameHooks() {
    const std::int64_t frame = time_.frameCount;
    const double now = time_.time;
    ResumeWhere([frame, now](const RoutineState& s) {
        switch (s.wait) {
            case WaitKind::NextFrame:
                return s.issuedFrame < frame;
            case WaitKind::Seconds:
                return s.issuedFrame < frame && now >= s.wakeTime;
            case WaitKind::SceneLoad:
                return !s.load || s.load->IsDone();
            // Covers routines that were stopped, as Finish already resumes the waiters of those
            // that ran to their end.
            case WaitKind::Routine: {
                const std::shared_ptr<RoutineState> awaited = s.awaited.lock();
                return !awaited || awaited->finished;
            }
            default:
                return false;
        }
    });
}

// Needs no frame comparison: a wait begun earlier in the frame ends in this pass, and one begun
// during the pass missed the selection and stays for the next.
void RoutineScheduler::ResumeAtEndOfFrame() {
    ResumeWhere([](const RoutineState& s) { return s.wait == WaitKind::EndOfFrame; });
}

void RoutineScheduler::Compact() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->finished; });
}

// With wakes at 12.5 and 14.0 the result is 12.5, but a single routine waiting for the next frame
// makes it the current time.
double RoutineScheduler::EarliestWake() const {
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& s : routines_) {
        if (s->finished || s->stopRequested) {
            continue;
        }
        switch (s->wait) {
            case WaitKind::Seconds:
                earliest = std::min(earliest, s->wakeTime);
                break;
            case WaitKind::Routine: {
                const std::shared_ptr<RoutineState> awaited = s->awaited.lock();
                if (!awaited || awaited->finished) {
                    return time_.time;
                }
                break;  // due when the routine it waits for is
            }
            // None is the kind of a routine that is executing, so a call made from inside one
            // returns the current time.
            case WaitKind::None:
            case WaitKind::NextFrame:
            case WaitKind::EndOfFrame:
            case WaitKind::FixedStep:
            case WaitKind::SceneLoad:
                return time_.time;
        }
    }
    return earliest;
}

// Leaves out routines asked to stop, in agreement with RoutineHandle::IsRunning.
int RoutineScheduler::RunningCount(const Component& owner) const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [&](const auto& s) {
        return !s->finished && !s->stopRequested && s->owner.lock().get() == &owner;
    }));
}

int RoutineScheduler::RunningCount() const {
    return static_cast<int>(std::count_if(routines_.begin(), routines_.end(), [](const auto& s) {
        return !s->finished && !s->stopRequested;
    }));
}

}  // namespace engine
