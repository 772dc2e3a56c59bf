// One undo after a long afternoon: UndoLastStep on a 2560 x 1600 canvas after 100, 3,000 and
// 20,000 recorded strokes of 16 positions each (circle brush of radius 16, a 32 px brush), with
// the undo checkpoints, and replaying from the snapshot as before (checkpointInterval 0) for
// comparison. Prints the ratios between the histories and the memory the history holds.
// Then a picture continued from the gallery: its saved 3,000-stroke history opened on the canvas
// (the checkpoints replayed as it opens) and the first undo after that.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "paint/undo_history_file.hpp"
#include "painting/picture_on_canvas.hpp"
#include "undo_canvas.hpp"

namespace {

// Times undo on histories of different lengths, all reached through HistoryOf, which holds a
// single history and rebuilds it when another length or mode is asked for. SavedOf turns such a
// history into picture and file bytes, and OpenSaved puts these back on the canvas for the two
// benchmarks of a continued picture. A benchmark that changes the history must restore it, reopen
// it or drop it, because the next one may be handed the same object. Main finds the results by
// their full names.
constexpr int kWidth = 2560;
constexpr int kHeight = 1600;
constexpr int kPositionsPerStroke = 16;

// Remembers the stroke count and mode it was built with, which is what HistoryOf compares. These
// two fields don't follow later changes to the manager's steps.
struct History : UndoCanvas {
    int strokes = 0;
    bool checkpoints = true;

    History(int strokeCount, bool withCheckpoints)
        : UndoCanvas(kWidth, kHeight), strokes(strokeCount), checkpoints(withCheckpoints) {
        // The interval is set before the first stroke, so it holds for the whole recording. Zero
        // selects the replay from the snapshot.
        manager->checkpointInterval = withCheckpoints ? 32 : 0;
        paint::Tiskora& engine = *scene.tiskora;
        engine.brushSize = 16;
        engine.useAdditiveColors = false;
        engine::Random random(7);
        for (int stroke = 0; stroke < strokeCount; ++stroke) {
            // Each stroke has a colour of its own with full alpha. The fixed seed gives a history
            // with checkpoints and one without the same strokes.
            engine.paintColor = {static_cast<std::uint8_t>(random.Range(0, 256)),
                                 static_cast<std::uint8_t>(random.Range(0, 256)),
                                 static_cast<std::uint8_t>(random.Range(0, 256)), 255};
            AddWanderingStroke(random, kPositionsPerStroke, true);
        }
    }
};

// One history at a time: they are large.
std::unique_ptr<History> current;

// Reuses the present history if both values match. A rebuild destroys the old one, so a reference
// from an earlier call must not be used after asking for a different history.
History& HistoryOf(int strokes, bool checkpoints) {
    if (!current || current->strokes != strokes || current->checkpoints != checkpoints) {
        // Frees the old history before the new one is built; assigning alone would keep both in
        // memory until the new one was ready.
        current.reset();
        current = std::make_unique<History>(strokes, checkpoints);
    }
    return *current;
}

// The benchmark's argument is the number of strokes. Building the history comes before the loop,
// and manual time covers the undo alone.
void TimeUndo(benchmark::State& state, bool checkpoints) {
    History& history = HistoryOf(static_cast<int>(state.range(0)), checkpoints);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        history.manager->UndoLastStep();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        history.manager->RedoLastStep();  // the step back for the next round, untimed
    }
    // Read after the loop, when the redo has brought back the last step, so the figures describe
    // the full history.
    state.counters["historyMB"] =
        static_cast<double>(history.manager->HistoryBytes()) / (1024.0 * 1024.0);
    state.counters["checkpoints"] = history.manager->Checkpoints().Count();
}

void BM_UndoWithCheckpoints(benchmark::State& state) {
    TimeUndo(state, true);
}
void BM_UndoByFullReplay(benchmark::State& state) {
    TimeUndo(state, false);
}

// The history as the gallery keeps it: the picture and its history file.
struct Saved {
    int strokes = 0;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> file;
};

