/*
 * Checks that the effects and music switches carry over from one run to the next through a JSON
 * settings file on disk. Each simulated run builds its own world over the same file and first sets
 * the static switches to 1, so a 0 seen after a start can only have been read from that file. One
 * test ends its first run without a shutdown, which means the button presses themselves must have
 * saved; the other goes through the quit, where the change made by SetSound reaches the disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_system.hpp"
#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/json_settings_store.hpp"
#include "engine/ui/image.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_manager_object.hpp"
#include "sound/sound_settings.hpp"

namespace {

namespace fs = std::filesystem;
using sound::SoundManager;

// One run of the game as far as sound goes: the settings file in a folder of its own, the sound
// manager object of the game's scenes and the settings buttons. A new run starts a new process,
// whose switches start at 1.
class SoundRun {
  public:
    // The settings store goes in before the manager is built and before the first frame is
    // stepped, so the stored switches are there to be read when the manager and the buttons start.
    explicit SoundRun(const fs::path& settingsFile) : runner_(world) {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        world.SetLogToStderr(false);
        world.SetSettings(
            std::make_unique<engine::JsonSettingsStore>(settingsFile, world.GetLog()));
        manager = &sound::BuildSoundManagerObject(world, audio_,
                                                  fs::path(FP_SOURCE_DIR) / "assets" / "sounds");
        world.CreateObject("SoundOnOff").AddComponent<engine::Image>();
        world.CreateObject("MusicOnOff").AddComponent<engine::Image>();
        buttons = &world.CreateObject("PopUpSettings").AddComponent<sound::SoundSettings>();
        runner_.Step();
    }
    // The switches are static and outlive the run, so they go back to 1 for whatever test follows
    // in this process.
    ~SoundRun() {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }
    // The game quits: the engine saves what is unsaved.
    void Quit() { world.Shutdown(); }
    void Frames(int count) { runner_.StepFrames(count); }

    // Each direct child must carry a sound source, because the result of the lookup is
    // dereferenced unchecked. With no children the answer is true for either argument.
    bool AllMuted(bool muted) const {
        for (engine::SceneObject* child : manager->Object().Children()) {
            if (child->GetComponent<engine::SoundSource>()->Mute() != muted) {
                return false;
            }
        }
        return true;
    }

    // Declared before the runner, which is constructed from it; members are destroyed in reverse,
    // so the runner and the audio system go first.
    engine::World world;
    SoundManager* manager = nullptr;
    sound::SoundSettings* buttons = nullptr;

  private:
    engine::HeadlessAudioSystem audio_;
    engine::HeadlessRunner runner_;
};

class SoundPersistence : public ::testing::Test {
  protected:
    void SetUp() override {
        // Test name and process id keep parallel test processes out of each other's folder, and
        // the removal clears what an earlier process with the same id left behind.
        folder = fs::temp_directory_path() /
                 ("fp_sound_persist_" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
                  "_" + std::to_string(getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path SettingsFile() const { return folder / "settings.json"; }

    fs::path folder;
};

TEST_F(SoundPersistence, TheSwitchesSetWithTheButtonsAreInForceInTheNextRun) {
    {
        SoundRun first(SettingsFile());
        EXPECT_TRUE(first.manager->gameplayMusic->IsPlaying());
        first.buttons->SoundOnOff();
        first.buttons->MusicOnOff();
        first.Frames(20);  // the music fades out and stops
        EXPECT_FALSE(first.manager->gameplayMusic->IsPlaying());
    }  // ended without Quit: the buttons saved at once

    SoundRun second(SettingsFile());
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(second.AllMuted(true));
    EXPECT_FALSE(second.manager->gameplayMusic->IsPlaying());

    second.buttons->SoundOnOff();
    second.buttons->MusicOnOff();
    // The second run is still alive and shares the static switches. The file held 0 for both until
    // the two presses above, so a press that failed to save would show here as a 0 read back.
    SoundRun third(SettingsFile());
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_TRUE(third.AllMuted(false));
    EXPECT_TRUE(third.manager->gameplayMusic->IsPlaying());
}

TEST_F(SoundPersistence, TheEffectsSwitchOfSetSoundIsSavedWhenTheGameQuits) {
    {
        SoundRun first(SettingsFile());
        first.manager->SetSound(false);
        EXPECT_FALSE(fs::exists(SettingsFile())) << "SetSound leaves the saving to the quit";
        first.Quit();
    }
    SoundRun second(SettingsFile());
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(second.AllMuted(true));
    EXPECT_TRUE(second.manager->gameplayMusic->IsPlaying()) << "muted, but the music runs on";
}

}  // namespace
