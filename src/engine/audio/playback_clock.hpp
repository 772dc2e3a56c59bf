#pragma once

namespace engine {

enum class PlaybackState { Stopped, Playing, Paused };

// Where a source is in its clip, advanced by elapsed time: the state every sound source keeps,
// with or without a device behind it. Playing while paused resumes at the paused position;
// playing otherwise starts from the beginning; stopping rewinds. A clip of unknown length (0)
// plays until it is stopped.
class PlaybackClock {
  public:
    PlaybackState State() const { return state_; }
    bool IsPlaying() const { return state_ == PlaybackState::Playing; }
    bool IsPaused() const { return state_ == PlaybackState::Paused; }
    double Position() const { return position_; }

    void Play() {
        if (state_ != PlaybackState::Paused) {
            position_ = 0.0;
        }
        state_ = PlaybackState::Playing;
    }
    void Pause() {
        if (state_ == PlaybackState::Playing) {
            state_ = PlaybackState::Paused;
        }
    }
    void Stop() {
        state_ = PlaybackState::Stopped;
        position_ = 0.0;
    }

    // Moves a playing clock on by `seconds`; at the clip's end it wraps when looping, else stops.
    void Advance(double seconds, double length, bool loop) {
        if (state_ != PlaybackState::Playing || !(seconds > 0.0)) {
            return;
        }
        position_ += seconds;
        if (length <= 0.0 || position_ < length) {
            return;
        }
        if (loop) {
            while (position_ >= length) {
                position_ -= length;
            }
        } else {
            Stop();
        }
    }

    // For a backend that learns from its device that the sound ended by itself.
    void Finished() { Stop(); }

  private:
    PlaybackState state_ = PlaybackState::Stopped;
    double position_ = 0.0;
};

}  // namespace engine