// Keeps one saved picture and makes it again when the stroke count changes. The reference stays
// valid, but a call with another count replaces what it shows.
const Saved& SavedOf(int strokes) {
    static Saved saved;
    if (saved.strokes != strokes) {
        History& history = HistoryOf(strokes, true);
        const paint::Tiskora& engine = *history.scene.tiskora;
        saved.strokes = strokes;
        // The canvas is copied first and the hash taken from that copy, so the hash in the file
        // belongs to exactly the pixels kept beside it.
        saved.pixels = engine.pixels;
        paint::UndoHistoryView view;
        view.width = kWidth;
        view.height = kHeight;
        view.pictureHash = paint::PictureHash(saved.pixels);
        // The base is the undo snapshot, the canvas from before the strokes, and not the finished
        // picture.
        view.basePixels = engine.UndoPixels();
        for (const auto& step : history.manager->Steps()) {
            // The view borrows plain pointers to steps the manager owns, so the file must be
            // written before the history changes.
            view.steps.push_back(step.get());
        }
        saved.file = paint::WriteUndoHistory(view);
    }
    return saved;
}

// What the painting screen does with a picture chosen in the gallery.
void OpenSaved(History& history, const Saved& saved) {
    // A failed opening prints a message and the run goes on; the step count checked in
    // BM_FirstUndoAfterOpening is what turns it into an error there.
    if (!painting::PutPictureOnCanvas(*history.scene.tiskora, history.manager, kWidth, kHeight,
                                      saved.pixels, saved.file, history.world.GetLog())) {
        std::fprintf(stderr, "the saved picture did not open\n");
    }
    // Replays the checkpoints now, so this cost falls in the opening and not in the first undo
    // after it.
    history.manager->CatchUpCheckpoints();
}

// The saved picture is opened over the history it was made from, so each round starts on a canvas
// of the right size. The whole opening is timed, the catching up included.
void BM_OpenSavedHistory(benchmark::State& state) {
    const Saved& saved = SavedOf(static_cast<int>(state.range(0)));
    History& history = HistoryOf(saved.strokes, true);
    for (auto _ : state) {
        OpenSaved(history, saved);
    }
    state.counters["checkpoints"] = history.manager->Checkpoints().Count();
}

