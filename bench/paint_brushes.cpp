// The brush kernels against their pixel-by-pixel transcriptions on a 2048 x 1536 canvas, one
// frame of ten fingers painting with the bitmap brush plus the upload, as a multiple of one
// memcpy of the canvas, and a finger's line of dabs at once against filling the union it paints.
// Prints the ratios at the end.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.hpp"
#include "engine/graphics/texture.hpp"
#include "literal/paint/brushes_literal.hpp"
#include "paint/kernels/bitmap_brush.hpp"
#include "paint/kernels/blend_runs.hpp"
#include "paint/kernels/circle_brush.hpp"
#include "paint/kernels/line_walk.hpp"
#include "paint/kernels/pattern_brush.hpp"

#if defined(FP_HAVE_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

using namespace paint::kernels;

// Times every brush kernel and its literal twin on one shared canvas, with the same settings and
// the same dab positions, so that only the painting code differs between the two. The canvas,
// brushes and pattern are built on first use and kept. Nothing clears the canvas between
// benchmarks, so each one paints over what the earlier ones left. The results land in the reporter
// under the benchmark's name, and main rebuilds those names from a stem plus a suffix to divide
// one time by another.
constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
// The first factor is a std::size_t, so the whole product is computed in that type: 2048 * 1536 *
// 4 = 12,582,912 bytes.
constexpr std::size_t kCanvasBytes = std::size_t{kWidth} * kHeight * 4;

// Filled with noise once, on the first call, from a fixed seed, so every run of the program starts
// from the same pixels. The reference is mutable because the dabs, the fills and OpenCV all write
// to this one buffer. Its size must stay kCanvasBytes, which the view and the memcpy count on.
std::vector<std::uint8_t>& Canvas() {
    static std::vector<std::uint8_t> canvas = [] {
        std::vector<std::uint8_t> bytes(kCanvasBytes);
        engine::Random random(7);
        for (auto& byte : bytes) {
            byte = static_cast<std::uint8_t>(random.Range(0, 256));
        }
        return bytes;
    }();
    return canvas;
}

CanvasView View() {
    return {Canvas(), kWidth, kHeight};
}

// Dab centres spread over the canvas (some near the edges), the same for kernel and literal.
const std::array<std::array<int, 2>, 64>& Positions() {
    static const auto positions = [] {
        std::array<std::array<int, 2>, 64> list{};
        // The fixed seed gives the same 64 centres in every run. A centre may lie up to 10 pixels
        // outside the canvas: at x = -10 a dab of radius 24 still reaches x = 14, so the clipping
        // at the edges is part of what is timed.
        engine::Random random(3);
        for (auto& position : list) {
            position = {random.Range(-10, kWidth + 10), random.Range(-10, kHeight + 10)};
        }
        return list;
    }();
    return positions;
}

// A round brush with a soft edge: alpha falls from 255 in the middle to 0 at the rim.
PreparedBrush RoundBrush(int side) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(side) * side * 4);
    const float centre = static_cast<float>(side) / 2.0f;
    for (int i = 0; i < side; ++i) {
        for (int k = 0; k < side; ++k) {
            // The half pixel measures from the pixel's centre, and dividing by the half side makes
            // d a fraction of the radius. For side 64, pixel (31, 31) is half a pixel off on both
            // axes, so d is about 0.02; the corner pixel (0, 0) gets about 1.39.
            const float d = std::hypot(static_cast<float>(k) + 0.5f - centre,
                                       static_cast<float>(i) + 0.5f - centre) /
                            centre;
            std::uint8_t* b = bytes.data() + (static_cast<std::size_t>(i) * side + k) * 4;
            b[0] = 255;
            b[1] = 255;
            b[2] = 255;
            // Alpha stays at 255 up to half the radius and then falls in a straight line: d = 0.75
            // gives 2 * 0.25 * 255 = 127.5, stored as 127. Pixels with d of 1 or more are handled
            // first because the formula turns negative there, and a negative float has no defined
            // conversion to an unsigned byte.
            b[3] = d >= 1.0f
                       ? 0
                       : static_cast<std::uint8_t>(std::min(1.0f, 2.0f * (1.0f - d)) * 255.0f);
        }
    }
    return PreparedBrush(std::move(bytes), side, side);
}

