/*
 * Records the mixer's output through SDL_mixer's post-mix hook. The constructor reads the device
 * format, reserves the storage and attaches the hook; OnMixed then appends on the audio thread
 * while Buffers and Samples hand out copies under the same mutex.
 */
#include "engine/backends/sdl/sdl_mix_tap.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstring>

namespace engine {

SdlMixTap::SdlMixTap(std::size_t capacity, std::size_t capacityFrames) {
    // The reserved capacity doubles as the limit OnMixed checks, so the audio callback never has
    // to allocate.
    buffers_.reserve(capacity);
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0 && channels > 0) {
        bytesPerFrame_ = static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
        channels_ = channels;
        sixteenBit_ = format == AUDIO_S16SYS;
    }
    if (sixteenBit_) {
        samples_.reserve(capacityFrames * static_cast<std::size_t>(channels_));
    }
    // Attached last, because the callback may run at once and reads the fields set above.
    Mix_SetPostMix(&SdlMixTap::OnMixed, this);
}

SdlMixTap::~SdlMixTap() {
    // Mix_SetPostMix takes the device lock, so no callback runs once it returns.
    Mix_SetPostMix(nullptr, nullptr);
}

std::vector<SdlMixTap::Buffer> SdlMixTap::Buffers() const {
    std::lock_guard lock(mutex_);
    return buffers_;
}

std::vector<std::int16_t> SdlMixTap::Samples() const {
    std::lock_guard lock(mutex_);
    return samples_;
}

double SdlMixTap::Now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

void SdlMixTap::OnMixed(void* self, std::uint8_t* stream, int bytes) {
    auto& tap = *static_cast<SdlMixTap*>(self);
    const double now = Now();
    const auto frames = static_cast<std::uint64_t>(bytes / tap.bytesPerFrame_);
    std::lock_guard lock(tap.mutex_);
    if (tap.buffers_.size() < tap.buffers_.capacity()) {
        tap.buffers_.push_back({tap.framesSoFar_, frames, now});
    }
    if (tap.sixteenBit_) {
        const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
        // A buffer's samples are kept whole or not at all.
        if (tap.samples_.size() + count <= tap.samples_.capacity()) {
            const std::size_t at = tap.samples_.size();
            tap.samples_.resize(at + count);  // within the reserve: no allocation here
            std::memcpy(tap.samples_.data() + at, stream, count * sizeof(std::int16_t));
        }
    }
    // Counted even when nothing was stored, so firstFrame stays a true stream position.
    tap.framesSoFar_ += frames;
}

}  // namespace engine
