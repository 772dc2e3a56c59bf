#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace paint {

// The texture scaler's worker threads, kept for the life of the process instead of started on
// every call: a job is a function and the index of the worker it runs as. Workers are started as
// a call needs them (Reserve), up to the processor count, and stopped and joined at exit. Where
// the platform has no threads (a browser build without them) every job runs on the caller.
class ScaleWorkers {
  public:
    using Job = void (*)(int worker);

    static ScaleWorkers& Shared();
    ~ScaleWorkers();
    ScaleWorkers(const ScaleWorkers&) = delete;
    ScaleWorkers& operator=(const ScaleWorkers&) = delete;

    // Starts workers until there are `count` (at most one fewer than the processors).
    void Reserve(std::size_t count);
    // Hands over `count` runs of the job, as workers 0 to count - 1, waking the workers once;
    // returns how many were posted: none when there is no worker (then none of them runs).
    int Post(Job job, int count);
    // Takes back the posted runs of `job` that no worker has started yet; returns how many.
    std::size_t Withdraw(Job job);

    std::size_t WorkerCount() const;

  private:
    ScaleWorkers() = default;
    void Work();

    struct Posted {
        Job job;
        int worker;
    };
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Posted> jobs_;
    bool stopping_ = false;  // guarded by mutex_
    // Plain threads and a flag rather than stop tokens: the browser's C++ library has neither
    // std::jthread nor the stop-token waits.
    std::vector<std::thread> workers_;
};

}  // namespace paint