// Prepared on the first call and kept for the rest of the run, so later dabs don't pay for the
// preparation. The kernel and the literal stamps share this one brush.
const PreparedBrush& Brush64() {
    static const PreparedBrush brush = RoundBrush(64);
    return brush;
}

// Keeps the bytes of a 32 x 32 pattern alive for the views made of them. The size is fixed in
// View, so bytes must hold 32 * 32 * 4 = 4096 entries before it is called.
struct PatternBytes {
    std::vector<std::uint8_t> bytes;
    PatternImage View() const { return {bytes, 32, 32}; }
};

// Noise from a fixed seed, with the alpha bytes random as well, made once and shared by the stamps
// and the pattern circles.
const PatternBytes& Pattern32() {
    static const PatternBytes pattern = [] {
        PatternBytes p;
        p.bytes.resize(32 * 32 * 4);
        engine::Random random(5);
        for (auto& byte : p.bytes) {
            byte = static_cast<std::uint8_t>(random.Range(0, 256));
        }
        return p;
    }();
    return pattern;
}

// The Copy benchmarks pass additive as false and the Blend ones as true. The colour is the one the
// OpenCV circle uses too, so the comparison in main is between equal discs.
CircleBrushSettings Circle(int radius, bool additive) {
    CircleBrushSettings settings;
    settings.radius = radius;
    settings.paintColor = {20, 140, 230, 255};
    settings.useAdditiveColors = additive;
    return settings;
}

// The painting screen's bitmap brush: paint colour, plain copy, may paint on black, no lock.
BitmapBrushSettings PaintingScreenBrush() {
    BitmapBrushSettings settings;
    settings.brushMode = paint::BrushProperties::Default;
    settings.paintColor = {250, 200, 10, 255};
    settings.useAdditiveColors = false;
    settings.canDrawOnBlack = true;
    return settings;
}

// The radius is fixed at 24, which the R24 in the pattern benchmarks' names relies on.
PatternCircleSettings PatternCircle(bool additive) {
    PatternCircleSettings settings;
    settings.radius = 24;
    settings.useAdditiveColors = additive;
    return settings;
}

// Runs one dab per iteration, walking the list of centres in order and starting again at the first
// after the 64th. The counter starts at zero in each run, so a kernel and its literal meet the
// same centres in the same order. The dab is a template parameter, which lets the compiler inline
// the call instead of going through a stored function.
template <class Dab>
void RunDabs(benchmark::State& state, Dab dab) {
    std::size_t next = 0;
    for (auto _ : state) {
        const auto& position = Positions()[next++ % Positions().size()];
        dab(position[0], position[1]);
        // Makes the compiler treat memory as read here, so the dab's writes to the canvas can't be
        // dropped or put off past the iteration.
        benchmark::ClobberMemory();
    }
}

