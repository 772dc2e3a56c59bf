#pragma once

// The whole game in a headless world, on the repository's assets: for the benchmarks that time
// scene switches as a player makes them.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "game/game_components.hpp"

struct GameWorld {
    GameWorld() {
        world.SetLogToStderr(false);
        world.SetSettings(std::make_unique<engine::MemorySettingsStore>());
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(FP_BENCH_ASSETS);
        world.Assets().SetImageLoader(&engine::LoadPng);
    }
    // Loads the scene `name` and plays its first frame.
    void Switch(benchmark::State& state, const char* name) {
        if (const auto status = world.LoadScene(name); !status) {
            state.SkipWithError(status.error.c_str());
        }
        runner.Step();
    }
    engine::World world;
    engine::HeadlessRunner runner{world};
};
