#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

// Watches the mixer's output for measurements: for every buffer the mixer hands to the device it
// notes where the buffer starts in the output stream and when it was handed over, and keeps a
// copy of the samples (interleaved signed 16-bit, as the device was opened). The stream starts
// with the tap, not with the device. One tap at a time; it detaches when destroyed. The mixer
// calls it on its own thread.
class SdlMixTap {
  public:
    struct Buffer {
        std::uint64_t firstFrame = 0;  // frames of output before this buffer
        std::uint64_t frames = 0;
        double handedOverSeconds = 0;  // on the clock of Now()
    };

    // Keeps at most `capacity` buffers and `capacityFrames` frames of samples (the later ones
    // are only counted).
    SdlMixTap(std::size_t capacity, std::size_t capacityFrames);
    ~SdlMixTap();
    SdlMixTap(const SdlMixTap&) = delete;
    SdlMixTap& operator=(const SdlMixTap&) = delete;

    std::vector<Buffer> Buffers() const;
    std::vector<std::int16_t> Samples() const;
    int Channels() const { return channels_; }
    // Seconds on a steady clock shared with the buffers' times.
    static double Now();

  private:
    static void OnMixed(void* self, std::uint8_t* stream, int bytes);

    mutable std::mutex mutex_;
    std::vector<Buffer> buffers_;
    std::vector<std::int16_t> samples_;
    std::uint64_t framesSoFar_ = 0;
    int bytesPerFrame_ = 4;
    int channels_ = 2;
    bool sixteenBit_ = false;
};

}  // namespace engine
