/*
 * Keeps a process-wide set of threads that run queued jobs, each a function paired with a worker
 * number. Reserve starts threads and must come before Post, which queues nothing while there are
 * none. Withdraw takes back jobs no thread has begun. One mutex guards queue, thread list and stop
 * flag.
 */
#include "paint/texture_scale_workers.hpp"

#include <algorithm>
#include <exception>

namespace paint {

namespace {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif

}  // namespace

ScaleWorkers& ScaleWorkers::Shared() {
    static ScaleWorkers workers;
    return workers;
}

ScaleWorkers::~ScaleWorkers() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // Notified and joined outside the lock, because a waking worker must retake the mutex before
    // it can leave.
    wake_.notify_all();
    for (std::thread& worker : workers_) {
        worker.join();
    }
}

void ScaleWorkers::Reserve(std::size_t count) {
    if (!kThreads) {
        return;
    }
    // One fewer than the processors at most: the caller computes a slice itself.
    const std::size_t most = std::max(std::thread::hardware_concurrency(), 2u) - 1;
    // With 8 processors the cap is 7; an unknown count, reported as 0, still allows 1.
    const std::lock_guard lock(mutex_);
    while (workers_.size() < std::min(count, most)) {
        try {
            workers_.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            return;  // fewer threads than asked for: the ones there are take the jobs in turn
        }
    }
}

int ScaleWorkers::Post(Job job, int count) {
    if (!kThreads || count < 1) {
        return 0;
    }
    {
        const std::lock_guard lock(mutex_);
        if (workers_.empty()) {
            return 0;
        }
        for (int worker = 0; worker < count; ++worker) {
            jobs_.push_back({job, worker});
        }
    }
    wake_.notify_all();
    return count;
}

std::size_t ScaleWorkers::Withdraw(Job job) {
    const std::lock_guard lock(mutex_);
    const std::size_t before = jobs_.size();
    // A job already running has left the queue, so the result counts only those that will never
    // start.
    std::erase_if(jobs_, [job](const Posted& posted) { return posted.job == job; });
    return before - jobs_.size();
}

std::size_t ScaleWorkers::WorkerCount() const {
    const std::lock_guard lock(mutex_);
    return workers_.size();
}

void ScaleWorkers::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            return;  // stopping, with nothing left to do
        }
        const Posted posted = jobs_.front();
        jobs_.pop_front();
        // Unlocked so that other workers can take jobs meanwhile; an exception escaping the job
        // would end the process.
        lock.unlock();
        posted.job(posted.worker);
        lock.lock();
    }
}

}  // namespace paint
