// 1024 x 1024 -> 2048 x 2048: the threaded scaler on one and on all processors against the
// step-by-step rules on one thread, point scaling against one memcpy of the result and, when
// OpenCV is found, bilinear against cv::resize (INTER_LINEAR on CV_32FC4) on the same pixels.
// Bilinear also runs on 2, 4 and 8 threads to show how it scales, on one thread with each vector
// unit its kernels may use (baseline SSE2, at most 256 bits, the widest there is), and beside it
// runs the floor of any scaler that starts its workers per call: those workers only writing the
// result. OpenCV runs on one thread and on all of them, as ours does. Prints the ratios and whether
// each target is met at the end; with --benchmark_repetitions the medians are used. The machine's
// load average is printed too: on a shared machine the all-processor figures move with it.
#include <benchmark/benchmark.h>

#include "run_time_reporter.hpp"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/graphics/texture.hpp"
#include "literal/paint/texture_scale_literal.hpp"
#include "paint/texture_scale.hpp"

#if defined(FP_HAVE_OPENCV)
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

constexpr int kSource = 1024;
constexpr int kResult = 2048;
constexpr std::size_t kResultBytes = std::size_t{kResult} * kResult * 4;

const engine::Texture& Source() {
    static const engine::Texture source = [] {
        engine::Texture tex(kSource, kSource);
        engine::Random random(42);
        for (std::uint8_t& byte : tex.RawData()) {
            byte = static_cast<std::uint8_t>(random.Range(0, 256));
        }
        return tex;
    }();
    return source;
}

int AllProcessors() {
    return paint::TextureScale::ProcessorCount();
}

void BM_Literal(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Texture tex = Source();
        state.ResumeTiming();
        paint::literal::TextureScaleLiteral(tex, kResult, kResult, true);
        benchmark::DoNotOptimize(tex.RawData().data());
    }
}

void RunScaler(benchmark::State& state, bool bilinear, int processors,
               paint::scale_rows::VectorWidth width = paint::scale_rows::VectorWidth::Widest) {
    engine::Log log;
    for (auto _ : state) {
        state.PauseTiming();
        const engine::TextureHandle tex = std::make_shared<engine::Texture>(Source());
        state.ResumeTiming();
        paint::TextureScale::ThreadedScale(tex, kResult, kResult, bilinear, log, processors, width);
        benchmark::DoNotOptimize(tex->RawData().data());
    }
}

// Bilinear on one thread with the vector unit limited: 0 baseline, 1 at most 256 bits, 2 widest.
void BM_BilinearVectors(benchmark::State& state) {
    constexpr paint::scale_rows::VectorWidth kWidths[] = {paint::scale_rows::VectorWidth::Baseline,
                                                          paint::scale_rows::VectorWidth::Wide,
                                                          paint::scale_rows::VectorWidth::Widest};
    RunScaler(state, true, 1, kWidths[state.range(0)]);
}

void BM_Bilinear(benchmark::State& state) {
    RunScaler(state, true, static_cast<int>(state.range(0)));
}

void BM_Point(benchmark::State& state) {
    RunScaler(state, false, static_cast<int>(state.range(0)));
}

void BM_MemcpyResult(benchmark::State& state) {
    std::vector<std::uint8_t> from(kResultBytes, 1);
    std::vector<std::uint8_t> to(kResultBytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), kResultBytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The floor under any scaler whose workers are started per call: the workers started and joined
// the way the scaler does it, with its slices, each only writing its rows of a fresh result-sized
// buffer (not cleared, as the texture's new bytes are not), the calling thread doing the last
// slice. BM_StartWorkers is the same with nothing written.
template <bool write>
void RunWorkers(benchmark::State& state) {
    const int processors = static_cast<int>(state.range(0));
    const std::vector<paint::TextureScale::ThreadData> slices =
        paint::TextureScale::Slices(processors, kResult);
    constexpr std::size_t kRowBytes = std::size_t{kResult} * 4;
    for (auto _ : state) {
        engine::Texture::RawBytes result;
        result.resize(kResultBytes);
        const auto slice = [&result](paint::TextureScale::ThreadData rows) {
            if constexpr (write) {
                std::memset(result.data() + static_cast<std::size_t>(rows.start) * kRowBytes, 0x5a,
                            static_cast<std::size_t>(rows.end - rows.start) * kRowBytes);
            }
        };
        {
            std::vector<std::jthread> workers;
            for (std::size_t i = 0; i + 1 < slices.size(); ++i) {
                workers.emplace_back(slice, slices[i]);
            }
            slice(slices.back());
        }
        benchmark::DoNotOptimize(result.data());
        benchmark::ClobberMemory();
    }
}

void BM_ParallelWriteResult(benchmark::State& state) {
    RunWorkers<true>(state);
}

void BM_StartWorkers(benchmark::State& state) {
    RunWorkers<false>(state);
}

BENCHMARK(BM_Literal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bilinear)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(AllProcessors())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_BilinearVectors)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Point)->Arg(1)->Arg(AllProcessors())->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyResult)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ParallelWriteResult)
    ->Arg(1)
    ->Arg(AllProcessors())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_StartWorkers)->Arg(AllProcessors())->Unit(benchmark::kMillisecond)->UseRealTime();

