// The flood fills and lock-area fills against their step-by-step breadth-first rules, on the
// canvases a child paints on: a white page, a colouring page, one cell of a large colouring
// page, a smooth noise picture. Prints literal / ours for each at the end, and ours / memcpy of
// the canvas for the fills of a whole white canvas.
//
// Every iteration starts from the same input: the white pages and colouring pages alternate
// the paint colour between red and white, so that each fill repaints the same region; the noise
// picture is restored outside the timed region (PauseTiming); a lock-area fill paints nothing.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "literal/paint/fill_literal.hpp"
#include "paint/kernels/fill_workspace.hpp"
#include "paint/kernels/flood_fill.hpp"
#include "paint/kernels/lock_fill.hpp"

namespace {

using paint::kernels::FillBuffers;
using paint::kernels::FillSettings;
using paint::kernels::FillWorkspace;

// Times each fill against a literal version of the same rule and prints the ratios. A table of
// scenarios ties a picture to a kernel, its literal partner, a threshold and a way to keep the
// input steady. main first checks that both sides give the same result, then registers two
// benchmarks per scenario, runs them and looks the times up again by name. The pictures are built
// once, on first use, and stay constant; each run works on its own copy, because the fills write
// to the pixels and the lock bytes.
constexpr engine::Rgba8 kWhite{255, 255, 255, 255};
constexpr engine::Rgba8 kBlack{0, 0, 0, 255};
constexpr engine::Rgba8 kRed{255, 0, 0, 255};

// Pixels are stored row by row, four bytes each, with no padding. startX and startY are where the
// fills begin; a picture that does not set them starts at (0, 0).
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    int startX = 0;
    int startY = 0;
};

void Put(Picture& p, int x, int y, engine::Rgba8 c) {
    // There is no bounds check, so callers must keep x and y inside the picture. In a picture 2048
    // wide, pixel (1, 1) starts at byte (2048 + 1) * 4 = 8196.
    std::uint8_t* px = p.pixels.data() + (static_cast<std::size_t>(y) * p.width + x) * 4u;
    px[0] = c.r;
    px[1] = c.g;
    px[2] = c.b;
    px[3] = c.a;
}

Picture Blank(int width, int height, engine::Rgba8 colour) {
    Picture p{width, height,
              std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Put(p, x, y, colour);
        }
    }
    return p;
}

// A closed cell: a 2-pixel black outline around a white interior.
void Cell(Picture& p, int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y) {
        for (int x = x0; x < x0 + w; ++x) {
            // The outline lies inside the given size, so the interior is 4 pixels smaller each
            // way: a cell 40 wide at x0 = 20 has black at 20, 21, 58 and 59 and white from 22 to
            // 57.
            const bool outline = x < x0 + 2 || x >= x0 + w - 2 || y < y0 + 2 || y >= y0 + h - 2;
            Put(p, x, y, outline ? kBlack : kWhite);
        }
    }
}

// Rows of cells 40 to 100 pixels wide and high (one height per row), about 20 pixels apart;
// the background between them is one connected region of about 40% that starts at (0, 0).
Picture ColouringPage(int width, int height, unsigned seed) {
    Picture p = Blank(width, height, kWhite);
    // The standard fixes the output of mt19937 for a seed, and between reduces it with a plain
    // remainder, so the page is the same with each standard library. The order of the draws is
    // part of the result: one more or one less changes everything after it.
    std::mt19937 random(seed);
    auto between = [&](int low, int high) {
        return low + static_cast<int>(random() % static_cast<unsigned>(high - low + 1));
    };
    constexpr int kGap = 20;
    for (int y = kGap;;) {
        const int h = between(40, 100);
        // Stopping here keeps at least 20 free pixels below the last row, as the check on x does
        // at the right. With the gaps between cells this leaves the background in one piece.
        if (y + h > height - kGap) {
            break;
        }
        for (int x = kGap;;) {
            const int w = between(40, 100);
            if (x + w > width - kGap) {
                break;
            }
            Cell(p, x, y, w, h);
            // The gap is 16 to 24 pixels, so neighbouring cells never touch, and x grows by at
            // least 56 each time, which ends the loop.
            x += w + between(kGap - 4, kGap + 4);
        }
        y += h + between(kGap - 4, kGap + 4);
    }
    return p;
}

