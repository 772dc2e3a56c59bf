/*
 * Keeps the settings common to sound sources; a setter ignores an unchanged value and stores a new
 * one before its hook runs, so the hook reads the new state.
 */
#include "engine/audio/sound_source.hpp"

#include <cmath>

namespace engine {

void SoundSource::SetClip(AudioClipHandle clip) {
    if (clip == clip_) {
        return;
    }
    // Stop() runs while clip_ still holds the old clip.
    Stop();
    clip_ = std::move(clip);
}

void SoundSource::SetVolume(float volume) {
    const float clamped =
        std::isnan(volume) ? 0.0f : (volume < 0.0f ? 0.0f : (volume > 1.0f ? 1.0f : volume));
    if (clamped == volume_) {
        return;
    }
    volume_ = clamped;
    AudibleVolumeChanged();
}

void SoundSource::SetMute(bool mute) {
    if (mute == mute_) {
        return;
    }
    mute_ = mute;
    AudibleVolumeChanged();
}

void SoundSource::SetLoop(bool loop) {
    if (loop == loop_) {
        return;
    }
    loop_ = loop;
    LoopChanged();
}

}  // namespace engine
