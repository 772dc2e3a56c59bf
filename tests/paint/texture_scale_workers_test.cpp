#include "paint/texture_scale_workers.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace paint {
namespace {

// Jobs are plain functions, so what they see lives here.
std::atomic<int> busyStarted{0};
std::atomic<bool> releaseBusy{false};
std::atomic<int> laterRuns{0};

void Busy(int) {
    ++busyStarted;
    while (!releaseBusy) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

void Later(int) {
    ++laterRuns;
}

// A caller that is done takes back the runs no worker has started: they never run, and the ones
// already running are left alone.
TEST(ScaleWorkers, WithdrawTakesBackOnlyTheRunsNoWorkerHasStarted) {
    if (std::thread::hardware_concurrency() < 3) {
        GTEST_SKIP() << "needs at least two workers";
    }
    ScaleWorkers& workers = ScaleWorkers::Shared();
    workers.Reserve(2);
    const auto count = static_cast<int>(workers.WorkerCount());
    ASSERT_GE(count, 2);
    // Every worker busy, so that what is posted next waits in the queue.
    ASSERT_EQ(workers.Post(&Busy, count), count);
    while (busyStarted < count) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    ASSERT_EQ(workers.Post(&Later, 3), 3);
    EXPECT_EQ(workers.Withdraw(&Busy), 0u) << "all of them are running";
    EXPECT_EQ(workers.Withdraw(&Later), 3u);
    EXPECT_EQ(workers.Withdraw(&Later), 0u);
    releaseBusy = true;
    // A run posted now still gets done.
    ASSERT_EQ(workers.Post(&Later, 1), 1);
    while (laterRuns < 1) {
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(laterRuns, 1) << "a withdrawn run ran";
}

}  // namespace
}  // namespace paint
