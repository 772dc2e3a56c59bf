#pragma once

#include <gtest/gtest.h>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"

namespace fp::test {

// A quiet World whose log is captured, stepped at 60 frames a second.
class WorldTest : public ::testing::Test {
  protected:
    WorldTest() : runner(world) {
        world.SetLogToStderr(false);
        world.GetLog().AddSink(log);
    }
    ~WorldTest() override { world.GetLog().RemoveSink(log); }

    engine::World world;
    engine::CapturingLogSink log;
    engine::HeadlessRunner runner;
};

}  // namespace fp::test