// Value noise: random greys on a coarse grid, smoothly interpolated.
Picture SmoothNoise(int width, int height, unsigned seed) {
    Picture p = Blank(width, height, kWhite);
    constexpr int kCell = 96;
    // The extra 2 leaves room for the right-hand neighbour of the last cell. For width 2048, 2048
    // / 96 + 2 = 23 columns; the last pixel has gx = 2047 / 96 = 21 and reads column 22, the last
    // one.
    const int gridW = width / kCell + 2;
    const int gridH = height / kCell + 2;
    std::mt19937 random(seed);
    std::vector<float> grid(static_cast<std::size_t>(gridW) * gridH);
    for (float& v : grid) {
        v = static_cast<float>(random() % 256);
    }
    // This curve runs from 0 to 1 and is flat at both ends, so no crease shows where two grid
    // cells meet. At t = 0.25 it gives 0.0625 * 2.5 = 0.156.
    auto smooth = [](float t) { return t * t * (3.0f - 2.0f * t); };
    for (int y = 0; y < height; ++y) {
        const int gy = y / kCell;
        const float ty = smooth(static_cast<float>(y % kCell) / kCell);
        for (int x = 0; x < width; ++x) {
            const int gx = x / kCell;
            const float tx = smooth(static_cast<float>(x % kCell) / kCell);
            auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(j) * gridW + i]; };
            const float top = at(gx, gy) + (at(gx + 1, gy) - at(gx, gy)) * tx;
            const float bottom = at(gx, gy + 1) + (at(gx + 1, gy + 1) - at(gx, gy + 1)) * tx;
            const auto v = static_cast<std::uint8_t>(top + (bottom - top) * ty);
            Put(p, x, y, {v, v, v, 255});
        }
    }
    return p;
}

std::size_t CountLocked(const std::vector<std::uint8_t>& lock) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < lock.size(); i += 4) {
        // Adds the first byte of each pixel as it stands, so the sum is a count only as long as
        // the fills mark a locked pixel with 1.
        count += lock[i];
    }
    return count;
}

// The noise picture and a start whose threshold-40 region covers about a quarter of it.
const Picture& NoisePicture() {
    static const Picture picture = [] {
        Picture p = SmoothNoise(2048, 1536, 11);
        engine::Log log;
        FillWorkspace workspace;
        // A share lies between 0 and 1, so it is at most 0.75 away from 0.25. Starting with 2.0,
        // which is 1.75 away, lets the first candidate always win.
        double best = 2.0;
        // Tries 11 columns by 8 rows, 88 starts in all, and keeps the one whose share is nearest
        // to a quarter. On a tie the earlier start stays.
        for (int y = 96; y < p.height; y += 192) {
            for (int x = 96; x < p.width; x += 192) {
                // The fill paints and marks its buffers, so each trial needs a fresh copy and a
                // zeroed lock; otherwise one trial would change the region of the next.
                std::vector<std::uint8_t> pixels = p.pixels;
                std::vector<std::uint8_t> lock(pixels.size());
                FillSettings settings{kRed, 40, true};
                paint::kernels::FloodFillWithThreshold({{pixels, p.width, p.height}, {}, lock}, x,
                                                       y, settings, workspace, log);
                const double share = static_cast<double>(CountLocked(lock)) /
                                     (static_cast<double>(p.width) * p.height);
                if (std::abs(share - 0.25) < std::abs(best - 0.25)) {
                    best = share;
                    p.startX = x;
                    p.startY = y;
                }
            }
        }
        std::printf("noise picture: threshold-40 region from (%d, %d) covers %.1f%%\n", p.startX,
                    p.startY, best * 100.0);
        return p;
    }();
    return picture;
}

const Picture& WhitePage() {
    static const Picture picture = [] {
        Picture p = Blank(2048, 1536, kWhite);
        p.startX = 1024;
        p.startY = 768;
        return p;
    }();
    return picture;
}

const Picture& SmallColouringPage() {
    static const Picture picture = [] {
        Picture p = ColouringPage(2048, 1536, 3);
        std::size_t background = 0;
        // Count the background once with the kernels.
        std::vector<std::uint8_t> lock(p.pixels.size());
        engine::Log log;
        FillWorkspace workspace;
        std::vector<std::uint8_t> pixels = p.pixels;
        // The fill runs on a copy and serves only to print the share; p itself stays unpainted.
        // Threshold 0 is enough because the background is one exact white.
        paint::kernels::FloodFillWithThreshold({{pixels, p.width, p.height}, {}, lock}, 0, 0,
                                               {kRed, 0, true}, workspace, log);
        background = CountLocked(lock);
        std::printf("colouring page 2048x1536: background %.1f%%\n",
                    100.0 * static_cast<double>(background) / (2048.0 * 1536.0));
        return p;
    }();
    return picture;
}

