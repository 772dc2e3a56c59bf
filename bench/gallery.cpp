// The gallery's costs. The home screen opened with 100 saved pictures on disk (the strip of cards
// built from the thumbnails): target under 200 ms. The main thread's part of a save of a
// 2560 × 1600 picture (the copy, the thumbnail, the history bytes; encoding and writing happen on
// the store's thread): target under one frame's budget, 2 ms, quoted against a plain memcpy of
// the canvas.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/storage/file_picture_store.hpp"
#include "game_world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "painting/picture_on_canvas.hpp"
#include "painting/picture_thumbnail.hpp"
#include "run_time_reporter.hpp"

namespace {

constexpr int kPictures = 100;

std::filesystem::path GalleryFolder() {
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path =
            std::filesystem::temp_directory_path() /
            ("fingerpaint-bench-gallery-" + std::to_string(getpid()));
        std::filesystem::remove_all(path);
        engine::Log log;
        engine::FilePictureStore store(path, log);
        engine::RgbaImage picture{1280, 800, std::vector<std::uint8_t>(1280 * 800 * 4, 255)};
        for (int i = 0; i < kPictures; ++i) {
            // A stripe of its own in each, so that no two files are alike.
            for (int y = 0; y < 800; ++y) {
                std::memset(picture.pixels.data() + (y * 1280 + i * 12) * 4, i * 2, 12 * 4);
            }
            engine::PictureSaveRequest request;
            request.id = store.NewId();
            request.thumbnail = painting::MakeThumbnail(picture.pixels, 1280, 800, 288, 172);
            request.picture = picture;
            store.Save(std::move(request));
        }
        store.Flush();
        return path;
    }();
    return folder;
}

// From the press that asks for the home screen to the end of its first frame, the strip built.
void BM_HomeScreenWith100Pictures(benchmark::State& state) {
    GameWorld game;
    game.world.SetPictures(
        std::make_unique<engine::FilePictureStore>(GalleryFolder(), game.world.GetLog()));
    game.Switch(state, "HomeScene");
    for (auto _ : state) {
        state.PauseTiming();
        game.Switch(state, "PaintingScene");
        state.ResumeTiming();
        game.Switch(state, "HomeScene");
    }
    state.counters["pictures"] = static_cast<double>(game.world.Pictures().List().size());
}
BENCHMARK(BM_HomeScreenWith100Pictures)->Unit(benchmark::kMillisecond)->Repetitions(3);

struct BigCanvas {
    BigCanvas() {
        world.SetLogToStderr(false);
        paint::CanvasSceneOptions options;
        options.width = 2560;
        options.height = 1600;
        scene = paint::BuildCanvasScene(world, options);
        undo = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        for (int i = 0; i < 60 && !scene.tiskora->IsInitialized(); ++i) {
            runner.Step();
        }
        for (std::size_t i = 0; i < scene.tiskora->pixels.size(); i += 7) {
            scene.tiskora->pixels[i] = static_cast<std::uint8_t>(i);
        }
        copy.resize(scene.tiskora->pixels.size());
    }
    // `count` strokes of 100 positions each on the undo stack.
    void Steps(int count) {
        if (scene.tiskora->UndoPixels().size() != scene.tiskora->pixels.size()) {
            std::fprintf(stderr, "bench_gallery: the canvas has no undo snapshot\n");
        }
        undo->ClearSteps();
        for (int i = 0; i < count; ++i) {
            auto step = std::make_unique<paint::UStep>();
            step->SetStepPropertiesFromEngine(*scene.tiskora);
            for (int p = 0; p < 100; ++p) {
                step->drawCoordinates.push_back(
                    {static_cast<float>(p * 20), static_cast<float>(i)});
            }
            undo->AddStep(std::move(step));
        }
    }
    engine::World world;
    engine::HeadlessRunner runner{world};
    paint::CanvasScene scene;
    std::vector<std::uint8_t> copy;
    paint::PaintUndoManager* undo = nullptr;
};

BigCanvas& Canvas() {
    static BigCanvas canvas;
    return canvas;
}

// What PictureKeeper does on the main thread at a save moment, up to handing the request over.
// range(0): the steps on the undo stack (a history is only kept when there are some).
void BM_SaveMomentMainThread2560x1600(benchmark::State& state) {
    BigCanvas& c = Canvas();
    c.Steps(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        painting::PictureCopy copy = painting::CopyPicture(*c.scene.tiskora, c.undo);
        engine::RgbaImage thumb =
            painting::MakeThumbnail(copy.pixels, copy.width, copy.height, 288, 172);
        benchmark::DoNotOptimize(thumb.pixels.data());
        benchmark::DoNotOptimize(copy.historyFile.data());
    }
}
BENCHMARK(BM_SaveMomentMainThread2560x1600)
    ->Arg(0)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5);

void BM_CanvasMemcpy2560x1600(benchmark::State& state) {
    BigCanvas& c = Canvas();
    for (auto _ : state) {
        std::memcpy(c.copy.data(), c.scene.tiskora->pixels.data(), c.copy.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasMemcpy2560x1600)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::filesystem::remove_all(GalleryFolder());

    const auto find = [&reporter](const char* prefix) -> double {
        for (const auto& [name, time] : reporter.times) {
            if (name.rfind(prefix, 0) == 0) {
                return time;
            }
        }
        return 0.0;
    };
    const double home = find("BM_HomeScreenWith100Pictures");
    const double save = find("BM_SaveMomentMainThread2560x1600/0");
    const double saveWithHistory = find("BM_SaveMomentMainThread2560x1600/200");
    const double memcpy = find("BM_CanvasMemcpy");
    if (home > 0.0) {
        std::printf("\nHome screen with %d pictures: %.1f ms (target < 200 ms: %s)\n", kPictures,
                    home, home < 200.0 ? "met" : "NOT met");
    }
    if (save > 0.0 && memcpy > 0.0) {
        std::printf(
            "Main thread's part of a 2560x1600 save: %.2f ms = %.1f x a memcpy of the "
            "canvas (%.2f ms); target < 2 ms: %s\n",
            save, save / memcpy, memcpy, save < 2.0 ? "met" : "NOT met");
    }
    if (saveWithHistory > 0.0 && memcpy > 0.0) {
        std::printf(
            "The same with 200 undo steps to keep (hash, first page, history bytes): %.2f ms = "
            "%.1f x the memcpy\n",
            saveWithHistory, saveWithHistory / memcpy);
    }
    return 0;
}
