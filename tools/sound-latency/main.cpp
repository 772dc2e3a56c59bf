// sound-latency: how long after the frame a painting finger lands its drawing sound comes out.
//
// Runs the sound manager of the game on SDL's disk audio driver (which writes the mixed output to
// a file, paced like a real device) at 60 frames a second. A finger lands every second: in that
// frame the drawing sound starts, as the painting screen starts it; a third of a second later
// it is stopped again. A tap on the mixer notes when each buffer of output was handed over, so
// the first audible sample of each landing has a time. Prints the latency of every landing and
// the smallest, median and largest.
//
//   sound-latency [--landings N] [--sounds FOLDER] [--recording FILE]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/backends/sdl/sdl_mix_tap.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr int kFramesBetweenLandings = 60;
constexpr int kFramesSounding = 20;
constexpr int kRate = 44100;
constexpr int kChannels = 2;
// A sample above this counts as sound.
constexpr double kAudibleLevel = 32768.0 / 316.0;  // -50 dBFS

struct Options {
    int landings = 20;
    fs::path sounds = fs::path(FP_SOURCE_DIR) / "assets" / "sounds";
    fs::path recording = fs::temp_directory_path() / "fp_sound_latency.raw";
};

std::optional<Options> Parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            return std::nullopt;
        }
        const std::string value = argv[++i];
        if (arg == "--landings") {
            options.landings = std::atoi(value.c_str());
            if (options.landings < 1 || options.landings > 1000) {
                return std::nullopt;
            }
        } else if (arg == "--sounds") {
            options.sounds = value;
        } else if (arg == "--recording") {
            options.recording = value;
        } else {
            return std::nullopt;
        }
    }
    return options;
}

std::vector<std::int16_t> ReadRecording(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    std::copy_n(bytes.begin(), samples.size() * sizeof(std::int16_t),
                reinterpret_cast<char*>(samples.data()));
    return samples;
}

std::optional<std::uint64_t> FirstAudibleFrame(std::span<const std::int16_t> samples,
                                               std::uint64_t fromFrame) {
    for (std::uint64_t i = fromFrame * kChannels; i < samples.size(); ++i) {
        if (std::abs(static_cast<double>(samples[i])) > kAudibleLevel) {
            return i / kChannels;
        }
    }
    return std::nullopt;
}

