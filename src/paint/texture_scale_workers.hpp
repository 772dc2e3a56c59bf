#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace paint {

// The texture scaler's worker threads, kept for the life of the process instead of started on
// every call: a job is a function and the range of result rows it computes. Workers are started
// as a call's slices need them (Reserve), up to the processor count, and stopped and joined at
// exit. Where the
// platform has no threads (a browser build without them) every job runs on the caller.
class ScaleWorkers {
  public:
    using Job = void (*)(int start, int end);

    static ScaleWorkers& Shared();
    ~ScaleWorkers();
    ScaleWorkers(const ScaleWorkers&) = delete;
    ScaleWorkers& operator=(const ScaleWorkers&) = delete;

    // Starts workers until there are `count` (at most one fewer than the processors).
    void Reserve(std::size_t count);
    // Hands the job over for rows [start, end); false when there is no worker to take it (it
    // has not run then: the caller runs it).
    bool Post(Job job, int start, int end);

    std::size_t WorkerCount() const;

  private:
    ScaleWorkers() = default;
    void Work(const std::stop_token& stop);

    struct Posted {
        Job job;
        int start;
        int end;
    };
    mutable std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Posted> jobs_;
    std::vector<std::jthread> workers_;
};

}  // namespace paint