// The settings are made before the loop and stay out of the time. The view is built again for each
// dab, but the literal does the same, so it weighs equally on both sides of the ratio.
void BM_CircleCopyR24_Kernel(benchmark::State& state) {
    const auto settings = Circle(24, false);
    RunDabs(state, [&](int x, int y) { DrawCircle(View(), settings, x, y); });
}
// Must use the same radius and flag as the kernel above, or the ratio would compare different
// work.
void BM_CircleCopyR24_Literal(benchmark::State& state) {
    const auto settings = Circle(24, false);
    RunDabs(state,
            [&](int x, int y) { paint::literal::DrawCircleLiteral(View(), settings, x, y); });
}
// The same disc with additive colours on, which makes this the blending path's measurement.
void BM_CircleBlendR24_Kernel(benchmark::State& state) {
    const auto settings = Circle(24, true);
    RunDabs(state, [&](int x, int y) { DrawCircle(View(), settings, x, y); });
}
void BM_CircleBlendR24_Literal(benchmark::State& state) {
    const auto settings = Circle(24, true);
    RunDabs(state,
            [&](int x, int y) { paint::literal::DrawCircleLiteral(View(), settings, x, y); });
}
// A radius of 64 covers about (64 / 24)² = 7.1 times the pixels of the small disc, so the cost per
// pixel weighs more here than the cost per dab.
void BM_CircleCopyR64_Kernel(benchmark::State& state) {
    const auto settings = Circle(64, false);
    RunDabs(state, [&](int x, int y) { DrawCircle(View(), settings, x, y); });
}
void BM_CircleCopyR64_Literal(benchmark::State& state) {
    const auto settings = Circle(64, false);
    RunDabs(state,
            [&](int x, int y) { paint::literal::DrawCircleLiteral(View(), settings, x, y); });
}
// The kernel takes the prepared brush, while the literal is given only its image. The preparation
// is done once, not for each dab.
void BM_StampRound64_Kernel(benchmark::State& state) {
    const auto settings = PaintingScreenBrush();
    RunDabs(state, [&](int x, int y) {
        DrawCustomBrush2(View(), settings, Brush64(), Pattern32().View(), x, y);
    });
}
void BM_StampRound64_Literal(benchmark::State& state) {
    const auto settings = PaintingScreenBrush();
    RunDabs(state, [&](int x, int y) {
        paint::literal::DrawCustomBrush2Literal(View(), settings, Brush64().Image(),
                                                Pattern32().View(), x, y);
    });
}
// Starts from the painting screen's settings and changes one flag, so the difference from the
// plain stamp is the blending alone.
void BM_StampRound64Blend_Kernel(benchmark::State& state) {
    auto settings = PaintingScreenBrush();
    settings.useAdditiveColors = true;
    RunDabs(state, [&](int x, int y) {
        DrawCustomBrush2(View(), settings, Brush64(), Pattern32().View(), x, y);
    });
}
void BM_StampRound64Blend_Literal(benchmark::State& state) {
    auto settings = PaintingScreenBrush();
    settings.useAdditiveColors = true;
    RunDabs(state, [&](int x, int y) {
        paint::literal::DrawCustomBrush2Literal(View(), settings, Brush64().Image(),
                                                Pattern32().View(), x, y);
    });
}
// The circle takes its pixels from the noise pattern, and both sides of the pair read the same
// one.
void BM_PatternCopyR24_Kernel(benchmark::State& state) {
    const auto settings = PatternCircle(false);
    RunDabs(state,
            [&](int x, int y) { DrawPatternCircle(View(), settings, Pattern32().View(), x, y); });
}
void BM_PatternCopyR24_Literal(benchmark::State& state) {
    const auto settings = PatternCircle(false);
    RunDabs(state, [&](int x, int y) {
        paint::literal::DrawPatternCircleLiteral(View(), settings, Pattern32().View(), x, y);
    });
}
void BM_PatternBlendR24_Kernel(benchmark::State& state) {
    const auto settings = PatternCircle(true);
    RunDabs(state,
            [&](int x, int y) { DrawPatternCircle(View(), settings, Pattern32().View(), x, y); });
}
void BM_PatternBlendR24_Literal(benchmark::State& state) {
    const auto settings = PatternCircle(true);
    RunDabs(state, [&](int x, int y) {
        paint::literal::DrawPatternCircleLiteral(View(), settings, Pattern32().View(), x, y);
    });
}

