// The sound manager calls of the painting screen's frame hook when nothing changes state: while
// a finger paints (PlayDrawingSound + Play_Music with both already playing) and while none does
// (StopDrawingSound + Pause_Music2 with the drawing sound stopped and the music fading). Each
// runs on sources without a device (headless) and on SDL's mixer with the disk audio driver,
// whose sources ask the mixer whether they still play. One iteration is one frame: the world
// steps between the calls (as the routines they start and stop are cleared only then), and only
// the two calls are timed. The target is under 2 us per frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.hpp"
#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"

namespace {

enum class Backend { Headless, DiskAudio };

// The game's sound manager object with its real sounds, started.
struct SoundScene {
    engine::World world;
    std::shared_ptr<engine::SdlAudio> device;
    std::unique_ptr<engine::AudioSystem> audio;
    sound::SoundManager* manager = nullptr;

    explicit SoundScene(Backend backend) {
        world.SetLogToStderr(false);
        world.SetSettings(std::make_unique<engine::MemorySettingsStore>());
        if (backend == Backend::DiskAudio) {
            setenv("SDL_AUDIODRIVER", "disk", 1);
            setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
            device = engine::SdlAudio::Open(world.GetLog());
            audio = std::make_unique<engine::SdlAudioSystem>(device);
        } else {
            audio = std::make_unique<engine::HeadlessAudioSystem>();
        }
        manager =
            &sound::BuildSoundManagerObject(world, *audio, std::filesystem::path(FP_BENCH_SOUNDS));
        Frame();  // the start hook: the music plays
        manager->ChangePaintingSound();
    }
    ~SoundScene() { world.Shutdown(); }

    void Frame() { world.Step(1.0f / 60.0f); }
};

template <class Calls>
void TimeFrames(benchmark::State& state, SoundScene& scene, Calls calls) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        calls();
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        scene.Frame();
    }
}

void Painting(benchmark::State& state, Backend backend) {
    SoundScene scene(backend);
    scene.manager->PlayDrawingSound();
    TimeFrames(state, scene, [&] {
        scene.manager->PlayDrawingSound();
        scene.manager->Play_Music();
    });
}

void NotPainting(benchmark::State& state, Backend backend) {
    SoundScene scene(backend);
    TimeFrames(state, scene, [&] {
        scene.manager->StopDrawingSound();
        scene.manager->Pause_Music2();
    });
}

BENCHMARK_CAPTURE(Painting, Headless, Backend::Headless)->UseManualTime();
BENCHMARK_CAPTURE(NotPainting, Headless, Backend::Headless)->UseManualTime();
BENCHMARK_CAPTURE(Painting, DiskAudio, Backend::DiskAudio)->UseManualTime();
BENCHMARK_CAPTURE(NotPainting, DiskAudio, Backend::DiskAudio)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