// A large colouring page with one cell of exactly 100 x 100 interior pixels at its centre.
const Picture& LargeColouringPage() {
    static const Picture picture = [] {
        Picture p = ColouringPage(4096, 4096, 5);
        // Clears a 140-pixel square first, so that cells already drawn there can't cut into the
        // new one. An 18-pixel white margin remains around it: 1980 to 1997 on the left, 2102 to
        // 2119 on the right.
        for (int y = 1980; y < 2120; ++y) {
            for (int x = 1980; x < 2120; ++x) {
                Put(p, x, y, kWhite);
            }
        }
        // The outline takes 2 pixels on each side, so the interior runs from 2000 to 2099 and
        // (2050, 2050) lies inside it. The fill covers 10,000 of 16,777,216 pixels, which brings
        // out any cost that grows with the canvas instead of the region.
        Cell(p, 1998, 1998, 104, 104);
        p.startX = 2050;
        p.startY = 2050;
        return p;
    }();
    return picture;
}

// One canvas as the kernels see it.
struct KernelCanvas {
    explicit KernelCanvas(const Picture& p)
        : width(p.width), height(p.height), pixels(p.pixels), lock(p.pixels.size()) {}
    // The buffers refer to the vectors of this object, so they are valid only while it lives and
    // the vectors keep their size. Results are read back from pixels and lock after the call.
    FillBuffers Buffers() { return {{pixels, width, height}, {}, lock}; }
    int width;
    int height;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint8_t> lock;
    FillWorkspace workspace;
    engine::Log log;
};

// The same canvas as the literal fills see it.
struct LiteralCanvas {
    explicit LiteralCanvas(const Picture& p) {
        fields.texWidth = p.width;
        fields.texHeight = p.height;
        fields.pixels = p.pixels;
        fields.lockMaskPixels.assign(p.pixels.size(), 0);
    }
    paint::literal::FillFields fields;
    engine::Log log;
};

using KernelFill = bool (*)(const FillBuffers&, int, int, const FillSettings&, FillWorkspace&,
                            engine::Log&);
using LiteralFill = void (*)(paint::literal::FillFields&, int, int, engine::Log&);

// The picture is given as a function, so nothing is built while the table itself is set up; the
// first scenario that needs a page builds it.
struct Scenario {
    const char* name;
    const Picture& (*picture)();
    KernelFill ours;
    LiteralFill literal;
    std::uint8_t threshold;
    bool alternate;  // alternate red and white paint; otherwise restore the picture when paused
};

engine::Rgba8 PaintFor(bool alternate, long iteration) {
    // Even iterations paint red and odd ones white. The first must be red, because the alternating
    // pages are white where the fill starts.
    return alternate && iteration % 2 == 1 ? kWhite : kRed;
}

void RunOurs(benchmark::State& state, const Scenario& s) {
    const Picture& picture = s.picture();
    KernelCanvas canvas(picture);
    // LockAreaFill is recognised by its address and skips the restore, as it leaves the pixels
    // alone.
    const bool paints = s.ours != paint::kernels::LockAreaFill;
    // The library may call this function several times with growing iteration counts. The counter
    // starts again at 0 together with the fresh canvas, so the first colour always differs from
    // the page.
    long iteration = 0;
    for (auto _ : state) {
        if (paints && !s.alternate) {
            state.PauseTiming();
            std::memcpy(canvas.pixels.data(), picture.pixels.data(), picture.pixels.size());
            state.ResumeTiming();
        }
        const FillSettings settings{PaintFor(s.alternate, iteration++), s.threshold, true};
        s.ours(canvas.Buffers(), picture.startX, picture.startY, settings, canvas.workspace,
               canvas.log);
        benchmark::DoNotOptimize(canvas.pixels.data());
        benchmark::DoNotOptimize(canvas.lock.data());
    }
}

void RunLiteral(benchmark::State& state, const Scenario& s) {
    const Picture& picture = s.picture();
    LiteralCanvas canvas(picture);
    const bool paints = s.literal != paint::literal::LockAreaFill;
    long iteration = 0;
    for (auto _ : state) {
        if (paints && !s.alternate) {
            state.PauseTiming();
            std::memcpy(canvas.fields.pixels.data(), picture.pixels.data(), picture.pixels.size());
            state.ResumeTiming();
        }
        // The literal fills read colour and threshold from the fields, not from arguments, so both
        // must be set before each call.
        canvas.fields.paintColor = PaintFor(s.alternate, iteration++);
        canvas.fields.paintThreshold = s.threshold;
        s.literal(canvas.fields, picture.startX, picture.startY, canvas.log);
        benchmark::DoNotOptimize(canvas.fields.pixels.data());
    }
}

