/*
 * Presses the two buttons of the settings popup beside a started sound manager and checks what
 * follows in the static switches, the stored values, the click and music sources and the two
 * markers. Tests that need particular stored values write them before calling Open(), which steps
 * a frame for the manager before the popup is created and another one after. The presses are
 * direct calls to the button methods, and the results are mostly read without stepping a frame in
 * between.
 */
#include "sound/sound_settings.hpp"

#include <gtest/gtest.h>

#include "engine/ui/image.hpp"
#include "sound_fixture.hpp"

namespace {

using sound::SoundManager;

// The settings popup: the two "off" markers and the component behind the two buttons, beside a
// started sound manager.
class SoundSettingsTest : public fp::test::SoundManagerTest {
  protected:
    // Stored values have to be set before this call, since the first frame already starts the
    // manager. The markers are created before the component that switches them, under the object
    // names that its warnings mention when they are absent.
    void Open() {
        runner.Step();
        soundMarker = &world.CreateObject("SoundOnOff").AddComponent<engine::Image>();
        musicMarker = &world.CreateObject("MusicOnOff").AddComponent<engine::Image>();
        buttons = &world.CreateObject("PopUpSettings").AddComponent<sound::SoundSettings>();
        runner.Step();
    }

    engine::Image* soundMarker = nullptr;
    engine::Image* musicMarker = nullptr;
    sound::SoundSettings* buttons = nullptr;
};

// One pair of stored switch values and the marker states expected after opening. The name becomes
// the suffix of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct MarkerCase {
    const char* name;
    int soundOn;
    int musicOn;
    bool soundMarkerShown;
    bool musicMarkerShown;
};

class SoundSettingsMarkers : public SoundSettingsTest,
                             public ::testing::WithParamInterface<MarkerCase> {};

TEST_P(SoundSettingsMarkers, AMarkerShowsExactlyWhileItsSwitchIsZero) {
    const MarkerCase& c = GetParam();
    settings->SetInt("SoundOn", c.soundOn);
    settings->SetInt("MusicOn", c.musicOn);
    Open();
    EXPECT_EQ(soundMarker->Enabled(), c.soundMarkerShown);
    EXPECT_EQ(musicMarker->Enabled(), c.musicMarkerShown);
}

// The rows with a 2 separate "is zero" from "is not one": the marker stays hidden for 2, just as
// it does for 1.
INSTANTIATE_TEST_SUITE_P(Switches, SoundSettingsMarkers,
                         ::testing::Values(MarkerCase{"BothOn", 1, 1, false, false},
                                           MarkerCase{"BothOff", 0, 0, true, true},
                                           MarkerCase{"EffectsTwo", 2, 1, false, false},
                                           MarkerCase{"MusicTwo", 1, 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A press does not simply turn every non-zero value to 0: from 2 it goes to 1, and only from 1
// does it go to 0. The marker is hidden both before and after.
TEST_F(SoundSettingsTest, WithEffectsStoredAsTwoTheFirstPressTurnsThemOnAndStoresOne) {
    settings->SetInt("SoundOn", 2);
    Open();
    buttons->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(settings->SavedValues().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(click->PlayCount(), 1);
    EXPECT_FALSE(soundMarker->Enabled());
}

// The press that turns effects off mutes the click source and counts no click. The press that
// turns them on has to unmute first, otherwise its own click would be silent.
TEST_F(SoundSettingsTest, EffectsOffIsSilentAndEffectsOnClicksAfterUnmuting) {
    Open();
    buttons->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_TRUE(click->Mute());
    EXPECT_EQ(click->PlayCount(), 0);
    EXPECT_TRUE(soundMarker->Enabled());

    buttons->SoundOnOff();
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(click->Mute());
    EXPECT_TRUE(click->IsPlaying()) << "the click of the press that turned effects on";
    EXPECT_FALSE(soundMarker->Enabled());
}

TEST_F(SoundSettingsTest, MusicOffFadesOutAndStopsAndMusicOnRestartsAtTheSceneVolume) {
    Open();
    ASSERT_TRUE(music->IsPlaying());
    buttons->MusicOnOff();
    EXPECT_EQ(click->PlayCount(), 1) << "the click comes first";
    EXPECT_EQ(SoundManager::musicOn, 0);
    EXPECT_TRUE(musicMarker->Enabled());
    // No frame has been stepped since the press, so the press itself takes the first 0.1 off the
    // volume; the frames after it do the rest.
    EXPECT_NEAR(music->Volume(), kMusicVolume - 0.1f, 1e-5f) << "fading, not cut";
    runner.StepFrames(10);
    EXPECT_FALSE(music->IsPlaying());
    // Stopped, not paused: a paused source would resume where it left off, whereas the next press
    // is expected to start from position 0.
    EXPECT_FALSE(music->IsPaused());

    buttons->MusicOnOff();
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_TRUE(music->IsPlaying());
    // Full volume is back within the press, with no fade in; without that restore the music would
    // restart at the faded level.
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_DOUBLE_EQ(music->Position(), 0.0);
    EXPECT_FALSE(musicMarker->Enabled());
}

TEST_F(SoundSettingsTest, EveryPressWritesAndSavesBothSwitches) {
    Open();
    // Counted from here because starting the manager may already have saved. Each press then adds
    // exactly one save, although it writes both switches.
    const int saves = settings->SaveCount();
    buttons->MusicOnOff();
    EXPECT_EQ(settings->SaveCount(), saves + 1);
    EXPECT_EQ(settings->SavedValues().GetInt("SoundOn", -1), 1);
    EXPECT_EQ(settings->SavedValues().GetInt("MusicOn", -1), 0);
    buttons->SoundOnOff();
    EXPECT_EQ(settings->SaveCount(), saves + 2);
    EXPECT_EQ(settings->SavedValues().GetInt("SoundOn", -1), 0);
    // The music switch is still 0 from the earlier press, so writing both keys must not bring back
    // an old value for the one that was not pressed.
    EXPECT_EQ(settings->SavedValues().GetInt("MusicOn", -1), 0);
}

TEST_F(SoundSettingsTest, WithoutManagerOrMarkersThePressesStillFlipAndSaveTheSwitches) {
    // The manager is gone and a frame has passed before the popup component is created, and Open()
    // is not called, so no marker exists either. The two warnings expected below name the missing
    // markers.
    world.Destroy(manager->Object());
    runner.Step();
    auto& lonely = world.CreateObject("PopUpSettings").AddComponent<sound::SoundSettings>();
    runner.Step();
    lonely.SoundOnOff();
    lonely.MusicOnOff();
    EXPECT_EQ(settings->SavedValues().GetInt("SoundOn", -1), 0);
    EXPECT_EQ(settings->SavedValues().GetInt("MusicOn", -1), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SoundOnOff"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "MusicOnOff"));
}

}  // namespace
