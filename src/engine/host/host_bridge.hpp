#pragma once

#include <span>
#include <string>
#include <string_view>

namespace engine {

// What a call of a host method gave: done, or the host's error text.
struct HostCallResult {
    bool ok = true;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The application that hosts the game (an Android activity, a desktop shell, a test): its public
// methods are called by name with text arguments. Method names are case-sensitive.
class HostBridge {
  public:
    virtual ~HostBridge() = default;
    virtual HostCallResult Call(std::string_view method,
                                std::span<const std::string> arguments) = 0;
};

}  // namespace engine
