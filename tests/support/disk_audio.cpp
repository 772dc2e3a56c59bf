/*
 * Loads a raw 16-bit recording into memory and measures its level, its peak, its clipping and
 * where sound starts and stops. Read checks the input and fills the samples; the measurements then
 * work on frame numbers, which FrameAt derives from seconds. RmsDbfs and PeakDbfs take their
 * samples from Frames, which does the clamping, and AudibleStretches calls RmsDbfs window by
 * window. Samples are interleaved, so frame numbers are multiplied by the channel count to reach
 * them, and the channels are measured together.
 */
#include "support/disk_audio.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>

namespace fp::test {

namespace {

// The magnitude of the lowest 16-bit value, so a sample of -32768 measures exactly 0 dBFS and
// +32767 a hair below it.
constexpr double kFullScale = 32768.0;

// Takes a ratio to full scale, not a raw sample: 1.0 gives 0 dB and 0.5 about -6 dB. Zero has no
// finite logarithm and is answered with minus infinity, which compares below every finite
// threshold.
double ToDbfs(double level) {
    return level > 0.0 ? 20.0 * std::log10(level) : -std::numeric_limits<double>::infinity();
}

}  // namespace

std::optional<DiskAudio> DiskAudio::Read(const std::filesystem::path& path, int channels,
                                         int rate) {
    std::ifstream in(path, std::ios::binary);
    if (!in || channels <= 0 || rate <= 0) {
        return std::nullopt;
    }
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    const std::size_t frameBytes = sizeof(std::int16_t) * static_cast<std::size_t>(channels);
    // With two channels a frame is 4 bytes, so a file of 4002 bytes is refused as cut off
    // mid-frame. An empty file passes and gives a recording of zero frames.
    if (bytes.size() % frameBytes != 0) {
        return std::nullopt;
    }
    std::vector<std::int16_t> samples(bytes.size() / sizeof(std::int16_t));
    // Copying the bytes into the vector of samples keeps them in native byte order and properly
    // aligned, which reading the char buffer in place would not guarantee.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(samples.data()));
    return DiskAudio(std::move(samples), channels, rate);
}

DiskAudio::DiskAudio(std::vector<std::int16_t> samples, int channels, int rate)
    : samples_(std::move(samples)), channels_(channels), rate_(rate) {}

std::size_t DiskAudio::FrameAt(double seconds) const {
    // Written as a negation so that NaN also lands on frame 0, along with zero and negative times.
    if (!(seconds > 0.0)) {
        return 0;
    }
    const double frame = std::floor(seconds * rate_);
    // Compared as doubles before the cast, because converting a double too large for size_t is
    // undefined. At a rate of 48000, 0.5 seconds is frame 24000, or the frame count if the
    // recording is shorter.
    return frame >= static_cast<double>(FrameCount()) ? FrameCount()
                                                      : static_cast<std::size_t>(frame);
}

std::span<const std::int16_t> DiskAudio::Frames(std::size_t beginFrame,
                                                std::size_t endFrame) const {
    // The end is clamped first and the beginning then against it, so a reversed or out-of-range
    // request becomes empty and the unsigned subtraction cannot wrap. With 100 frames, 120 to 200
    // becomes 100 to 100.
    endFrame = std::min(endFrame, FrameCount());
    beginFrame = std::min(beginFrame, endFrame);
    const auto channels = static_cast<std::size_t>(channels_);
    return std::span(samples_).subspan(beginFrame * channels, (endFrame - beginFrame) * channels);
}

// The mean runs over the samples of all channels, so a sound in just one of two channels reads
// about 3 dB lower than the same sound in both. The early return for an empty range avoids
// dividing by zero.
double DiskAudio::RmsDbfs(std::size_t beginFrame, std::size_t endFrame) const {
    const auto samples = Frames(beginFrame, endFrame);
    if (samples.empty()) {
        return ToDbfs(0.0);
    }
    double sum = 0.0;
    for (const std::int16_t s : samples) {
        sum += static_cast<double>(s) * s;
    }
    return ToDbfs(std::sqrt(sum / static_cast<double>(samples.size())) / kFullScale);
}

double DiskAudio::PeakDbfs(std::size_t beginFrame, std::size_t endFrame) const {
    int peak = 0;
    for (const std::int16_t s : Frames(beginFrame, endFrame)) {
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    return ToDbfs(peak / kFullScale);
}

// Counts samples, not frames: a stereo frame at full scale in both channels adds two.
std::size_t DiskAudio::ClippedSamples() const {
    return static_cast<std::size_t>(std::count_if(samples_.begin(), samples_.end(), [](auto s) {
        return s == std::numeric_limits<std::int16_t>::max() ||
               s == std::numeric_limits<std::int16_t>::min();
    }));
}

std::optional<std::size_t> DiskAudio::FirstAudibleFrame(std::size_t from,
                                                        double thresholdDbfs) const {
    // Converts the threshold to sample units once, so the loop compares raw values: -20 dBFS
    // becomes 3276.8. A sample has to exceed it, and one channel is enough to make its frame
    // audible.
    const double threshold = kFullScale * std::pow(10.0, thresholdDbfs / 20.0);
    const auto channels = static_cast<std::size_t>(channels_);
    for (std::size_t i = std::min(from, FrameCount()) * channels; i < samples_.size(); ++i) {
        if (std::abs(static_cast<double>(samples_[i])) > threshold) {
            return i / channels;
        }
    }
    return std::nullopt;
}

std::vector<DiskAudio::Stretch> DiskAudio::AudibleStretches(double thresholdDbfs,
                                                            double windowSeconds) const {
    // At least one frame, otherwise the loop below would never advance. FrameAt also limits a
    // window longer than the recording to its full length.
    const std::size_t window = std::max<std::size_t>(1, FrameAt(windowSeconds));
    std::vector<Stretch> stretches;
    for (std::size_t begin = 0; begin < FrameCount(); begin += window) {
        // The last window may be shorter than the others; its level is averaged over its own
        // length, so it is not diluted.
        const std::size_t end = std::min(begin + window, FrameCount());
        if (RmsDbfs(begin, end) <= thresholdDbfs) {
            continue;
        }
        // Extends the previous stretch only if it ended exactly where this window begins. With
        // windows of 10 frames, loud ones at 0, 10 and 30 give the stretches 0-20 and 30-40, so a
        // single quiet window is enough to split them.
        if (!stretches.empty() && stretches.back().end == begin) {
            stretches.back().end = end;
        } else {
            stretches.push_back({begin, end});
        }
    }
    return stretches;
}

}  // namespace fp::test
