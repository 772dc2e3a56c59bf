// One frame of the painting screen on a 2560 x 1600 canvas (a 10-inch tablet), from the touches
// to the uploaded texture: the controller's finger accounting, the paint engine's touch path with
// the bitmap brush, and the upload of the rectangles the dabs changed. Ten fingers each moving
// 40 px, against a memcpy of the changed rectangles (row by row, as an upload copies them) and
// of the whole canvas; and a frame with no finger down, which must upload nothing.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "eight_button_canvas.hpp"
#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/texture.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "painting/gameplay.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/screen_frame.hpp"
#include "run_time_reporter.hpp"
#include "ten_fingers.hpp"

namespace {

constexpr int kWidth = 2560;
constexpr int kHeight = 1600;
constexpr std::size_t kCanvasBytes = std::size_t{kWidth} * kHeight * 4;
// A finger-sized soft round brush at this density: 64 px at 1280 x 800.
constexpr int kBrushSide = 128;

// Switches pop-ups on and off at once and ignores clicks and input blocks, so no pause in the
// input comes from here.
class NoFrame : public painting::ScreenFrame {
  public:
    void ShowPopUp(engine::SceneObject& popup) override { popup.SetActive(true); }
    void ClosePopUp(engine::SceneObject& popup) override { popup.SetActive(false); }
    void PlayMenuClick() override {}
    void BlockInputFor(float) override {}
};

engine::TextureHandle SoftRoundBrush() {
    auto texture = engine::MakeTexture(kBrushSide, kBrushSide);
    const float centre = kBrushSide / 2.0f;
    for (int y = 0; y < kBrushSide; ++y) {
        for (int x = 0; x < kBrushSide; ++x) {
            // Distance of the pixel's centre from the middle of the brush, in units of the radius:
            // 0 in the middle, 1 at the rim and about 1.4 in the corners.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - centre,
                                       static_cast<float>(y) + 0.5f - centre) /
                            centre;
            // Opaque up to half the radius, then a straight fall to 0 at the rim: a distance of
            // 0.75 gives 2 x 0.25 = 0.5. The first test keeps the corners from going negative.
            const float alpha = d >= 1.0f ? 0.0f : std::min(1.0f, 2.0f * (1.0f - d));
            texture->SetPixel(x, y, {1.0f, 1.0f, 1.0f, alpha});
        }
    }
    texture->Apply();
    return texture;
}

// The painting screen as the scene builds it, with a few buttons on the screen's widget tree,
// opened and with a sound mode chosen.
struct PaintingScreen {
    PaintingScreen() : runner(world) {
        world.SetLogToStderr(false);
        paint::CanvasSceneOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.createCanvasMesh = true;
        scene = paint::BuildCanvasScene(world, options);

        world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
        EightButtonCanvas(world);
        engine::SceneObject& boardObject = world.CreateObject("MiniGame_Painting");
        board = &boardObject.AddComponent<painting::MiniGamePainting>();
        board->paintEngine = scene.tiskora;
        board->brush = SoftRoundBrush();
        for (int i = 0; i < 9; ++i) {
            board->PaintingColors.push_back({0.1f * static_cast<float>(i), 0.5f, 0.8f, 1.0f});
        }
        gameplay = &scene.cameraObject->AddComponent<painting::Gameplay>();
        gameplay->mgPainting = board;
        gameplay->SetScreenFrame(std::make_unique<NoFrame>());
        gameplay->PopUpSettings = &world.CreateObject("PopUpSettings");
        runner.StepSeconds(1.6);
        gameplay->ButtonPlaySelect("effects");
        runner.StepSeconds(0.6);
    }

    // The runner keeps to this world, so the world is declared first and destroyed after it.
    engine::World world;
    engine::HeadlessRunner runner;
    paint::CanvasScene scene;
    painting::MiniGamePainting* board = nullptr;
    painting::Gameplay* gameplay = nullptr;
};

// The rectangles of the last painting frame, as the backend would have sent them.
std::vector<engine::TexelRect> lastChanged;

std::int64_t TakeChanged(engine::Texture& texture) {
    std::int64_t texels = 0;
    if (texture.AllChanged()) {
        lastChanged.assign(1, {0, 0, texture.Width(), texture.Height()});
    } else {
        lastChanged.assign(texture.ChangedRects().begin(), texture.ChangedRects().end());
    }
    for (const engine::TexelRect& r : lastChanged) {
        texels += r.Area();
    }
    texture.MarkSent();
    return texels;
}

