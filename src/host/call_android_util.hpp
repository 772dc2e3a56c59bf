#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_bridge.hpp"
#include "host/host_errors.hpp"

namespace engine {
class World;
}

namespace host {

// Calls any public method of the host application's current activity by name, through the host
// bridge installed in the World. It holds nothing between calls.
//
//   host::CallAndroidUtil::GetInstance().CallAndroid(GetWorld(), "chaping");
class CallAndroidUtil {
  public:
    CallAndroidUtil() = default;
    virtual ~CallAndroidUtil() = default;
    CallAndroidUtil(const CallAndroidUtil&) = delete;
    CallAndroidUtil& operator=(const CallAndroidUtil&) = delete;

    // The shared instance, created on first use.
    static CallAndroidUtil& GetInstance();
    // Replaces the shared instance (a test may put a double in); null restores a plain one on the
    // next GetInstance.
    static void SetInstance(std::unique_ptr<CallAndroidUtil> instance);

    // Calls the host method `str` (case-sensitive) with text arguments and gives what the host
    // answered; a world without a host is a failure too. It never throws: buttons that must go on
    // whatever the host says take this path.
    virtual engine::HostCallResult Call(engine::World& world, std::string_view str,
                                        const std::vector<std::string>& args = {});

    // The same call, for callers that pass a failure on: throws HostCallError when the world has
    // no host, the host lacks the method, or the method fails.
    virtual void CallAndroid(engine::World& world, std::string_view str,
                             const std::vector<std::string>& args = {});

    // Call, with a failure written as one error line to the world's log. Returns whether the call
    // succeeded.
    bool TryCallAndroid(engine::World& world, std::string_view str,
                        const std::vector<std::string>& args = {});
};

// Calls the host method `method` through the world's host bridge and gives its answer; no host
// is a failure. Never throws.
engine::HostCallResult CallHost(engine::World& world, std::string_view method,
                                const std::vector<std::string>& args = {});

// The same, throwing HostCallError with the host's explanation when there is no host or the call
// fails.
void CallHostMethod(engine::World& world, std::string_view method,
                    const std::vector<std::string>& args = {});

}  // namespace host
