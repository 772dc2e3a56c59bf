/*
 * Plays a clip through one of two routes, a borrowed mixing channel or the single music stream,
 * while a clock tracks the position beside it. Play, Pause, IsPlaying and OnFrame first reconcile
 * the clock with the mixer, so a clip that ended since the last call is noticed before any
 * decision. If neither route starts, the clock runs alone and OnFrame gives it the clip's length.
 */
#include "engine/backends/sdl/sdl_sound_source.hpp"

#include <SDL_mixer.h>

#include <cmath>

#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/core/world.hpp"

namespace engine {

namespace {

// Scales linearly and rounds to nearest: with MIX_MAX_VOLUME at 128, 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

}  // namespace

void SdlSoundSource::Play() {
    if (!HasClip()) {
        return;
    }
    SyncWithMixer();
    if (clock_.IsPaused()) {
        if (channel_ >= 0) {
            Mix_Volume(channel_, MixerVolume(AudibleVolume()));
            Mix_Resume(channel_);
        }
        if (Streaming()) {
            Mix_VolumeMusic(MixerVolume(AudibleVolume()));
            Mix_ResumeMusic();
        }
        clock_.Play();
        return;
    }
    // A Play while already playing restarts from the beginning, so the old channel or stream goes
    // back first.
    ReleaseChannel();
    clock_.Stop();
    clock_.Play();
    if (const auto* streamed = dynamic_cast<const SdlStreamedClip*>(Clip().get())) {
        streaming_ = audio_->StartMusic(this, streamed->Music(), Loop(), AudibleVolume());
        return;
    }
    const auto* decoded = dynamic_cast<const SdlAudioClip*>(Clip().get());
    // The clock is already running here, so a silent device still yields a source that plays and
    // advances.
    if (decoded == nullptr || audio_->IsSilent()) {
        return;
    }
    channel_ = audio_->AcquireChannel();
    if (channel_ < 0) {
        return;
    }
    // Set before starting, because a channel keeps the volume of its previous user.
    Mix_Volume(channel_, MixerVolume(AudibleVolume()));
    if (Mix_PlayChannel(channel_, decoded->Chunk(), Loop() ? -1 : 0) < 0) {
        audio_->GetLog().Warning("cannot play sound '" + Clip()->Name() + "': " + Mix_GetError());
        ReleaseChannel();
    }
}

void SdlSoundSource::Pause() {
    SyncWithMixer();
    if (!clock_.IsPlaying()) {
        return;
    }
    if (channel_ >= 0) {
        Mix_Pause(channel_);
    }
    if (Streaming()) {
        Mix_PauseMusic();
    }
    clock_.Pause();
}

void SdlSoundSource::Stop() {
    ReleaseChannel();
    clock_.Stop();
}

bool SdlSoundSource::IsPlaying() const {
    SyncWithMixer();
    return clock_.IsPlaying();
}

void SdlSoundSource::OnFrame() {
    SyncWithMixer();
    if (!HasClip()) {
        return;
    }
    // While the mixer plays the clip it decides when the clip ends; the clock only counts.
    const double length = channel_ >= 0 || streaming_ ? 0.0 : Clip()->Length();
    // A length of 0 is passed while channel_ or streaming_ is set.
    clock_.Advance(GetWorld().Time().unscaledDeltaTime, length, Loop());
}

void SdlSoundSource::AudibleVolumeChanged() {
    if (channel_ >= 0) {
        Mix_Volume(channel_, MixerVolume(AudibleVolume()));
    }
    if (Streaming()) {
        Mix_VolumeMusic(MixerVolume(AudibleVolume()));
    }
}

bool SdlSoundSource::Streaming() const {
    return streaming_ && audio_->OwnsMusic(this);
}

void SdlSoundSource::SyncWithMixer() const {
    // Mix_Playing also counts paused channels, so 0 means the clip really ended.
    if (channel_ >= 0 && clock_.IsPlaying() && Mix_Playing(channel_) == 0) {
        ReleaseChannel();
        clock_.Finished();
    }
    // The stream ended by itself, or another source took it.
    if (streaming_ && (!audio_->OwnsMusic(this) || Mix_PlayingMusic() == 0)) {
        ReleaseChannel();
        if (clock_.IsPlaying() || clock_.IsPaused()) {
            clock_.Finished();
        }
    }
}

// Resetting both fields makes a repeated call harmless; the clock is left to the caller.
void SdlSoundSource::ReleaseChannel() const {
    if (channel_ >= 0) {
        audio_->ReleaseChannel(channel_);
        channel_ = -1;
    }
    if (streaming_) {
        audio_->StopMusic(this);
        streaming_ = false;
    }
}

}  // namespace engine