#if defined(FP_HAVE_OPENCV)
// The same source pixels as floats 0..1, converted once outside the timing; the result matrix is
// allocated once too, so OpenCV is timed on its interpolation alone.
void BM_OpenCv(benchmark::State& state) {
    cv::Mat source(kSource, kSource, CV_32FC4);
    const std::span<const std::uint8_t> bytes = Source().RawData();
    auto* floats = source.ptr<float>();
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        floats[i] = engine::ByteToChannel(bytes[i]);
    }
    cv::Mat result(kResult, kResult, CV_32FC4);
    const int threadsBefore = cv::getNumThreads();
    cv::setNumThreads(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        cv::resize(source, result, cv::Size(kResult, kResult), 0.0, 0.0, cv::INTER_LINEAR);
        benchmark::DoNotOptimize(result.data);
    }
    cv::setNumThreads(threadsBefore);
}
BENCHMARK(BM_OpenCv)->Arg(1)->Arg(AllProcessors())->Unit(benchmark::kMillisecond)->UseRealTime();
#endif

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);  // milliseconds
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.times;
    const std::string all = std::to_string(AllProcessors());
    const auto time = [&](const std::string& name) {
        const auto found = t.find(name + "/real_time");
        return found == t.end() ? 0.0 : found->second;
    };
    const auto verdict = [](bool met) { return met ? "met" : "not met"; };
    std::printf("\nFigures (%s processors):\n", all.c_str());
    double load[3] = {};
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) {
            load[0] = load[1] = load[2] = 0.0;
        }
        std::fclose(file);
    }
    std::printf("load average at the end: %.2f %.2f %.2f\n", load[0], load[1], load[2]);
    const double literal = time("BM_Literal");
    const double one = time("BM_Bilinear/1");
    const double many = time("BM_Bilinear/" + all);
    if (literal > 0.0 && one > 0.0) {
        std::printf("bilinear literal / ours on one thread = %.2f\n", literal / one);
    }
    if (one > 0.0 && many > 0.0) {
        std::printf("bilinear one thread / all processors = %.2f  (target >= 8: %s)\n", one / many,
                    verdict(one / many >= 8.0));
    }
    // The ceiling of that ratio with workers started per call: even a scaling that cost nothing
    // beyond writing its result would take the parallel write's time on all processors.
    const double writeAll = time("BM_ParallelWriteResult/" + all);
    const double start = time("BM_StartWorkers/" + all);
    if (many > 0.0 && writeAll > 0.0) {
        std::printf("bilinear all processors / parallel write of the result = %.2f\n",
                    many / writeAll);
    }
    if (one > 0.0 && writeAll > 0.0) {
        std::printf("bilinear one thread / parallel write of the result on all = %.2f\n",
                    one / writeAll);
    }
    if (start > 0.0 && writeAll > 0.0) {
        std::printf(
            "of the parallel write, starting and joining the %d workers takes %.2f ms of "
            "%.2f ms\n",
            AllProcessors() - 1, start, writeAll);
    }
    // The calling thread starts every worker before it scales its own slice, and nothing runs
    // faster than on one thread alone, so all processors take at least the workers' start and
    // join plus that slice at the one-thread rate.
    const paint::TextureScale::ThreadData callerRows =
        paint::TextureScale::Slices(AllProcessors(), kResult).back();
    const double callerShare =
        static_cast<double>(callerRows.end - callerRows.start) / static_cast<double>(kResult);
    if (one > 0.0 && start > 0.0) {
        const double ceiling = one / (start + callerShare * one);
        std::printf(
            "ceiling of one thread / all processors = one / (start and join of the workers "
            "+ the calling thread's %d rows at the one-thread rate) = %.2f  (8 %s "
            "reachable with workers started per call)\n",
            callerRows.end - callerRows.start, ceiling, ceiling >= 8.0 ? "is" : "is not");
    }
    const double memcpyTime = time("BM_MemcpyResult");
    for (const std::string& threads : {std::string("1"), all}) {
        const double point = time("BM_Point/" + threads);
        if (point > 0.0 && memcpyTime > 0.0) {
            std::printf(
                "point on %s thread(s) / one memcpy of the result = %.2f  (target <= 1.5: %s)\n",
                threads.c_str(), point / memcpyTime, verdict(point / memcpyTime <= 1.5));
        }
    }
    const double cvOne = time("BM_OpenCv/1");
    // What a processor without the wider units gets (the baseline is what every x86-64 has).
    const char* const units[] = {"baseline", "at most 256-bit", "widest"};
    for (int unit = 0; unit < 3; ++unit) {
        const double limited = time("BM_BilinearVectors/" + std::to_string(unit));
        if (limited > 0.0 && cvOne > 0.0) {
            std::printf("bilinear ours with %s vectors / OpenCV on one thread = %.2f\n",
                        units[unit], limited / cvOne);
        }
    }
    const double cvMany = time("BM_OpenCv/" + all);
    if (one > 0.0 && cvOne > 0.0) {
        std::printf("bilinear ours / OpenCV on one thread = %.2f  (target <= 0.5: %s)\n",
                    one / cvOne, verdict(one / cvOne <= 0.5));
    }
    if (many > 0.0 && cvMany > 0.0) {
        std::printf("bilinear ours / OpenCV on all processors = %.2f  (target <= 0.5: %s)\n",
                    many / cvMany, verdict(many / cvMany <= 0.5));
    }
    return 0;
}