// Runs both sides a few times from the same input and reports whether they agree.
bool Agree(const Scenario& s) {
    const Picture& picture = s.picture();
    KernelCanvas ours(picture);
    LiteralCanvas literal(picture);
    // Three rounds cover red, white and red again where the colours alternate. The canvases are
    // not reset in between, so a difference left by one round carries on into the next.
    for (long i = 0; i < 3; ++i) {
        const FillSettings settings{PaintFor(s.alternate, i), s.threshold, true};
        s.ours(ours.Buffers(), picture.startX, picture.startY, settings, ours.workspace, ours.log);
        literal.fields.paintColor = settings.paintColor;
        literal.fields.paintThreshold = s.threshold;
        s.literal(literal.fields, picture.startX, picture.startY, literal.log);
        // FloodFill is judged by its pixels alone; for the other fills the lock bytes must match
        // as well.
        const bool lockCompared = s.ours != paint::kernels::FloodFill;
        if (ours.pixels != literal.fields.pixels ||
            (lockCompared && ours.lock != literal.fields.lockMaskPixels)) {
            return false;
        }
    }
    return true;
}

// The names are more than labels: main builds the lookup keys from them and picks the memcpy
// comparison by their beginning. The array lives as long as the program, which the registered
// lambdas rely on, since they hold references to its entries.
const Scenario kScenarios[] = {
    {"WhitePage/FloodFill", WhitePage, paint::kernels::FloodFill, paint::literal::FloodFill, 128,
     true},
    {"WhitePage/FloodFillWithTreshold", WhitePage, paint::kernels::FloodFillWithThreshold,
     paint::literal::FloodFillWithTreshold, 128, true},
    {"ColouringPage/FloodFill", SmallColouringPage, paint::kernels::FloodFill,
     paint::literal::FloodFill, 128, true},
    {"ColouringPage/FloodFillWithTreshold", SmallColouringPage,
     paint::kernels::FloodFillWithThreshold, paint::literal::FloodFillWithTreshold, 128, true},
    {"LargePageCell/FloodFillWithTreshold", LargeColouringPage,
     paint::kernels::FloodFillWithThreshold, paint::literal::FloodFillWithTreshold, 128, true},
    {"Noise/FloodFillWithTreshold", NoisePicture, paint::kernels::FloodFillWithThreshold,
     paint::literal::FloodFillWithTreshold, 40, false},
    {"WhitePage/LockAreaFill", WhitePage, paint::kernels::LockAreaFill,
     paint::literal::LockAreaFill, 128, false},
};

void Memcpy(benchmark::State& state) {
    const Picture& picture = WhitePage();
    std::vector<std::uint8_t> copy(picture.pixels.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), picture.pixels.data(), copy.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    for (const Scenario& s : kScenarios) {
        // The check runs for each scenario, even one that a benchmark filter leaves out. A "NO" is
        // only printed; the timing still goes ahead.
        std::printf("%-40s kernels and literal agree: %s\n", s.name, Agree(s) ? "yes" : "NO");
        benchmark::RegisterBenchmark((std::string(s.name) + "/ours").c_str(),
                                     [&s](benchmark::State& state) { RunOurs(state, s); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string(s.name) + "/literal").c_str(),
                                     [&s](benchmark::State& state) { RunLiteral(state, s); })
            ->Unit(benchmark::kMicrosecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("WhitePage/memcpy", Memcpy)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime();

    fp::bench::RunTimeReporter reporter(1e6);  // microseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);

    // UseRealTime adds "/real_time" to the reported name, so the lookups must end with it.
    // Removing that call from a registration would make its time impossible to find here.
    const double memcpyTime = reporter.Time("WhitePage/memcpy/real_time");
    for (const Scenario& s : kScenarios) {
        const double ours = reporter.Time(std::string(s.name) + "/ours/real_time");
        const double literal = reporter.Time(std::string(s.name) + "/literal/real_time");
        // Only positive times are compared, which also rules out a division by zero.
        if (ours > 0.0 && literal > 0.0) {
            std::printf("ratio literal / ours  %-40s %8.1f\n", s.name, literal / ours);
        }
        // rfind with position 0 tests the beginning of the name, so this picks the two flood fills
        // of the white page and leaves out WhitePage/LockAreaFill, which does not paint.
        if (ours > 0.0 && memcpyTime > 0.0 &&
            std::string(s.name).rfind("WhitePage/Flood", 0) == 0) {
            std::printf("ratio ours / memcpy   %-40s %8.2f\n", s.name, ours / memcpyTime);
        }
    }
    benchmark::Shutdown();
    return 0;
}
