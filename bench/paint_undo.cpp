// UndoLastStep with 200 recorded strokes of 20 positions each (circle brush, radius 24) on a
// 2048 x 1536 canvas, against the same dabs painted directly after one copy of the canvas.
// Prints undo time / (dabs + copy) at the end.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "undo_canvas.hpp"

namespace {

// Measures an undo and the least work it could consist of on one shared scene, then compares the
// two in main. The undo benchmark redoes the step after each timed undo, so the history has its
// full length at the start of every round. The direct benchmark reads the recorded steps without
// changing them, and a third one times the canvas copy alone to show its share.
constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr int kStrokes = 200;
constexpr int kPositionsPerStroke = 20;

// A started engine with an undo manager holding the recorded strokes.
struct UndoScene : UndoCanvas {
    // The base builds the canvas and the manager first, so both exist here. The brush size is set
    // before the strokes are added, and the fixed seed makes the same strokes in every run.
    UndoScene() : UndoCanvas(kWidth, kHeight) {
        scene.tiskora->brushSize = 24;
        engine::Random random(11);
        for (int stroke = 0; stroke < kStrokes; ++stroke) {
            AddWanderingStroke(random, kPositionsPerStroke, false);
        }
    }
};

// Built on the first call and kept, as recording 200 strokes is too slow to repeat. All three
// benchmarks share it, so each must leave the step count as it found it.
UndoScene& Scene() {
    static UndoScene scene;
    return scene;
}

// SetIterationTime expects seconds as a double, whatever the clock's own tick is.
double Seconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_UndoLastStep(benchmark::State& state) {
    UndoScene& s = Scene();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        s.manager->UndoLastStep();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(end - start));
        s.manager->RedoLastStep();  // puts the step back for the next round, untimed
    }
    // Had the redo failed, each round would have undone a shorter history and the mean would look
    // too good. The result is reported as an error instead.
    if (s.manager->StepCount() != kStrokes) {
        state.SkipWithError("the steps were not restored");
    }
}

// What the undo must at least do: one copy of the snapshot and the 199 remaining strokes' dabs.
void BM_SameDabsPlusOneCopy(benchmark::State& state) {
    UndoScene& s = Scene();
    paint::Tiskora& engine = *s.scene.tiskora;
    const auto& steps = s.manager->Steps();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The byte count is the canvas's, so the snapshot must be just as large.
        std::memcpy(engine.pixels.data(), engine.UndoPixels().data(), engine.pixels.size());
        // Leaves out the last stroke, the one an undo removes: 200 steps give i = 0 to 198, or 199
        // * 20 = 3980 dabs. Adding one to i instead of subtracting from the size keeps an empty
        // list from wrapping round.
        for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
            for (const engine::Vec2 p : steps[i]->drawCoordinates) {
                engine.DrawCircle(paint::kernels::TruncateToPixel(p.x),
                                  paint::kernels::TruncateToPixel(p.y));
            }
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(Seconds(end - start));
    }
}

// Times the copy with the library's own clock, as nothing in the loop has to be left out.
void BM_CanvasCopy(benchmark::State& state) {
    UndoScene& s = Scene();
    paint::Tiskora& engine = *s.scene.tiskora;
    for (auto _ : state) {
        std::memcpy(engine.pixels.data(), engine.UndoPixels().data(), engine.pixels.size());
        benchmark::ClobberMemory();
    }
}

// With manual time the library counts what SetIterationTime was given, so the redo stays out of
// the result.
BENCHMARK(BM_UndoLastStep)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_SameDabsPlusOneCopy)->UseManualTime()->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_CanvasCopy)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e9);  // nanoseconds; every benchmark here is repeated
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.times;
    // Repetitions and manual time add endings to a benchmark's name, so the search goes by its
    // beginning; rfind with position 0 matches nowhere else. A benchmark that did not run gives
    // 0.0, which the test below takes as absent.
    const auto find = [&t](const char* prefix) -> double {
        for (const auto& [name, time] : t) {
            if (name.rfind(prefix, 0) == 0) {
                return time;
            }
        }
        return 0.0;
    };
    const double undo = find("BM_UndoLastStep");
    const double direct = find("BM_SameDabsPlusOneCopy");
    const double copy = find("BM_CanvasCopy");
    if (undo > 0.0 && direct > 0.0) {
        // An undo of 11 ms against 10 ms of direct work gives 1.10 and meets the target. Both
        // times are in nanoseconds, and dividing by 1e6 prints them as milliseconds.
        const double ratio = undo / direct;
        std::printf("\nUndoLastStep of %d strokes x %d dabs (radius 24, %dx%d): %.2f ms\n",
                    kStrokes, kPositionsPerStroke, kWidth, kHeight, undo / 1e6);
        std::printf("Same dabs painted directly + one canvas copy: %.2f ms (copy alone %.2f ms)\n",
                    direct / 1e6, copy / 1e6);
        std::printf("undo / (dabs + copy) = %.2f  (target <= 1.2: %s)\n", ratio,
                    ratio <= 1.2 ? "met" : "NOT met");
    }
    return 0;
}
