#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A named message from the host to a scene object by name, with one text argument.
struct HostMessage {
    std::string objectName;
    std::string operation;
    std::string argument;
};

// The host's reverse channel. The host may post from any thread; the World drains the queue on
// the main thread between frames and delivers each message as a named message. A host that posts
// faster than frames drain cannot fill the memory: past kMaxPending waiting messages, new ones
// are refused.
class HostMessageQueue {
  public:
    static constexpr std::size_t kMaxPending = 4096;

    // False when the message was refused because the queue is full.
    bool Post(HostMessage message) {
        std::lock_guard lock(mutex_);
        if (pending_.size() >= kMaxPending) {
            return false;
        }
        pending_.push_back(std::move(message));
        return true;
    }
    std::vector<HostMessage> TakeAll() {
        std::lock_guard lock(mutex_);
        return std::exchange(pending_, {});
    }

  private:
    std::mutex mutex_;
    std::vector<HostMessage> pending_;
};

}  // namespace engine
