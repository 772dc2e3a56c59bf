#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace testing_support {

// Writes a 16-bit mono WAV at 22,050 Hz of a quiet square tone, `seconds` long: a sound file of a
// known length for the audio tests and benchmarks. Header-only, so the benchmarks can use it
// without the test framework.
inline void WriteToneWav(const std::filesystem::path& path, double seconds) {
    const std::uint32_t rate = 22050;
    const auto frames = static_cast<std::uint32_t>(rate * seconds);
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + frames * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(rate);
    u32(rate * 2);  // bytes a second
    u16(2);         // bytes a frame
    u16(16);
    out.write("data", 4);
    u32(frames * 2);
    std::vector<std::int16_t> samples(frames);
    for (std::uint32_t i = 0; i < frames; ++i) {
        samples[i] = static_cast<std::int16_t>((i % 50) < 25 ? 800 : -800);
    }
    out.write(reinterpret_cast<const char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * 2));
}

}  // namespace testing_support
