// Loading a long sound: a 10-minute WAV (26 MB) through the SDL backend, which streams it, against
// decoding it whole as every sound was before. Runs on SDL's dummy audio device.
#include <benchmark/benchmark.h>

#include <SDL_mixer.h>

#include "run_time_reporter.hpp"
#include "support/tone_wav.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/core/log.hpp"

namespace {

constexpr double kSeconds = 600.0;

// The file is written once, on the first call. The benchmarks call this before their loops, so the
// writing is not timed.
std::filesystem::path LongWav() {
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::temp_directory_path() / "fp_bench_long_sound.wav";
        testing_support::WriteToneWav(file, kSeconds);
        return file;
    }();
    return path;
}

engine::Log& QuietLog() {
    static engine::Log log;
    return log;
}

std::shared_ptr<engine::SdlAudio> Device() {
    static const std::shared_ptr<engine::SdlAudio> audio = [] {
        // SDL reads the driver name when audio is opened, so it must be set first. The log is
        // built before the device is complete, and so is destroyed after it.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        return engine::SdlAudio::Open(QuietLog());
    }();
    return audio;
}

void BM_LoadLongSoundStreamed(benchmark::State& state) {
    const auto file = LongWav();
    auto audio = Device();
    if (audio->IsSilent()) {
        state.SkipWithError("no dummy audio device");
        return;
    }
    for (auto _ : state) {
        // The handle is dropped at the end of each pass, so releasing the clip is timed with
        // loading it.
        engine::AudioClipHandle clip = audio->LoadClip(file);
        benchmark::DoNotOptimize(clip.get());
    }
}

void BM_LoadLongSoundDecodedWhole(benchmark::State& state) {
    const auto file = LongWav();
    // The loop does not use this object, but Mix_LoadWAV needs the mixer open, as it converts the
    // sound to the device's format.
    auto audio = Device();
    if (audio->IsSilent()) {
        state.SkipWithError("no dummy audio device");
        return;
    }
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        benchmark::DoNotOptimize(chunk);
        // Freed in every pass, or the decoded sounds would pile up in memory.
        Mix_FreeChunk(chunk);
    }
}

BENCHMARK(BM_LoadLongSoundStreamed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadLongSoundDecodedWhole)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    fp::bench::RunTimeReporter reporter(1e3);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The names must match the registered functions exactly; without arguments or UseRealTime they
    // carry no suffix.
    const double streamed = reporter.Time("BM_LoadLongSoundStreamed");
    const double whole = reporter.Time("BM_LoadLongSoundDecodedWhole");
    // A benchmark left out by a filter has time 0, so the ratio is printed only when both ran.
    if (streamed > 0.0 && whole > 0.0) {
        std::printf(
            "\nLoading a %.0f-minute sound: streamed %.3f ms, decoded whole %.1f ms "
            "(streamed / whole = %.2e)\n",
            kSeconds / 60.0, streamed, whole, streamed / whole);
    }
    // Both benchmarks share the file, so it is removed only after they are done.
    std::filesystem::remove(LongWav());
    return 0;
}
