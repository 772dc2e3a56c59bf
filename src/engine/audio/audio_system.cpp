/*
 * Makes the sources and clips of the audio backend that has no device.
 */
#include "engine/audio/audio_system.hpp"

#include "engine/audio/headless_sound_source.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

SoundSource& HeadlessAudioSystem::AddSoundSource(SceneObject& object) {
    return object.AddComponent<HeadlessSoundSource>();
}

AudioClipHandle HeadlessAudioSystem::LoadClip(const std::filesystem::path& path) {
    // The path is not opened: "sounds/click.ogg" simply becomes "click".
    return MakeAudioClip(path.stem().string(), 0.0);
}

}  // namespace engine
