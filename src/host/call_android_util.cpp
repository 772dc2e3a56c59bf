/*
 * Passes a method name and text arguments to the world's host bridge, and turns a missing bridge
 * or a failed result into HostCallError. CallAndroid forwards to CallHostMethod, and
 * TryCallAndroid wraps CallAndroid for callers that want a bool instead of an exception.
 */
#include "host/call_android_util.hpp"

#include <utility>

#include "engine/core/world.hpp"

namespace host {

namespace {

// The shared instance behind GetInstance.
std::unique_ptr<CallAndroidUtil>& SharedInstance() {
    static std::unique_ptr<CallAndroidUtil> instance;
    return instance;
}

}  // namespace

void CallHostMethod(engine::World& world, std::string_view method,
                    const std::vector<std::string>& args) {
    engine::HostBridge* bridge = world.Host();
    if (bridge == nullptr) {
        throw HostCallError("No host activity to call " + std::string(method) + " on");
    }
    // The bridge obtains and releases its own handles for each call.
    const engine::HostCallResult result = bridge->Call(method, args);
    if (!result) {
        throw HostCallError(result.error);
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
    // The previous instance is destroyed here, so a reference taken from an earlier GetInstance
    // must not be used afterwards.
    SharedInstance() = std::move(instance);
}

void CallAndroidUtil::CallAndroid(engine::World& world, std::string_view str,
                                  const std::vector<std::string>& args) {
    CallHostMethod(world, str, args);
}

bool CallAndroidUtil::TryCallAndroid(engine::World& world, std::string_view str,
                                     const std::vector<std::string>& args) {
    try {
        // This goes through the virtual CallAndroid, so an override in a replaced instance takes
        // effect here too. Exceptions other than HostCallError still reach the caller.
        CallAndroid(world, str, args);
        return true;
    } catch (const HostCallError& e) {
        world.GetLog().Error(e.what());
        return false;
    }
}

}  // namespace host
