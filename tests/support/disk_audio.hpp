#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

namespace fp::test {

// What SDL's disk audio driver wrote (SDL_AUDIODRIVER=disk, SDL_DISKAUDIOFILE=path): the mixed
// output as raw interleaved signed 16-bit samples in native byte order, from the moment the
// device opened. Levels are in dBFS, where a full-scale square wave is 0 and digital silence
// -infinity.
class DiskAudio {
  public:
    // Null when the file cannot be read or does not hold whole frames.
    static std::optional<DiskAudio> Read(const std::filesystem::path& path, int channels, int rate);
    DiskAudio(std::vector<std::int16_t> samples, int channels, int rate);

    std::size_t FrameCount() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    double Seconds() const { return static_cast<double>(FrameCount()) / rate_; }
    int Rate() const { return rate_; }
    // The frame at `seconds` from the start, clamped to the recording.
    std::size_t FrameAt(double seconds) const;

    // Over the frames [begin, end), clamped to the recording (an empty range is silent).
    double RmsDbfs(std::size_t beginFrame, std::size_t endFrame) const;
    double PeakDbfs(std::size_t beginFrame, std::size_t endFrame) const;
    // Samples at full scale (+32767 or -32768): a clipped mix shows them.
    std::size_t ClippedSamples() const;
    // The first frame at or after `from` with a sample louder than `thresholdDbfs`.
    std::optional<std::size_t> FirstAudibleFrame(std::size_t from, double thresholdDbfs) const;

    struct Stretch {
        std::size_t begin = 0;  // frames, end exclusive
        std::size_t end = 0;
        double Seconds(int rate) const { return static_cast<double>(end - begin) / rate; }
    };
    // The runs of consecutive windows of `windowSeconds` whose RMS is above `thresholdDbfs`, in
    // order.
    std::vector<Stretch> AudibleStretches(double thresholdDbfs, double windowSeconds) const;

  private:
    std::span<const std::int16_t> Frames(std::size_t beginFrame, std::size_t endFrame) const;

    std::vector<std::int16_t> samples_;
    int channels_;
    int rate_;
};

}  // namespace fp::test
