/*
 * A host call made here ends in the free CallHost, which turns a world without a bridge into an
 * ordinary failed result, so callers have one failure to test. CallAndroid and TryCallAndroid go
 * through the virtual Call, so overriding Call alone also changes what they throw or log. The free
 * functions bypass the shared instance, and a replacement set there does not affect them.
 */
#include "host/call_android_util.hpp"

#include <utility>

#include "engine/core/world.hpp"

namespace host {

namespace {

// The shared instance behind GetInstance.
std::unique_ptr<CallAndroidUtil>& SharedInstance() {
    // Constructed on the first call, so it is ready even during another file's static
    // initialisation.
    static std::unique_ptr<CallAndroidUtil> instance;
    return instance;
}

}  // namespace

engine::HostCallResult CallHost(engine::World& world, std::string_view method,
                                const std::vector<std::string>& args) {
    engine::HostBridge* bridge = world.Host();
    if (bridge == nullptr) {
        return {false, "No host activity to call " + std::string(method) + " on"};
    }
    // The bridge obtains and releases its own handles for each call.
    return bridge->Call(method, args);
}

void CallHostMethod(engine::World& world, std::string_view method,
                    const std::vector<std::string>& args) {
    if (engine::HostCallResult result = CallHost(world, method, args); !result) {
        throw HostCallError(std::move(result.error));
    }
}

CallAndroidUtil& CallAndroidUtil::GetInstance() {
    auto& instance = SharedInstance();
    if (!instance) {
        instance = std::make_unique<CallAndroidUtil>();
    }
    return *instance;
}

void CallAndroidUtil::SetInstance(std::unique_ptr<CallAndroidUtil> instance) {
    // Destroys the previous instance, so a reference kept from an earlier GetInstance dangles
    // after this.
    SharedInstance() = std::move(instance);
}

engine::HostCallResult CallAndroidUtil::Call(engine::World& world, std::string_view str,
                                             const std::vector<std::string>& args) {
    return CallHost(world, str, args);
}

void CallAndroidUtil::CallAndroid(engine::World& world, std::string_view str,
                                  const std::vector<std::string>& args) {
    if (engine::HostCallResult result = Call(world, str, args); !result) {
        throw HostCallError(std::move(result.error));
    }
}

bool CallAndroidUtil::TryCallAndroid(engine::World& world, std::string_view str,
                                     const std::vector<std::string>& args) {
    const engine::HostCallResult result = Call(world, str, args);
    if (!result) {
        // The error is logged as received; the method name is not added.
        world.GetLog().Error(result.error);
    }
    return result.ok;
}

}  // namespace host
