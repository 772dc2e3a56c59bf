#pragma once

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

namespace engine {

// A platform audio source on a scene object: an assigned clip, play, pause, stop, volume and mute.
//
//   Play()    from the beginning; a paused source resumes where it was paused instead. Playing
//             a source that already plays starts its clip again. Without a clip nothing happens.
//   Pause()   keeps the position; a paused source does not count as playing.
//   Stop()    ends playback and rewinds to the start.
//   volume    0..1 (clamped; NaN counts as 0). Mute silences the source without stopping or
//             pausing it, and the volume stays as it was.
//   loop      at the clip's end a looping source starts again, any other stops.
//
// Backends implement the playback; the clip, volume, mute and loop settings live here.
class SoundSource : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    const AudioClipHandle& Clip() const { return clip_; }
    bool HasClip() const { return clip_ != nullptr; }
    // Assigning another clip stops the source first.
    void SetClip(AudioClipHandle clip);

    float Volume() const { return volume_; }
    void SetVolume(float volume);
    bool Mute() const { return mute_; }
    void SetMute(bool mute);
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // What the listener hears: 0 while muted, else the volume.
    float AudibleVolume() const { return mute_ ? 0.0f : volume_; }

    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    virtual bool IsPaused() const = 0;
    // Seconds from the start of the clip.
    virtual double Position() const = 0;

  protected:
    // Tell the backend that what it plays with changed.
    virtual void AudibleVolumeChanged() {}
    virtual void LoopChanged() {}

  private:
    AudioClipHandle clip_;
    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
};

}  // namespace engine
