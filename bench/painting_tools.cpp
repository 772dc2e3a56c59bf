// The tool tray's tools on a 2560 x 1600 canvas (a 10-inch tablet), each against one memcpy of
// the canvas: a bucket fill of the largest area of a colouring page, one stamp, and one whole
// frame of ten crayon fingers each moving 40 px (touches to uploaded texture, through the tray).
// Prints each as a ratio to the memcpy at the end.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"
#include "ten_fingers.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/tools/bucket_tool.hpp"
#include "painting/tools/colouring_page.hpp"
#include "painting/tools/stamp_tool.hpp"
#include "painting/tools/tool_kit.hpp"
#include "painting/tools/tool_tray.hpp"

namespace {

namespace tools = painting::tools;

constexpr int kWidth = 2560;
constexpr int kHeight = 1600;
constexpr std::size_t kCanvasBytes = std::size_t{kWidth} * kHeight * 4;

engine::TextureHandle Asset(engine::World& world, const std::string& name) {
    engine::TextureHandle texture = world.Assets().Texture(name);
    if (!texture) {
        std::fprintf(stderr, "painting_tools: cannot read %s\n", name.c_str());
        std::exit(1);
    }
    return texture;
}

// A canvas of the tablet's size with the tool tray on it, opened and painting.
struct Screen {
    Screen() : runner(world) {
        world.SetLogToStderr(false);
        world.Assets().SetRoot(FP_BENCH_ASSETS);
        world.Assets().SetImageLoader(&engine::LoadPng);
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        scene = paint::BuildCanvasScene(world, options);
        engine::SceneObject& boardObject = world.CreateObject("MiniGame_Painting");
        board = &boardObject.AddComponent<painting::MiniGamePainting>();
        board->paintEngine = scene.tiskora;
        board->PaintingColors.assign(9, {0.16f, 0.67f, 0.24f, 1.0f});
        board->activeColorIndex = 3;
        tray = &world.CreateObject("ToolTray").AddComponent<tools::ToolTray>();
        tray->paintEngine = scene.tiskora;
        tray->board = board;
        tray->crayonPattern = Asset(world, "pattern_crayon.png");
        tray->glitterPattern = Asset(world, "pattern_glitter.png");
        tray->stamps = {Asset(world, "stamps/cat.png")};
        runner.StepSeconds(0.6);
        scene.tiskora->drawEnabled = true;
        scene.tiskora->multitouchEnabled = true;
        tray->SelectTool("crayon");
    }

