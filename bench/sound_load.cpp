// Loading a long sound: a 10-minute WAV (26 MB) through the SDL backend, which streams it, against
// decoding it whole as every sound was before. Runs on SDL's dummy audio device.
#include <benchmark/benchmark.h>

#include <SDL_mixer.h>

#include "run_time_reporter.hpp"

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

std::filesystem::path LongWav() {
    static const std::filesystem::path path = [] {
        const auto file = std::filesystem::temp_directory_path() / "fp_bench_long_sound.wav";
        const std::uint32_t rate = 22050;
        const auto frames = static_cast<std::uint32_t>(rate * kSeconds);
        std::ofstream out(file, std::ios::binary);
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        u32(36 + frames * 2);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(frames * 2);
        std::vector<std::int16_t> samples(frames);
        for (std::uint32_t i = 0; i < frames; ++i) {
            samples[i] = static_cast<std::int16_t>((i % 50) < 25 ? 800 : -800);
        }
        out.write(reinterpret_cast<const char*>(samples.data()),
                  static_cast<std::streamsize>(samples.size() * 2));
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
        engine::AudioClipHandle clip = audio->LoadClip(file);
        benchmark::DoNotOptimize(clip.get());
    }
}

void BM_LoadLongSoundDecodedWhole(benchmark::State& state) {
    const auto file = LongWav();
    auto audio = Device();
    if (audio->IsSilent()) {
        state.SkipWithError("no dummy audio device");
        return;
    }
    for (auto _ : state) {
        Mix_Chunk* chunk = Mix_LoadWAV(file.string().c_str());
        benchmark::DoNotOptimize(chunk);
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
    const double streamed = reporter.Time("BM_LoadLongSoundStreamed");
    const double whole = reporter.Time("BM_LoadLongSoundDecodedWhole");
    if (streamed > 0.0 && whole > 0.0) {
        std::printf(
            "\nLoading a %.0f-minute sound: streamed %.3f ms, decoded whole %.1f ms "
            "(streamed / whole = %.2e)\n",
            kSeconds / 60.0, streamed, whole, streamed / whole);
    }
    std::filesystem::remove(LongWav());
    return 0;
}