// Needs no redo, as every round opens the picture afresh and so replaces the history with its
// undone step.
void BM_FirstUndoAfterOpening(benchmark::State& state) {
    const Saved& saved = SavedOf(static_cast<int>(state.range(0)));
    History& history = HistoryOf(saved.strokes, true);
    for (auto _ : state) {
        OpenSaved(history, saved);  // untimed
        const auto start = std::chrono::steady_clock::now();
        history.manager->UndoLastStep();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    // One undo after the last opening must leave 2999 of 3000 steps. Any other count means the
    // file's steps were not loaded.
    if (history.manager->StepCount() != saved.strokes - 1) {
        state.SkipWithError("the saved steps did not come back");
    }
}

// Each argument and setting becomes part of the name, as in
// BM_UndoWithCheckpoints/100/repeats:5/manual_time, and main asks for exactly that. Repetitions of
// one length follow each other, so HistoryOf builds each length once for them.
BENCHMARK(BM_UndoWithCheckpoints)
    ->Arg(100)
    ->Arg(3000)
    ->Arg(20000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);
BENCHMARK(BM_UndoByFullReplay)
    ->Arg(100)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

// One touch of the tray's brush after 3,000 strokes: its smooth line records a step for nearly
// every dab (each dab's brush image has its own sub-pixel phase), here 150 steps of one dab,
// undone one step at a time as before or all at once.
constexpr int kTouchSteps = 150;

// Adds 150 steps of one dab each, painting every dab on the canvas as well as recording it, so
// picture and history agree.
void AddOneTouch(History& history) {
    paint::Tiskora& engine = *history.scene.tiskora;
    for (int i = 0; i < kTouchSteps; ++i) {
        auto step = std::make_unique<paint::UStep>();
        step->type = paint::StepKind::VectorStroke;
        step->SetStepPropertiesFromEngine(engine);
        // The dabs lie 6 pixels apart in a row from x = 400.5 to 400.5 + 6 * 149 = 1294.5, inside
        // the 2560 px canvas. The step keeps the fraction, while the dab is painted at the whole
        // pixel, 400 for the first.
        const engine::Vec2 at{400.5f + 6.0f * static_cast<float>(i), 700.5f};
        step->drawCoordinates.push_back(at);
        engine.DrawCircle(static_cast<int>(at.x), static_cast<int>(at.y));
        history.manager->AddStep(std::move(step));
    }
}

// Argument 1 undoes the touch with a single call and 0 with 150 calls. Both start from the same
// 3150 steps.
void BM_UndoOneTouchOfManySteps(benchmark::State& state) {
    const bool together = state.range(0) == 1;
    History& history = HistoryOf(3000, true);
    // The touch is added only to a history of exactly 3000 steps, so it can't be added twice.
    if (history.manager->StepCount() == 3000) {
        AddOneTouch(history);
    }
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        if (together) {
            history.manager->UndoSteps(kTouchSteps);
        } else {
            for (int i = 0; i < kTouchSteps; ++i) {
                history.manager->UndoLastStep();
            }
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        // Brings back all 150 steps, so the next round again has a whole touch to undo.
        history.manager->RedoSteps(kTouchSteps);  // untimed
    }
    if (history.manager->StepCount() != 3000 + kTouchSteps) {
        state.SkipWithError("the touch was not redone");
    }
    // The history still says it has 3000 strokes although it holds 3150 steps, and HistoryOf
    // compares only the former. Dropping it makes the next caller build a fresh one.
    current.reset();  // not the history the others expect
}

// The iteration count is fixed at 3 and appears in the name main looks up.
BENCHMARK(BM_UndoOneTouchOfManySteps)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
// Has no manual time, so its name ends after the repetitions, unlike that of the benchmark below.
BENCHMARK(BM_OpenSavedHistory)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);
BENCHMARK(BM_FirstUndoAfterOpening)
    ->Arg(3000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);  // milliseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // These texts repeat the arguments, iterations and repetitions of the registrations above. A
    // change there needs the same change here. The lines below print only when all the times they
    // use are above zero.
    const double u100 = reporter.Time("BM_UndoWithCheckpoints/100/repeats:5/manual_time");
    const double u3000 = reporter.Time("BM_UndoWithCheckpoints/3000/repeats:5/manual_time");
    const double u20000 = reporter.Time("BM_UndoWithCheckpoints/20000/repeats:5/manual_time");
    const double f100 = reporter.Time("BM_UndoByFullReplay/100/repeats:3/manual_time");
    const double f3000 = reporter.Time("BM_UndoByFullReplay/3000/repeats:3/manual_time");
    if (u100 > 0.0 && u3000 > 0.0 && u20000 > 0.0) {
        std::printf("\nOne undo on %dx%d after 100 / 3000 / 20000 strokes: %.2f / %.2f / %.2f ms\n",
                    kWidth, kHeight, u100, u3000, u20000);
        // Compares the slowest history with the fastest: 4, 5 and 6 ms give 1.5, within the target
        // of 2. A value near 1 means the undo time hardly depends on the number of strokes.
        const double spread = std::max({u100, u3000, u20000}) / std::min({u100, u3000, u20000});
        std::printf("slowest / fastest = %.2f  (target <= 2: %s); slowest <= 10 ms: %s\n", spread,
                    spread <= 2.0 ? "met" : "NOT met",
                    std::max({u100, u3000, u20000}) <= 10.0 ? "met" : "NOT met");
    }
    if (f100 > 0.0 && f3000 > 0.0 && u3000 > 0.0) {
        std::printf(
            "replay from the snapshot after 100 / 3000 strokes: %.2f / %.2f ms "
            "(checkpointed / full after 3000 = %.3f)\n",
            f100, f3000, u3000 / f3000);
    }
    const double open3000 = reporter.Time("BM_OpenSavedHistory/3000/iterations:3/repeats:3");
    const double first3000 =
        reporter.Time("BM_FirstUndoAfterOpening/3000/iterations:3/repeats:3/manual_time");
    // Also needs the two results for 3000 strokes from above, so a run filtered to the gallery
    // benchmarks leaves this line out.
    if (open3000 > 0.0 && first3000 > 0.0 && u3000 > 0.0 && f3000 > 0.0) {
        std::printf(
            "continued picture, 3000 strokes: opening (checkpoints replayed) %.1f ms, first "
            "undo %.2f ms = %.2f x an undo while painting, %.3f x a replay from the snapshot\n",
            open3000, first3000, first3000 / u3000, first3000 / f3000);
    }
    const double touchOneByOne =
        reporter.Time("BM_UndoOneTouchOfManySteps/0/iterations:3/repeats:3/manual_time");
    const double touchTogether =
        reporter.Time("BM_UndoOneTouchOfManySteps/1/iterations:3/repeats:3/manual_time");
    // The last figure is the joint undo's share of the time taken step by step: 5 ms against 500
    // ms prints 0.010.
    if (touchOneByOne > 0.0 && touchTogether > 0.0) {
        std::printf(
            "undo of one touch of %d one-dab steps after 3000 strokes: one step at a time %.1f "
            "ms, all at once %.2f ms (%.3f x)\n",
            kTouchSteps, touchOneByOne, touchTogether, touchTogether / touchOneByOne);
    }
    return 0;
}
