// Bilinear 1024 x 1024 -> 2048 x 2048: the threaded scaler on one and on all processors against
// the step-by-step rules on one thread. Prints literal / ours at the end.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/graphics/texture.hpp"
#include "literal/paint/texture_scale_literal.hpp"
#include "paint/texture_scale.hpp"

namespace {

constexpr int kSource = 1024;
constexpr int kResult = 2048;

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

void BM_Literal(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        engine::Texture tex = Source();
        state.ResumeTiming();
        paint::literal::TextureScaleLiteral(tex, kResult, kResult, true);
        benchmark::DoNotOptimize(tex.RawData().data());
    }
}

void BM_Threaded(benchmark::State& state) {
    engine::Log log;
    const int processors = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        const engine::TextureHandle tex = std::make_shared<engine::Texture>(Source());
        state.ResumeTiming();
        paint::TextureScale::ThreadedScale(tex, kResult, kResult, true, log, processors);
        benchmark::DoNotOptimize(tex->RawData().data());
    }
}

BENCHMARK(BM_Literal)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Threaded)
    ->Arg(1)
    ->Arg(paint::TextureScale::ProcessorCount())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Keeps the real time per iteration of every run so that the ratios can be printed.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration) {
                seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
            }
        }
    }
    void PrintRatios() const {
        const auto literal = seconds_.find("BM_Literal/real_time");
        if (literal == seconds_.end()) {
            return;
        }
        for (const auto& [name, time] : seconds_) {
            if (name != literal->first && time > 0.0) {
                std::printf("ratio literal / %s = %.2f\n", name.c_str(), literal->second / time);
            }
        }
    }

  private:
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