void WaitUntil(double seconds) {
    const double left = seconds - engine::SdlMixTap::Now();
    if (left > 0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(left));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto options = Parse(argc, argv);
    if (!options) {
        std::fprintf(stderr,
                     "usage: sound-latency [--landings 1..1000] [--sounds FOLDER] "
                     "[--recording FILE]\n");
        return 2;
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", options->recording.c_str(), 1);

    std::vector<double> landedAt;
    std::vector<engine::SdlMixTap::Buffer> buffers;
    std::vector<std::int16_t> tapped;
    {
        engine::World world;
        auto audio = engine::SdlAudio::Open(world.GetLog());
        if (audio->IsSilent()) {
            std::fprintf(stderr, "sound-latency: the disk audio device did not open\n");
            return 1;
        }
        engine::SdlAudioSystem audioSystem(audio);
        auto settings = std::make_unique<engine::MemorySettingsStore>();
        settings->SetInt("MusicOn", 0);  // only the drawing sound is heard
        world.SetSettings(std::move(settings));
        sound::SoundManager& manager =
            sound::BuildSoundManagerObject(world, audioSystem, options->sounds);
        // The brush swish, which is audible from its first sample: the others may begin with a
        // moment of quiet that is part of the sound, not of the delay.
        manager.soundDrawing = manager.DrawingSounds.front();
        const auto frames =
            static_cast<std::size_t>(options->landings + 1) * kFramesBetweenLandings * kRate / 50;
        auto tap = std::make_unique<engine::SdlMixTap>(1 << 16, frames);

        double next = engine::SdlMixTap::Now();
        const int frameCount = (options->landings + 1) * kFramesBetweenLandings;
        for (int frame = 0; frame < frameCount; ++frame) {
            const double frameStart = engine::SdlMixTap::Now();
            const int phase = frame % kFramesBetweenLandings;
            if (frame >= kFramesBetweenLandings && phase == 0) {
                // The frame a finger lands: the painting screen's frame hook starts the sound.
                landedAt.push_back(frameStart);
                manager.PlayDrawingSound();
            } else if (frame >= kFramesBetweenLandings && phase == kFramesSounding) {
                // Stopped, not paused, so the next landing starts the sound from its beginning.
                if (engine::SoundSource* drawing = manager.soundDrawing.Get()) {
                    drawing->Stop();
                }
            }
            world.Step(static_cast<float>(kFrameSeconds));
            next += kFrameSeconds;
            WaitUntil(next);
        }
        buffers = tap->Buffers();
        tapped = tap->Samples();
        tap.reset();
        world.Shutdown();
    }  // the device closes with its last clip, and the recording is complete

    if (buffers.empty() || tapped.empty()) {
        std::fprintf(stderr, "sound-latency: the mixer produced no output\n");
        return 1;
    }
    std::printf("mixer buffer: %llu frames (%.1f ms)\n",
                static_cast<unsigned long long>(buffers.front().frames),
                1000.0 * static_cast<double>(buffers.front().frames) / kRate);
    // The disk file holds the same stream from the moment the device opened, a little before
    // the tap was attached: the offset between them must be the same at every landing.
    const auto recording = ReadRecording(options->recording);
    std::optional<long long> fileOffset;
    bool fileAgrees = true;

    std::vector<double> latencies;
    for (std::size_t i = 0; i < landedAt.size(); ++i) {
        // Output handed over before the landing cannot hold its sound.
        const auto after = std::find_if(buffers.begin(), buffers.end(), [&](const auto& b) {
            return b.handedOverSeconds > landedAt[i];
        });
        if (after == buffers.end()) {
            break;
        }
        const auto heard = FirstAudibleFrame(tapped, after->firstFrame);
        const auto holding = std::find_if(buffers.begin(), buffers.end(), [&](const auto& b) {
            return heard && *heard < b.firstFrame + b.frames;
        });
        if (!heard || holding == buffers.end()) {
            std::printf("landing %zu: not heard\n", i + 1);
            continue;
        }
        const double out =
            holding->handedOverSeconds + static_cast<double>(*heard - holding->firstFrame) / kRate;
        latencies.push_back(1000.0 * (out - landedAt[i]));
        const auto inFile = FirstAudibleFrame(
            recording, fileOffset ? static_cast<std::uint64_t>(
                                        static_cast<long long>(after->firstFrame) + *fileOffset)
                                  : 0);
        if (inFile && !fileOffset) {
            fileOffset = static_cast<long long>(*inFile) - static_cast<long long>(*heard);
        }
        fileAgrees =
            fileAgrees && inFile &&
            static_cast<long long>(*inFile) - static_cast<long long>(*heard) == *fileOffset;
        std::printf(
            "landing %zu: output frame %llu (disk file frame %lld), %.1f ms after the "
            "frame began\n",
            i + 1, static_cast<unsigned long long>(*heard),
            inFile ? static_cast<long long>(*inFile) : -1LL, latencies.back());
    }
    std::printf("disk file: %zu frames, %s\n", recording.size() / kChannels,
                fileAgrees ? "every landing at the same offset from the mixer's output"
                           : "DIFFERS from the mixer's output");
    if (latencies.empty()) {
        std::fprintf(stderr, "sound-latency: no landing was heard\n");
        return 1;
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("latency over %zu landings: min %.1f ms, median %.1f ms, max %.1f ms\n",
                latencies.size(), latencies.front(), latencies[latencies.size() / 2],
                latencies.back());
    return 0;
}
