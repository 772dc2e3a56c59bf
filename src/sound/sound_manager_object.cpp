/*
 * Assembles the sound manager and its sources in code. BuildSoundManagerObject makes the parent
 * object, calls AddSource through a lambda for each child, and adds the manager last, once there
 * are sources to point its fields at. Nothing is played here; the manager only receives references
 * to the sources on the children.
 */
#include "sound/sound_manager_object.hpp"

#include <iterator>
#include <string>
#include <vector>

#include "engine/audio/audio_system.hpp"
#include "engine/core/world.hpp"
#include "sound/sound_manager.hpp"

namespace sound {

namespace {

engine::SoundSource& AddSource(engine::World& world, engine::AudioSystem& audio,
                               engine::SceneObject& manager, std::string name,
                               const std::filesystem::path& file, bool loop) {
    engine::SceneObject& child = world.CreateObject(std::move(name), &manager);
    engine::SoundSource& source = audio.AddSoundSource(child);
    source.SetLoop(loop);
    source.SetClip(audio.LoadClip(file));
    return source;
}

}  // namespace

SoundManager& BuildSoundManagerObject(engine::World& world, engine::AudioSystem& audio,
                                      const std::filesystem::path& soundFolder) {
    engine::SceneObject& object = world.CreateObject("SoundManager");
    auto source = [&](std::string name, const char* file, bool loop) -> engine::SoundSource& {
        return AddSource(world, audio, object, std::move(name), soundFolder / file, loop);
    };
    engine::SoundSource& music = source("Music", kMusicFile, true);
    // Set before the manager's start hook runs, because that hook reads it as the music's original
    // volume.
    music.SetVolume(kMusicSceneVolume);
    engine::SoundSource& click = source("ButtonClick", kClickFile, false);
    engine::SoundSource& show = source("PopUpShow", kPopUpShowFile, false);
    engine::SoundSource& hide = source("PopUpHide", kPopUpHideFile, false);
    const char* drawingNames[] = {"DrawBrush", "DrawCrayon", "DrawBubbles", "DrawSparkles"};
    std::vector<engine::Ref<engine::SoundSource>> drawing;
    // The file list sets the number of rounds and names pair with files by index, so a fifth file
    // needs a fifth name, or the lookup runs past drawingNames.
    for (std::size_t i = 0; i < std::size(kDrawingSoundFiles); ++i) {
        drawing.emplace_back(&source(drawingNames[i], kDrawingSoundFiles[i], true));
    }

    auto& manager = object.AddComponent<SoundManager>();
    manager.gameplayMusic = &music;
    manager.ButtonClick = &click;
    manager.PopUpShow = &show;
    manager.PopUpHide = &hide;
    manager.DrawingSounds = std::move(drawing);
    return manager;
}

}  // namespace sound
