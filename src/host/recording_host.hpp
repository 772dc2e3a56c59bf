#pragma once

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_bridge.hpp"

namespace host {

// A host for tests and headless runs: it keeps every call, in order, and answers each with
// success unless told otherwise. With `methods` given, a call of any other name fails as a call
// of a missing method does (names are case-sensitive).
class RecordingHost final : public engine::HostBridge {
  public:
    struct HostCall {
        std::string method;
        std::vector<std::string> arguments;
        friend bool operator==(const HostCall&, const HostCall&) = default;
    };

    RecordingHost() = default;
    explicit RecordingHost(std::set<std::string, std::less<>> methods)
        : methods_(std::move(methods)) {}

    engine::HostCallResult Call(std::string_view method,
                                std::span<const std::string> arguments) override {
        calls.push_back({std::string(method), {arguments.begin(), arguments.end()}});
        if (methods_ && !methods_->contains(method)) {
            return {false, "No method " + std::string(method) + " on the host activity"};
        }
        if (const auto failure = failures.find(method); failure != failures.end()) {
            return {false, failure->second};
        }
        if (const auto answer = answers.find(method); answer != answers.end()) {
            answer->second(calls.back().arguments);
        }
        return {};
    }

    // Method name -> the error text it fails with.
    std::map<std::string, std::string, std::less<>> failures;
    // Method name -> what the host does when it is called (post a message back, say).
    std::map<std::string, std::function<void(const std::vector<std::string>&)>, std::less<>>
        answers;
    std::vector<HostCall> calls;

  private:
    std::optional<std::set<std::string, std::less<>>> methods_;
};

}  // namespace host
