#pragma once

#include <memory>

#include "engine/audio/playback_clock.hpp"
#include "engine/audio/sound_source.hpp"

namespace engine {

class SdlAudio;

// A sound source on an SDL2_mixer channel. It borrows a channel while it plays or is paused and
// gives it back when it stops or its clip ends. The mixer says when a clip has ended; the frame
// clock keeps the position. Without a device or a decoded clip it behaves exactly like the
// headless source. A change of the loop flag takes effect at the next Play. A streamed clip
// (music) plays on the mixer's one stream instead, which another source may take over; this
// source then counts as stopped.
class SdlSoundSource final : public SoundSource {
  public:
    explicit SdlSoundSource(std::shared_ptr<SdlAudio> audio) : audio_(std::move(audio)) {}

    void Play() override;
    void Pause() override;
    void Stop() override;
    bool IsPlaying() const override;
    bool IsPaused() const override { return clock_.IsPaused(); }
    double Position() const override { return clock_.Position(); }

    void OnFrame() override;
    void OnDestroy() override { Stop(); }

    // The mixing channel in use, or -1.
    int Channel() const { return channel_; }

  protected:
    void AudibleVolumeChanged() override;

  private:
    // Notices that the mixer finished the clip by itself.
    void SyncWithMixer() const;
    void ReleaseChannel() const;
    bool Streaming() const;

    std::shared_ptr<SdlAudio> audio_;
    mutable PlaybackClock clock_;
    mutable int channel_ = -1;
    mutable bool streaming_ = false;  // started the stream (it may have been taken since)
};

}  // namespace engine