// Ten fingers, each with a connecting line of 13 stamps (168 pixels at brush size 24), then the
// one upload of the frame.
template <class Stamp>
void RunFrame(benchmark::State& state, Stamp stamp) {
    // Created before the loop, so its allocation isn't counted in the frame.
    engine::Texture texture(kWidth, kHeight);
    constexpr int kBrushSize = 24;
    int frame = 0;
    for (auto _ : state) {
        for (int finger = 0; finger < 10; ++finger) {
            // Start points shift a little with each frame. Finger 2 in frame 3 starts at x = 100 +
            // 360 + 3 = 463 and y = 200 + (111 + 202) % 1100 = 513. The largest values, with the
            // line's length added, are x = 1766 and y = 1467, so the 64 px brush stays inside the
            // canvas and no stamp is clipped.
            const float x = static_cast<float>(100 + finger * 180 + frame % 7);
            const float y = static_cast<float>(200 + (frame * 37 + finger * 101) % 1100);
            WalkConnectingLine({x, y}, {x + 40.0f, y + 168.0f}, kBrushSize, stamp);
        }
        // Follows all ten lines, so the frame pays for a single upload of the full canvas however
        // many stamps it had.
        texture.LoadRawTextureData(Canvas());
        benchmark::DoNotOptimize(texture.RawData().data());
        ++frame;
    }
}

// This pair has no target in main; its time is also set against one memcpy of the canvas.
void BM_FrameTenFingers_Kernel(benchmark::State& state) {
    const auto settings = PaintingScreenBrush();
    RunFrame(state, [&](int x, int y) {
        DrawCustomBrush2(View(), settings, Brush64(), Pattern32().View(), x, y);
    });
}
void BM_FrameTenFingers_Literal(benchmark::State& state) {
    const auto settings = PaintingScreenBrush();
    RunFrame(state, [&](int x, int y) {
        paint::literal::DrawCustomBrush2Literal(View(), settings, Brush64().Image(),
                                                Pattern32().View(), x, y);
    });
}

// One finger's connecting line at once, as the painting screen paints it: a 128 px soft round
// brush, dabs 13 px apart (a 40 px move makes 3 or 4 of them), against filling the union of the
// dabs' opaque pixels run by run, the least any kernel must write.
const PreparedBrush& Brush128() {
    // The kernel and UnionRuns both use this brush, so the union is made of the same opaque pixels
    // the kernel stamps.
    static const PreparedBrush brush = RoundBrush(128);
    return brush;
}

// Each dab is 12 right and 5 down from the last, and the root of 144 + 25 is 13 pixels. Four dabs
// from (200, 200) are (200, 200), (212, 205), (224, 210) and (236, 215).
std::vector<DabPosition> DabLine(int count, DabPosition origin) {
    std::vector<DabPosition> dabs;
    for (int i = 0; i < count; ++i) {
        dabs.push_back({origin.x + i * 12, origin.y + i * 5});
    }
    return dabs;
}

// Line origins well inside the canvas, so that every origin's union has the same shape.
constexpr std::array<DabPosition, 4> kLineOrigins{
    {{200, 200}, {900, 300}, {300, 900}, {1000, 1000}}};

// The union of a line's opaque brush pixels, as runs of canvas pixel indexes.
std::vector<PixelRun> UnionRuns(const std::vector<DabPosition>& dabs) {
    const PreparedBrush& brush = Brush128();
    // One flag for each canvas pixel. There is no bounds check below, so the caller must keep
    // whole dabs inside the canvas. The origins allow for this: 40 dabs from (1000, 1000) end at
    // (1468, 1195), well clear of the edges.
    std::vector<bool> covered(kCanvasBytes / 4);
    for (const DabPosition dab : dabs) {
        for (int i = 0; i < brush.Height(); ++i) {
            for (const OpaqueRun run : brush.RunsOfRow(i)) {
                for (int k = run.begin; k < run.end; ++k) {
                    // The brush is square, so half its width centres it on both axes.
                    const std::int64_t x = dab.x - brush.WidthHalf() + k;
                    const std::int64_t y = dab.y - brush.WidthHalf() + i;
                    // A pixel under several dabs is marked just once, which is what makes this a
                    // union. Pixel (200, 200) has index 200 * 2048 + 200 = 409,800.
                    covered[static_cast<std::size_t>(y * kWidth + x)] = true;
                }
            }
        }
    }
    std::vector<PixelRun> runs;
    // The loop has no step of its own: i moves by one over an uncovered pixel and jumps to the
    // run's end after a covered one.
    for (std::int64_t i = 0; i < static_cast<std::int64_t>(covered.size());) {
        if (!covered[static_cast<std::size_t>(i)]) {
            ++i;
            continue;
        }
        std::int64_t end = i;
        // A run stops at an uncovered pixel or at the start of the next row. The test for end == i
        // lets a run begin in column 0; without it such a run would be empty, i would not move and
        // the loop would never finish.
        while (end < static_cast<std::int64_t>(covered.size()) &&
               covered[static_cast<std::size_t>(end)] && (end == i || end % kWidth != 0)) {
            ++end;
        }
        runs.push_back({i, static_cast<int>(end - i)});
        i = end;
    }
    return runs;
}

