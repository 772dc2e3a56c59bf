#pragma once

#include "engine/audio/playback_clock.hpp"
#include "engine/audio/sound_source.hpp"

namespace engine {

// A sound source without a device: it follows the frame clock (unscaled, as sound plays on when
// the game slows down), so its clip ends, loops and resumes as audible playback would. Tests and
// silent runs use it.
class HeadlessSoundSource final : public SoundSource {
  public:
    void Play() override;
    void Pause() override { clock_.Pause(); }
    void Stop() override { clock_.Stop(); }
    bool IsPlaying() const override { return clock_.IsPlaying(); }
    bool IsPaused() const override { return clock_.IsPaused(); }
    double Position() const override { return clock_.Position(); }

    void OnFrame() override;

    // How many times playback started (from the start or resumed), for tests.
    int PlayCount() const { return playCount_; }

  private:
    PlaybackClock clock_;
    int playCount_ = 0;
};

}  // namespace engine
