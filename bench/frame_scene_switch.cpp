// A scene switch between the home screen and the painting screen, from the press that asks for
// it to the end of the new screen's first frame (its start hooks, a painting surface of the
// screen's size, the first upload), with the pictures already loaded by an earlier visit. The
// target is 100 ms on a tablet.
#include <benchmark/benchmark.h>

#include <string>

#include "game_world.hpp"

namespace {

void BM_SwitchHomeToPainting(benchmark::State& state) {
    GameWorld game;
    game.Switch(state, "PaintingScene");  // the pictures are loaded once
    for (auto _ : state) {
        state.PauseTiming();
        game.Switch(state, "HomeScene");
        state.ResumeTiming();
        game.Switch(state, "PaintingScene");
    }
}
BENCHMARK(BM_SwitchHomeToPainting)->Unit(benchmark::kMillisecond);

void BM_SwitchPaintingToHome(benchmark::State& state) {
    GameWorld game;
    game.Switch(state, "HomeScene");
    for (auto _ : state) {
        state.PauseTiming();
        game.Switch(state, "PaintingScene");
        state.ResumeTiming();
        game.Switch(state, "HomeScene");
    }
}
BENCHMARK(BM_SwitchPaintingToHome)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