// The four lines are laid out before timing starts, and the iterations take them in turn. The
// vector of runs lives outside the loop, so one object serves all the calls.
void RunDabLine(benchmark::State& state, int count) {
    const auto settings = PaintingScreenBrush();
    std::vector<std::vector<DabPosition>> lines;
    for (const DabPosition origin : kLineOrigins) {
        lines.push_back(DabLine(count, origin));
    }
    std::vector<OpaqueRun> runs;
    std::size_t next = 0;
    for (auto _ : state) {
        DrawCustomBrush2Dabs(View(), settings, Brush128(), Pattern32().View(),
                             lines[next++ % lines.size()], runs);
        benchmark::ClobberMemory();
    }
}

// Works out the unions of the same four lines beforehand, so the loop times nothing but the
// writing.
void RunUnionFill(benchmark::State& state, int count) {
    std::vector<std::vector<PixelRun>> unions;
    for (const DabPosition origin : kLineOrigins) {
        unions.push_back(UnionRuns(DabLine(count, origin)));
    }
    // The same colour as in PaintingScreenBrush, so the fill and the kernel write equal pixels.
    const std::uint8_t colour[4] = {250, 200, 10, 255};
    std::size_t next = 0;
    for (auto _ : state) {
        for (const PixelRun run : unions[next++ % unions.size()]) {
            // A run starts at a pixel index, and four bytes per pixel turn it into a byte offset.
            FillRun(Canvas().data() + run.first * 4, run.count, colour);
        }
        benchmark::ClobberMemory();
    }
}

void BM_DabLine4_Kernel(benchmark::State& state) {
    RunDabLine(state, 4);
}
void BM_DabLine4_UnionFill(benchmark::State& state) {
    RunUnionFill(state, 4);
}
// Forty dabs overlap far more than four. A kernel that painted them one by one would write most
// pixels many times, while the union fill writes each just once.
void BM_DabLine40_Kernel(benchmark::State& state) {
    RunDabLine(state, 40);
}
void BM_DabLine40_UnionFill(benchmark::State& state) {
    RunUnionFill(state, 40);
}

void BM_MemcpyCanvas(benchmark::State& state) {
    // The vector is zeroed when it is made, so its memory has been touched before the first timed
    // copy.
    std::vector<std::uint8_t> target(kCanvasBytes);
    for (auto _ : state) {
        std::memcpy(target.data(), Canvas().data(), kCanvasBytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}

#if defined(FP_HAVE_OPENCV)
// cv::circle filling the same discs on the same canvas with an opaque colour, beside the copy dab.
void BM_CircleCopyR24_OpenCv(benchmark::State& state) {
    // The matrix is a header over the shared canvas and owns nothing, so cv::circle paints the
    // same bytes as the kernels. OpenCV takes rows before columns, hence the height first.
    cv::Mat canvas(kHeight, kWidth, CV_8UC4, Canvas().data());
    const cv::Scalar color(20, 140, 230, 255);
    RunDabs(state, [&](int x, int y) { cv::circle(canvas, {x, y}, 24, color, cv::FILLED); });
}
BENCHMARK(BM_CircleCopyR24_OpenCv);
#endif

// Each benchmark is registered under its function's name, and main looks it up by that exact text.
// These have no arguments or repetitions that would add to the name. After a renaming the ratio
// would vanish from the output without an error.
BENCHMARK(BM_CircleCopyR24_Kernel);
BENCHMARK(BM_CircleCopyR24_Literal);
BENCHMARK(BM_CircleBlendR24_Kernel);
BENCHMARK(BM_CircleBlendR24_Literal);
BENCHMARK(BM_CircleCopyR64_Kernel);
BENCHMARK(BM_CircleCopyR64_Literal);
BENCHMARK(BM_StampRound64_Kernel);
BENCHMARK(BM_StampRound64_Literal);
BENCHMARK(BM_StampRound64Blend_Kernel);
BENCHMARK(BM_StampRound64Blend_Literal);
BENCHMARK(BM_PatternCopyR24_Kernel);
BENCHMARK(BM_PatternCopyR24_Literal);
BENCHMARK(BM_PatternBlendR24_Kernel);
BENCHMARK(BM_PatternBlendR24_Literal);
BENCHMARK(BM_FrameTenFingers_Kernel)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameTenFingers_Literal)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DabLine4_Kernel);
BENCHMARK(BM_DabLine4_UnionFill);
BENCHMARK(BM_DabLine40_Kernel);
BENCHMARK(BM_DabLine40_UnionFill);

}  // namespace

