/*
 * These tests post messages to the queue from several threads and drain it from one, checking that
 * none is lost, that a sender's order survives and that a full queue refuses more.
 */
#include "engine/host/host_message_queue.hpp"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

TEST(HostMessageQueue, MessagesFromManyThreadsAllArriveInEachThreadsOrder) {
    engine::HostMessageQueue queue;
    std::vector<std::thread> hosts;
    for (int t = 0; t < 4; ++t) {
        hosts.emplace_back([&queue, t] {
            for (int i = 0; i < 500; ++i) {
                EXPECT_TRUE(queue.Post({"Obj" + std::to_string(t), "Op", std::to_string(i)}));
            }
        });
    }
    // All senders must finish before the queue is drained, or the count of 4 * 500 = 2000 would
    // depend on timing.
    for (auto& host : hosts) {
        host.join();
    }
    const auto messages = queue.TakeAll();
    ASSERT_EQ(messages.size(), 2000u);
    std::vector<int> next(4, 0);
    for (const auto& message : messages) {
        const int t = message.objectName.back() - '0';
        // Messages of different threads may interleave, so the order is checked with one counter
        // per sender.
        EXPECT_EQ(message.argument, std::to_string(next[t]++));
    }
    EXPECT_TRUE(queue.TakeAll().empty());
}

TEST(HostMessageQueue, AFullQueueRefusesNewMessagesUntilItIsDrained) {
    engine::HostMessageQueue queue;
    for (std::size_t i = 0; i < engine::HostMessageQueue::kMaxPending; ++i) {
        ASSERT_TRUE(queue.Post({"A", "B", ""}));
    }
    EXPECT_FALSE(queue.Post({"A", "B", "one too many"}));
    EXPECT_EQ(queue.TakeAll().size(), engine::HostMessageQueue::kMaxPending);
    EXPECT_TRUE(queue.Post({"A", "B", ""}));
}

}  // namespace