PaintingScreen& Screen() {
    static PaintingScreen screen;
    return screen;
}

void BM_FrameTenFingersMoving40px(benchmark::State& state) {
    PaintingScreen& screen = Screen();
    TenFingers fingers;
    fingers.Begin(screen.runner);
    engine::Texture& texture = *screen.scene.tiskora->tex;
    TakeChanged(texture);
    const int uploadsBefore = texture.ApplyCount();
    std::int64_t sent = 0;
    for (auto _ : state) {
        fingers.Move(screen.runner);
        // What the renderer does with a texture it draws: take the changed rectangles.
        sent += TakeChanged(texture);
    }
    state.counters["sent_texels_per_frame"] =
        static_cast<double>(sent) / static_cast<double>(state.iterations());
    state.counters["uploads_per_frame"] =
        static_cast<double>(screen.scene.tiskora->tex->ApplyCount() - uploadsBefore) /
        static_cast<double>(state.iterations());
    // The frames painted: a share of the canvas that is no longer white.
    std::size_t painted = 0;
    const std::vector<std::uint8_t>& pixels = screen.scene.tiskora->pixels;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        painted += (pixels[i] & pixels[i + 1] & pixels[i + 2]) != 255 ? 1 : 0;
    }
    state.counters["painted_share"] =
        static_cast<double>(painted) / static_cast<double>(std::size_t{kWidth} * kHeight);
    fingers.End(screen.runner);
    screen.runner.Step();
}

void BM_FrameNoFinger(benchmark::State& state) {
    PaintingScreen& screen = Screen();
    // One untimed frame takes up anything still pending before the count starts. The counter is a
    // total, not a share per frame, so even a single upload shows.
    screen.runner.Step();
    const int uploadsBefore = screen.scene.tiskora->tex->ApplyCount();
    for (auto _ : state) {
        screen.runner.Step();
    }
    state.counters["uploads"] =
        static_cast<double>(screen.scene.tiskora->tex->ApplyCount() - uploadsBefore);
}

void BM_MemcpyCanvas(benchmark::State& state) {
    // Both buffers are written when they are built, which keeps the first touch of their memory
    // out of the timing.
    std::vector<std::uint8_t> source(kCanvasBytes, 200);
    std::vector<std::uint8_t> target(kCanvasBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), kCanvasBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

// A memcpy of the last painting frame's changed rectangles, row by row.
void BM_MemcpyChangedArea(benchmark::State& state) {
    std::vector<std::uint8_t> source(kCanvasBytes, 200);
    std::vector<std::uint8_t> target(kCanvasBytes);
    const std::size_t stride = std::size_t{kWidth} * 4;
    std::int64_t texels = 0;
    for (const engine::TexelRect& r : lastChanged) {
        texels += r.Area();
    }
    for (auto _ : state) {
        for (const engine::TexelRect& r : lastChanged) {
            const std::size_t rowBytes = static_cast<std::size_t>(r.x1 - r.x0) * 4;
            for (int y = r.y0; y < r.y1; ++y) {
                const std::size_t at =
                    static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(r.x0) * 4;
                std::memcpy(target.data() + at, source.data() + at, rowBytes);
            }
        }
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.counters["texels"] = static_cast<double>(texels);
}

BENCHMARK(BM_FrameTenFingersMoving40px)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_FrameNoFinger)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyChangedArea)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMicrosecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e6);  // microseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    const double frame = reporter.Time("BM_FrameTenFingersMoving40px/repeats:5");
    const double changed = reporter.Time("BM_MemcpyChangedArea/repeats:5");
    const double canvas = reporter.Time("BM_MemcpyCanvas/repeats:5");
    if (frame > 0.0 && changed > 0.0 && canvas > 0.0) {
        std::printf(
            "\nPainting frame, ten fingers on %dx%d: %.1f us; memcpy of its changed area "
            "%.1f us, of the canvas %.1f us\n",
            kWidth, kHeight, frame, changed, canvas);
        std::printf(
            "frame / memcpy(changed area) = %.2f (target <= 1.5: %s); frame / "
            "memcpy(canvas) = %.2f\n",
            frame / changed, frame / changed <= 1.5 ? "met" : "NOT met", frame / canvas);
    }
    return 0;
}
