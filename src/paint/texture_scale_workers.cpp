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
    for (std::jthread& worker : workers_) {
        worker.request_stop();
    }
    wake_.notify_all();
    workers_.clear();  // joins
}

void ScaleWorkers::Reserve(std::size_t count) {
    if (!kThreads) {
        return;
    }
    // One fewer than the processors at most: the caller computes a slice itself.
    const std::size_t most = std::max(std::thread::hardware_concurrency(), 2u) - 1;
    const std::lock_guard lock(mutex_);
    while (workers_.size() < std::min(count, most)) {
        try {
            workers_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
        } catch (const std::exception&) {
            return;  // fewer threads than asked for: the ones there are take the jobs in turn
        }
    }
}

bool ScaleWorkers::Post(Job job, int start, int end) {
    if (!kThreads) {
        return false;
    }
    std::unique_lock lock(mutex_);
    if (workers_.empty()) {
        return false;
    }
    jobs_.push_back({job, start, end});
    lock.unlock();
    wake_.notify_one();
    return true;
}

std::size_t ScaleWorkers::WorkerCount() const {
    const std::lock_guard lock(mutex_);
    return workers_.size();
}

void ScaleWorkers::Work(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (true) {
        if (!wake_.wait(lock, stop, [this] { return !jobs_.empty(); })) {
            return;  // stopping, with nothing left to do
        }
        const Posted posted = jobs_.front();
        jobs_.pop_front();
        lock.unlock();
        posted.job(posted.start, posted.end);
        lock.lock();
    }
}

}  // namespace paint