    engine::World world;
    engine::HeadlessRunner runner;
    paint::CanvasScene scene;
    painting::MiniGamePainting* board = nullptr;
    tools::ToolTray* tray = nullptr;
};

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_MemcpyCanvas(benchmark::State& state) {
    std::vector<std::uint8_t> from(kCanvasBytes, 200);
    std::vector<std::uint8_t> to(kCanvasBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kCanvasBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The house page at the tablet's size; the fill is of the ground around the house (about 70 %
// of the canvas), red and white in turn so every fill paints the same area again.
void BM_BucketFillPageArea(benchmark::State& state) {
    Screen& screen = TheScreen();
    paint::Tiskora& engine = *screen.scene.tiskora;
    const engine::TextureHandle surface = tools::ColouringPageSurface(
        *Asset(screen.world, "pages/house.png"), kWidth, kHeight, engine.clearColor);
    engine.SetDrawingTexture(surface);
    engine.SetDrawingMask(surface);
    tools::ToolKit kit(engine);
    kit.onPage = true;
    const tools::BucketTool bucket;
    const engine::Rgba8 colours[2] = {{230, 30, 40, 255}, {255, 255, 255, 255}};
    int turn = 0;
    const auto fill = [&] {
        bucket.Press(kit, 0, {}, {100.5f, 100.5f});
        bucket.Release(kit, 0);
    };
    for (auto _ : state) {
        kit.chosenColor = colours[turn++ % 2];
        fill();
        benchmark::DoNotOptimize(engine.pixels.data());
    }
    // One more fill in red, to show the share of the canvas the fill paints.
    kit.chosenColor = colours[0];
    if (turn % 2 == 0) {
        fill();
    }
    std::size_t red = 0;
    for (std::size_t i = 0; i + 3 < engine.pixels.size(); i += 4) {
        red += engine.pixels[i + 1] == 30 ? 1 : 0;
    }
    state.counters["area_share"] =
        static_cast<double>(red) / static_cast<double>(std::size_t{kWidth} * kHeight);
}
BENCHMARK(BM_BucketFillPageArea)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One stamp of the tablet's size (256 px) in the chosen colour, pressed where the finger lands.
void BM_OneStamp(benchmark::State& state) {
    Screen& screen = TheScreen();
    paint::Tiskora& engine = *screen.scene.tiskora;
    engine.SetNewDrawingTexture(kWidth, kHeight);
    tools::ToolKit kit(engine);
    kit.stamps = screen.tray->stamps;
    kit.chosenColor = {30, 110, 235, 255};
    const tools::StampTool stamp;
    float x = 300.5f;
    for (auto _ : state) {
        x = x > 2200.0f ? 300.5f : x + 37.0f;
        stamp.Press(kit, 0, {}, {x, 800.5f});
        stamp.Release(kit, 0);
        benchmark::DoNotOptimize(engine.pixels.data());
    }
}
BENCHMARK(BM_OneStamp)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A frame of the screen with ten crayon fingers each moving 40 px, medium size, in the rainbow.
void BM_FrameTenCrayonFingers(benchmark::State& state) {
    Screen& screen = TheScreen();
    screen.scene.tiskora->SetNewDrawingTexture(kWidth, kHeight);
    screen.board->activeColorIndex = painting::MiniGamePainting::kRainbowIndex;
    TenFingers fingers;
    fingers.Begin(screen.runner);
    const int uploadsBefore = screen.scene.tiskora->tex->ApplyCount();
    for (auto _ : state) {
        fingers.Move(screen.runner);
    }
    state.counters["uploads_per_frame"] =
        static_cast<double>(screen.scene.tiskora->tex->ApplyCount() - uploadsBefore) /
        static_cast<double>(state.iterations());
    fingers.End(screen.runner);
}
BENCHMARK(BM_FrameTenCrayonFingers)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The same on the house page, where each finger's strokes stay inside the area it began in and
// the fingers begin in several areas.
void BM_FrameTenCrayonFingersOnAPage(benchmark::State& state) {
    Screen& screen = TheScreen();
    screen.tray->StartOnPage("house");
    screen.runner.Step();
    screen.board->activeColorIndex = painting::MiniGamePainting::kRainbowIndex;
    TenFingers fingers;
    fingers.Begin(screen.runner);
    for (auto _ : state) {
        fingers.Move(screen.runner);
    }
    fingers.End(screen.runner);
    screen.tray->StartOnPage("blank");
    screen.runner.Step();
}
BENCHMARK(BM_FrameTenCrayonFingersOnAPage)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    fp::bench::RunTimeReporter reporter(1e6);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double memcpy = reporter.Time("BM_MemcpyCanvas/real_time");
    if (memcpy > 0.0) {
        const struct {
            const char* name;
            const char* run;
            double target;
        } figures[] = {{"bucket fill of a page area", "BM_BucketFillPageArea/real_time", 3.0},
                       {"one stamp", "BM_OneStamp/real_time", 0.05},
                       {"frame of ten crayon fingers", "BM_FrameTenCrayonFingers/real_time", 3.0},
                       {"the same on a page", "BM_FrameTenCrayonFingersOnAPage/real_time", 3.0}};
        for (const auto& f : figures) {
            const double time = reporter.Time(f.run);
            if (time > 0.0) {
                std::printf("ratio to a memcpy of the canvas  %-28s %8.3f  (target < %g)\n", f.name,
                            time / memcpy, f.target);
            }
        }
    }
    benchmark::Shutdown();
    return 0;
}
