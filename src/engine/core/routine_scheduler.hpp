#pragma once

#include <memory>
#include <vector>

#include "engine/core/frame_time.hpp"
#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"

namespace engine {

// Owns every started routine and resumes each at the point of the frame its wait names.
class RoutineScheduler {
  public:
    RoutineScheduler(const FrameTime& time, Log& log) : time_(time), log_(log) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(const std::shared_ptr<Component>& owner, Routine routine);
    void StopAll(const Component& owner);
    // Stops the routines of every destroyed component in one pass.
    void StopDestroyedOwners();
    void Stop(RoutineState& state);
    void StopEverything();

    void ResumeAfterFixedStep();
    void ResumeAfterFrameHooks();
    void ResumeAtEndOfFrame();

    // The game time at which the next routine is due: the earliest wake of those waiting
    // seconds, the current time when one waits for a frame, a fixed step, a load or a routine
    // that has ended, infinity when none waits.
    double EarliestWake() const;

    int RunningCount(const Component& owner) const;
    int RunningCount() const;
    const FrameTime& Time() const { return time_; }

  private:
    template <class Ready>
    void ResumeWhere(Ready ready);
    void Resume(const std::shared_ptr<RoutineState>& state);
    void Finish(const std::shared_ptr<RoutineState>& state);
    void Discard(RoutineState& state);
    void Compact();

    const FrameTime& time_;
    Log& log_;
    std::vector<std::shared_ptr<RoutineState>> routines_;
};

}  // namespace engine
