#pragma once

#include <filesystem>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/sound_source.hpp"

namespace engine {

class SceneObject;

// Makes the sound sources and clips of one backend, so that scene builders need not know which
// backend runs them.
class AudioSystem {
  public:
    virtual ~AudioSystem() = default;
    virtual SoundSource& AddSoundSource(SceneObject& object) = 0;
    // A clip from a sound file; null (with a logged warning) when it cannot be read.
    virtual AudioClipHandle LoadClip(const std::filesystem::path& path) = 0;
};

// Sources that follow the frame clock; clips carry only their name (length unknown).
class HeadlessAudioSystem final : public AudioSystem {
  public:
    SoundSource& AddSoundSource(SceneObject& object) override;
    AudioClipHandle LoadClip(const std::filesystem::path& path) override;
};

}  // namespace engine
