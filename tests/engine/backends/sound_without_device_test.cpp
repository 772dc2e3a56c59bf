/*
 * Drives the sound manager and the SDL audio classes over a silent mixer, so that playback state
 * has to come from the world's frame clock instead of a device. The fixture wires one manager to
 * five sources, and each run chooses whether those sources hold clips. The test then sends play,
 * pause, mute and toggle calls between frames and reads the log and the music state at the end. A
 * separate test loads a real sound file and checks that its playing state ends with its length.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/backends/sdl/sdl_audio.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_settings.hpp"
#include "support/world_fixture.hpp"

namespace {

using sound::SoundManager;

// A run without a sound device: the SDL sources of a silent mixer, some with clips and some whose
// files could not be read. Every operation must pass without an error and without a device.
class SoundWithoutDevice : public fp::test::WorldTest, public ::testing::WithParamInterface<bool> {
  protected:
    SoundWithoutDevice() : audio(engine::SdlAudio::Silent(world.GetLog())), system(audio) {
        // Both switches are static and outlive the fixture, so they are set here and again in the
        // destructor; a test that left one off would otherwise change the next one.
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        // An empty builder is enough: the test only needs LoadScene to succeed under this name.
        world.RegisterScene("PaintingScene", [](engine::World&) {});
        engine::SceneObject& object = world.CreateObject("SoundManager");
        manager = &object.AddComponent<SoundManager>();
        const bool withClips = GetParam();
        // Puts each source on its own child of the manager's object. Without clips the source is
        // still wired up, so the manager holds a valid pointer to a source that has nothing to
        // play.
        auto add = [&](const char* name) -> engine::SoundSource& {
            engine::SoundSource& source = system.AddSoundSource(world.CreateObject(name, &object));
            if (withClips) {
                source.SetClip(engine::MakeAudioClip(name, 2.0));
            }
            return source;
        };
        manager->gameplayMusic = &add("Music");
        manager->ButtonClick = &add("Click");
        manager->PopUpShow = &add("PopUpShow");
        manager->PopUpHide = &add("PopUpHide");
        manager->DrawingSounds = {&add("Brush"), &add("Crayon")};
    }
    ~SoundWithoutDevice() override {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }

    // Declared before system because members are initialised in declaration order and system is
    // constructed from it.
    std::shared_ptr<engine::SdlAudio> audio;
    engine::SdlAudioSystem system;
    SoundManager* manager = nullptr;
};

TEST_P(SoundWithoutDevice, EveryOperationIsANoOpWithoutError) {
    runner.Step();
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    world.CreateObject("SoundOnOff");
    world.CreateObject("MusicOnOff");
    auto& buttons = world.CreateObject("Settings").AddComponent<sound::SoundSettings>();
    manager->ChangePaintingSound();
    // Frames 0-29 and 60-89 play, frames 30-59 and 90-119 stop and pause, so each change of state
    // happens while the world is running.
    for (int frame = 0; frame < 120; ++frame) {
        // A stroke every other half second, as the painting screen calls the manager.
        if ((frame / 30) % 2 == 0) {
            manager->PlayDrawingSound();
            manager->Play_Music();
        } else {
            manager->StopDrawingSound();
            manager->Pause_Music2();
        }
        runner.Step();
    }
    manager->Play_ButtonClick();
    manager->Play_PopUpShow(0.05f);
    manager->Play_PopUpHide(0.4f);
    manager->Stop_Music();
    manager->Pause_Music();
    manager->MuteAllSounds();
    manager->UnmuteAllSounds();
    manager->Play_Sound(manager->ButtonClick.Get());
    manager->Stop_Sound(manager->ButtonClick.Get());
    // Each switch is flipped twice, which covers both directions and ends where it began.
    buttons.SoundOnOff();
    buttons.SoundOnOff();
    buttons.MusicOnOff();
    buttons.MusicOnOff();
    runner.StepSeconds(1.0);

    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 0);
    EXPECT_EQ(SoundManager::Instance(world), manager);
    EXPECT_EQ(manager->gameplayMusic->IsPlaying(), GetParam())
        << "without a clip nothing plays, with one the state follows the frame clock";
}

// Runs the test once with false and once with true; the lambda turns the flag into a readable
// suffix for the test name.
INSTANTIATE_TEST_SUITE_P(Clips, SoundWithoutDevice, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "WithClips" : "WithoutClips");
});

}  // namespace

namespace {

TEST(SoundFilesWithoutDevice, TheGamesSoundsKeepTheirLengthSoAClickEndsAsItWouldBeHeard) {
    engine::World world;
    world.SetLogToStderr(false);
    engine::HeadlessRunner runner(world);
    engine::SdlAudioSystem system(engine::SdlAudio::Silent(world.GetLog()));
    engine::SoundSource& click = system.AddSoundSource(world.CreateObject("ButtonClick"));
    click.SetClip(
        system.LoadClip(std::filesystem::path(FP_SOURCE_DIR) / "assets" / "sounds" / "click.ogg"));
    // Has to be an assertion, since the next line dereferences the clip.
    ASSERT_TRUE(click.HasClip());
    EXPECT_NEAR(click.Clip()->Length(), 0.09, 1e-3);
    click.Play();
    // At sixty frames a second, three frames are 50 ms, inside the 90 ms clip; five more make
    // about 133 ms, past its end.
    runner.StepFrames(3);
    EXPECT_TRUE(click.IsPlaying());
    runner.StepFrames(5);
    EXPECT_FALSE(click.IsPlaying()) << "a silent click ends after its 90 ms, not never";
}

}  // namespace
