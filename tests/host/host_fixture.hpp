#pragma once

#include <memory>

#include "host/recording_host.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// A world whose host records every call.
class RecordingHostTest : public WorldTest {
  protected:
    RecordingHostTest() {
        auto recording = std::make_unique<host::RecordingHost>();
        host = recording.get();
        world.SetHost(std::move(recording));
    }
    // Replaces the host by one that has only these methods.
    void UseHostWithMethods(std::set<std::string, std::less<>> methods) {
        auto recording = std::make_unique<host::RecordingHost>(std::move(methods));
        host = recording.get();
        world.SetHost(std::move(recording));
    }

    host::RecordingHost* host = nullptr;
};

}  // namespace fp::test
