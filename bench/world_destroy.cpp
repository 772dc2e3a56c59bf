// Removing scene objects at a scene change: 20,000, 80,000 and 400,000 root objects, each with a
// widget rectangle, torn down by switching to an empty scene. Prints the time per object of the
// largest against the smallest, which is 1 when the cost is linear.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <chrono>
#include <cstdio>
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widget_rect.hpp"

namespace {

void BM_SwitchAwayFromRootObjects(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        engine::World world;
        world.SetLogToStderr(false);
        world.RegisterScene("Empty", [](engine::World&) {});
        world.RegisterScene("Many", [count](engine::World& w) {
            for (int i = 0; i < count; ++i) {
                w.CreateObject("Object" + std::to_string(i)).AddComponent<engine::WidgetRect>();
            }
        });
        world.LoadScene("Many");
        const auto start = std::chrono::steady_clock::now();
        world.LoadScene("Empty");
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_SwitchAwayFromRootObjects)
    ->Arg(20000)
    ->Arg(80000)
    ->Arg(400000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);  // milliseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double small =
        reporter.Time("BM_SwitchAwayFromRootObjects/20000/iterations:3/manual_time");
    const double large =
        reporter.Time("BM_SwitchAwayFromRootObjects/400000/iterations:3/manual_time");
    if (small > 0.0 && large > 0.0) {
        std::printf(
            "\n20,000 objects: %.1f ms, 400,000: %.1f ms; time per object 400,000 / "
            "20,000 = %.2f (1 is linear)\n",
            small, large, (large / 400000.0) / (small / 20000.0));
    }
    return 0;
}
