#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/headless_sound_source.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "sound/scene_music.hpp"
#include "sound/sound_manager.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// A sound manager object as a scene holds it: the manager on "SoundManager", each source on a
// direct child, headless sources that follow game time. The manager has not started yet: the
// first Step runs its start hook.
class SoundManagerTest : public WorldTest {
  protected:
    static constexpr float kMusicVolume = 0.8f;
    static constexpr double kMusicSeconds = 30.0;

    SoundManagerTest() {
        sound::SoundManager::soundOn = 1;
        sound::SoundManager::musicOn = 1;
        auto store = std::make_unique<engine::MemorySettingsStore>();
        settings = store.get();
        world.SetSettings(std::move(store));
        world.RegisterScene("HomeScene", [](engine::World&) {});
        // Its music follows the painting fingers, as the painting screen's scene file declares.
        world.RegisterScene("PaintingScene", [](engine::World& w) {
            w.CreateObject("Screen").AddComponent<sound::SceneMusic>().resumesCutShortFade = true;
        });

        engine::SceneObject& object = world.CreateObject("SoundManager");
        music = &Source(object, "GameplayMusic", kMusicSeconds, true);
        music->SetVolume(kMusicVolume);
        click = &Source(object, "ButtonClick", 0.1, false);
        popUpShow = &Source(object, "PopUpShow", 0.3, false);
        popUpHide = &Source(object, "PopUpHide", 0.3, false);
        brush = &Source(object, "DrawBrush", 4.0, true);
        crayon = &Source(object, "DrawCrayon", 4.0, true);

        manager = &object.AddComponent<sound::SoundManager>();
        manager->gameplayMusic = music;
        manager->ButtonClick = click;
        manager->PopUpShow = popUpShow;
        manager->PopUpHide = popUpHide;
        manager->DrawingSounds = {brush, crayon};
    }

    ~SoundManagerTest() override {
        sound::SoundManager::soundOn = 1;
        sound::SoundManager::musicOn = 1;
    }

    engine::HeadlessSoundSource& Source(engine::SceneObject& parent, std::string name,
                                        double seconds, bool loop) {
        auto& source =
            world.CreateObject(name, &parent).AddComponent<engine::HeadlessSoundSource>();
        source.SetClip(engine::MakeAudioClip(std::move(name), seconds));
        source.SetLoop(loop);
        return source;
    }

    // Starts the manager and moves to the painting screen, where the fades behave differently.
    void StartOnPaintingScreen() {
        runner.Step();
        ASSERT_TRUE(world.LoadScene("PaintingScene"));
    }

    engine::MemorySettingsStore* settings = nullptr;
    sound::SoundManager* manager = nullptr;
    engine::HeadlessSoundSource* music = nullptr;
    engine::HeadlessSoundSource* click = nullptr;
    engine::HeadlessSoundSource* popUpShow = nullptr;
    engine::HeadlessSoundSource* popUpHide = nullptr;
    engine::HeadlessSoundSource* brush = nullptr;
    engine::HeadlessSoundSource* crayon = nullptr;
};

}  // namespace fp::test
