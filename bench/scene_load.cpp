// Loading the demo screen from its scene file (read, check, build, creation hooks), with the
// pictures already loaded by an earlier switch (a scene switch in play) and with every picture
// decoded again (the first load of a run). A switch must stay well under 20 ms on a tablet.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "game/game_components.hpp"

namespace {

struct DemoWorld {
    DemoWorld() {
        world.SetLogToStderr(false);
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(FP_BENCH_ASSETS);
        world.Assets().SetImageLoader(&engine::LoadPng);
        world.RegisterScene("Empty", [](engine::World&) {});
    }
    void Load(benchmark::State& state, const char* name) {
        if (const auto status = world.LoadScene(name); !status) {
            state.SkipWithError(status.error.c_str());
        }
    }
    engine::World world;
};

void BM_LoadDemoSceneFile(benchmark::State& state) {
    DemoWorld demo;
    demo.Load(state, "PaintDemo");  // the pictures are loaded once
    for (auto _ : state) {
        demo.Load(state, "PaintDemo");
        state.PauseTiming();
        demo.Load(state, "Empty");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadDemoSceneFile)->Unit(benchmark::kMillisecond);

void BM_LoadDemoSceneFileDecodingEveryPicture(benchmark::State& state) {
    DemoWorld demo;
    for (auto _ : state) {
        state.PauseTiming();
        demo.Load(state, "Empty");
        demo.world.Assets().Clear();
        state.ResumeTiming();
        demo.Load(state, "PaintDemo");
    }
}
BENCHMARK(BM_LoadDemoSceneFileDecodingEveryPicture)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
