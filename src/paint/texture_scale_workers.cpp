#include "paint/texture_scale_workers.hpp"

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

bool ScaleWorkers::Post(Job job, int start, int end) {
    if (!kThreads) {
        return false;
    }
    std::unique_lock lock(mutex_);
    // One worker per job that no idle worker will take, up to the processor count.
    const std::size_t waiting = jobs_.size() + 1;
    if (idle_ < waiting) {
        const unsigned processors = std::thread::hardware_concurrency();
        if (workers_.size() + 1 >= std::max(processors, 2u)) {
            if (idle_ == 0 && workers_.empty()) {
                return false;
            }
        } else {
            try {
                workers_.emplace_back([this](const std::stop_token& stop) { Work(stop); });
            } catch (const std::exception&) {
                if (workers_.empty()) {
                    return false;
                }
            }
        }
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
        ++idle_;
        const bool woken = wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
        --idle_;
        if (!woken) {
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