// Initialize takes out the flags it knows, and anything left over ends the program with 1 before a
// benchmark runs.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e9);  // nanoseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.times;
    // Skips a pair when either time is absent, as after a run with a filter, so t.at can't throw.
    // Above 1 the kernel is faster: 800 ns against 100 ns prints 8.00 and meets a target of 7. A
    // target of zero prints the ratio without a verdict.
    const auto ratio = [&](const char* name, double target) {
        const std::string kernel = std::string("BM_") + name + "_Kernel";
        const std::string literal = std::string("BM_") + name + "_Literal";
        if (!t.count(kernel) || !t.count(literal)) {
            return;
        }
        const double value = t.at(literal) / t.at(kernel);
        std::printf("%-22s literal/kernel = %6.2f", name, value);
        if (target > 0.0) {
            std::printf("  (target >= %.1f: %s)", target, value >= target ? "met" : "not met");
        }
        std::printf("\n");
    };
    std::printf("\nRatios (literal time / kernel time):\n");
    // Present only in a build with OpenCV. This quotient has the kernel on top, so here a value
    // below 1 means the kernel is the faster one.
    if (t.count("BM_CircleCopyR24_OpenCv") && t.count("BM_CircleCopyR24_Kernel")) {
        std::printf("CircleCopyR24          kernel/cv::circle = %6.2f\n",
                    t.at("BM_CircleCopyR24_Kernel") / t.at("BM_CircleCopyR24_OpenCv"));
    }
    ratio("CircleCopyR24", 7.0);
    ratio("CircleBlendR24", 12.0);
    ratio("CircleCopyR64", 9.0);
    ratio("StampRound64", 6.0);
    ratio("StampRound64Blend", 8.0);
    ratio("PatternCopyR24", 5.0);
    ratio("PatternBlendR24", 12.0);
    ratio("FrameTenFingers", 0.0);
    if (t.count("BM_MemcpyCanvas")) {
        const double memcpyTime = t.at("BM_MemcpyCanvas");
        for (const char* side : {"Kernel", "Literal"}) {
            const std::string name = std::string("BM_FrameTenFingers_") + side;
            if (t.count(name)) {
                std::printf("Frame of ten fingers + upload (%s) = %.2f x one canvas memcpy\n", side,
                            t.at(name) / memcpyTime);
            }
        }
    }
    // The union fill is the yardstick, so a value near 1 means little is lost to overlapping dabs.
    // There is no target for it.
    for (const char* line : {"DabLine4", "DabLine40"}) {
        const std::string kernel = std::string("BM_") + line + "_Kernel";
        const std::string fill = std::string("BM_") + line + "_UnionFill";
        if (t.count(kernel) && t.count(fill)) {
            std::printf("%-22s kernel/union fill = %6.2f\n", line, t.at(kernel) / t.at(fill));
        }
    }
    return 0;
}
