/*
 * Steps a SoundManager through frames and checks what its switches, fades, popup delays and
 * drawing sounds do to the sources. Tests that need a started manager step once first, because
 * that step reads the stored switches, records the music's volume and starts the music. The music
 * operations share one fade: each call stops the running one, and Stop_Music and Pause_Music2
 * lower the volume within the call itself, before the next step. The switches soundOn and musicOn
 * are static, so every manager in the process shares them, while the settings hold the stored
 * copies.
 */
#include "sound/sound_manager.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound_fixture.hpp"

namespace {

using fp::test::SoundManagerTest;
using sound::SoundManager;

// --- the start hook --------------------------------------------------------------------------

TEST_F(SoundManagerTest, FirstRunStoresEffectsOnUnmutesAndStartsTheMusicAtItsSceneVolume) {
    // Both sources are muted beforehand so that the unmuting checked below has to come from the
    // start hook.
    click->SetMute(true);
    music->SetMute(true);
    runner.Step();

    EXPECT_EQ(settings->GetInt("SoundOn", -1), 1);
    EXPECT_FALSE(settings->HasKey("MusicOn")) << "an absent music key only reads as 1";
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_EQ(SoundManager::musicOn, 1);
    EXPECT_FALSE(click->Mute());
    EXPECT_FALSE(music->Mute());
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_FLOAT_EQ(manager->OriginalMusicVolume, kMusicVolume);
    EXPECT_TRUE(world.Platform().KeepScreenAwake());
}

TEST_F(SoundManagerTest, TheManagerAndItsMusicSurviveSceneChanges) {
    runner.Step();
    // One second of play puts the position near 1.0, so a restart during the scene changes would
    // leave it close to zero and fail the check against 0.9.
    runner.StepSeconds(1.0);
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    ASSERT_TRUE(world.LoadScene("PaintingScene"));
    runner.Step();
    EXPECT_EQ(SoundManager::Instance(world), manager);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_GT(music->Position(), 0.9) << "the music carries on, not restarted";
    EXPECT_EQ(music->PlayCount(), 1);
}

// The two integers go into the settings before the start; the three flags are what must follow.
// They are separate because a value such as 2 unmutes the effects yet does not let the click play.
// The name becomes the test's suffix, so it must be unique and hold only letters, digits or
// underscores.
struct StoredSwitches {
    const char* name;
    int soundOn;
    int musicOn;
    bool muted;
    bool clickPlays;
    bool musicPlays;
};

class SoundManagerStart : public SoundManagerTest,
                          public ::testing::WithParamInterface<StoredSwitches> {};

TEST_P(SoundManagerStart, ReadsTheStoredSwitches) {
    const StoredSwitches& c = GetParam();
    settings->SetInt("SoundOn", c.soundOn);
    settings->SetInt("MusicOn", c.musicOn);
    // Starts from the opposite of the expected mute, so a hook that left the source untouched
    // would fail in every row.
    click->SetMute(!c.muted);
    runner.Step();

    EXPECT_EQ(SoundManager::soundOn, c.soundOn);
    EXPECT_EQ(SoundManager::musicOn, c.musicOn);
    EXPECT_EQ(settings->GetInt("SoundOn", -1), c.soundOn) << "a stored value is not rewritten";
    EXPECT_EQ(click->Mute(), c.muted);
    EXPECT_EQ(popUpHide->Mute(), c.muted);
    EXPECT_EQ(music->IsPlaying(), c.musicPlays);

    manager->Play_ButtonClick();
    EXPECT_EQ(click->IsPlaying(), c.clickPlays);
}

// MusicTwo shows the same rule for the music: musicOn is read as 2, which is not 1, so nothing
// starts. In EffectsOff the music plays with soundOn at 0, as its start depends on its own switch.
INSTANTIATE_TEST_SUITE_P(
    Switches, SoundManagerStart,
    ::testing::Values(StoredSwitches{"BothOn", 1, 1, false, true, true},
                      StoredSwitches{"EffectsOff", 0, 1, true, false, true},
                      StoredSwitches{"MusicOff", 1, 0, false, true, false},
                      // Non-zero unmutes, but the effect operations want exactly 1.
                      StoredSwitches{"EffectsTwo", 2, 1, false, false, true},
                      StoredSwitches{"MusicTwo", 1, 2, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SoundManagerTest, SetSoundStoresTheSwitchWithoutSavingAndMutesTheDirectChildrenOnly) {
    // Nested hangs below the click's object, two levels under the manager and so out of SetSound's
    // reach.
    engine::SceneObject& nested = world.CreateObject("Nested", &click->Object());
    auto& grandchild = nested.AddComponent<engine::HeadlessSoundSource>();
    runner.Step();
    // Taken after the start, so the comparison at the end covers just the two SetSound calls.
    const int savesBefore = settings->SaveCount();

    manager->SetSound(false);
    EXPECT_EQ(SoundManager::soundOn, 0);
    EXPECT_EQ(settings->GetInt("SoundOn", -1), 0);
    EXPECT_TRUE(click->Mute());
    EXPECT_TRUE(music->Mute());
    EXPECT_TRUE(music->IsPlaying()) << "muting neither stops nor pauses";
    EXPECT_FALSE(grandchild.Mute()) << "only direct children carry the manager's sources";

    manager->SetSound(true);
    EXPECT_EQ(SoundManager::soundOn, 1);
    EXPECT_FALSE(click->Mute());
    EXPECT_EQ(settings->SaveCount(), savesBefore);
}

// --- music -----------------------------------------------------------------------------------

TEST_F(SoundManagerTest, PlayMusicWhileItPlaysOnlyStopsTheFade) {
    runner.Step();
    runner.StepSeconds(0.5);
    // The timed fade is running when Play_Music arrives. Stopping it is all that may happen, so
    // the play count stays at the 1 from the start.
    manager->Pause_Music2();
    manager->Play_Music();
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
    EXPECT_EQ(music->PlayCount(), 1) << "no restart";
    EXPECT_GT(music->Position(), 0.4);
}

TEST_F(SoundManagerTest, StopMusicFadesByATenthPerFrameThenStopsAndRestoresTheVolume) {
    runner.Step();
    manager->Stop_Music();
    std::vector<float> volumes{music->Volume()};
    // The cap of 20 ends the loop if the music never stops; a fade from 0.8 by tenths needs fewer
    // than ten frames.
    while (music->IsPlaying() && volumes.size() < 20) {
        runner.Step();
        volumes.push_back(music->Volume());
    }
    // 0.8 -> 0.7 at once, one tenth less each frame, stopped once at or below 0.05.
    ASSERT_GE(volumes.size(), 8u);
    // The last entry is the restored volume, so it must stay out of the comparison; the bound
    // leaves out the one before it too. For i = 0 the expected value is 0.8 - 0.1 = 0.7, for i = 1
    // it is 0.6.
    for (std::size_t i = 0; i + 2 < volumes.size(); ++i) {
        EXPECT_NEAR(volumes[i], kMusicVolume - 0.1f * static_cast<float>(i + 1), 1e-5f) << i;
    }
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(music->IsPaused());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

TEST_F(SoundManagerTest, PauseMusicFadesThenPausesWhereItWas) {
    runner.Step();
    runner.StepSeconds(1.0);
    manager->Pause_Music();
    runner.StepFrames(10);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    const double position = music->Position();
    manager->Play_Music();
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_DOUBLE_EQ(music->Position(), position);
}

TEST_F(SoundManagerTest, AFadeFromAVeryLowVolumeStopsAtOnceAndRestoresThatVolume) {
    runner.Step();
    click->SetVolume(0.05f);
    click->Play();
    // No step is needed, because StartRoutine runs the fade up to its first wait: one cut of 0.1
    // takes 0.05 below the stopping level, and the source stops inside this call. The click is not
    // the manager's music, so it gets back the volume it had when the fade began.
    manager->StartRoutine(manager->FadeOut(click, 0.1f));
    EXPECT_FALSE(click->IsPlaying());
    EXPECT_FLOAT_EQ(click->Volume(), 0.05f);
}

TEST_F(SoundManagerTest, AFadeOfTheMusicRestoresTheSceneVolumeEvenFromALoweredOne) {
    runner.Step();
    // The fade goes to 0.2, then 0.1, then reaches the stopping level, so five frames suffice. The
    // music ends at the 0.8 recorded at the start and not at the 0.3 set here, unlike the click in
    // the test above.
    music->SetVolume(0.3f);
    manager->Stop_Music();
    runner.StepFrames(5);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
}

TEST_F(SoundManagerTest, MusicOperationsWhileMusicIsOffOnlyStopTheFade) {
    settings->SetInt("MusicOn", 0);
    runner.Step();
    music->Play();  // playing regardless, e.g. started before the switch went off
    // The routine count catches a wrongly started fade at once; the ten frames then give it time
    // to lower the volume or end the music.
    const auto expectUntouched = [&](const char* operation) {
        EXPECT_EQ(manager->RunningRoutineCount(), 0) << operation;
        runner.StepFrames(10);
        EXPECT_TRUE(music->IsPlaying()) << operation;
        EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume) << operation;
    };
    manager->Stop_Music();
    expectUntouched("Stop_Music");
    manager->Pause_Music();
    expectUntouched("Pause_Music");
    manager->Pause_Music2();
    expectUntouched("Pause_Music2");
    EXPECT_EQ(popUpShow->PlayCount(), 0);
}

TEST_F(SoundManagerTest, TheTimedFadePausesAfterItsTimeAndClearsTheFlag) {
    StartOnPaintingScreen();
    manager->Pause_Music2();
    EXPECT_TRUE(manager->bFade);
    EXPECT_LT(music->Volume(), kMusicVolume);
    // The timed fade lasts 0.6 s, so 0.7 s takes it past its end, where it pauses the music, puts
    // the volume back and clears bFade.
    runner.StepSeconds(0.7);
    EXPECT_TRUE(music->IsPaused());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_FALSE(manager->bFade);
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

TEST_F(SoundManagerTest, PauseMusic2EveryFrameCompoundsTwiceAFrameAndNeverPauses) {
    StartOnPaintingScreen();
    // Each call drops the running fade and starts a new one from the current volume, with its
    // elapsed time back at zero. The call multiplies the volume by (t - dt) / t and the step after
    // it by (t - 2 * dt) / t. With a frame of 1/60 s that would be about 0.972 and 0.944, together
    // 0.918 a frame. The 0.6 s are never reached, so the music grows quieter without being paused
    // and bFade stays set.
    const float dt = runner.FrameSeconds();
    const float t = 0.6f;
    float expected = kMusicVolume;
    for (int frame = 0; frame < 30; ++frame) {
        // As the painting screen does in its frame hook while no finger paints.
        manager->Pause_Music2();
        expected *= (t - dt) / t;
        EXPECT_NEAR(music->Volume(), expected, 1e-4f) << frame;
        runner.Step();
        expected *= (t - 2 * dt) / t;
        EXPECT_NEAR(music->Volume(), expected, 1e-4f) << frame;
        ASSERT_TRUE(music->IsPlaying()) << frame;
    }
    EXPECT_TRUE(manager->bFade);

    // A finger lands: the flag is cleared, the music is paused, then resumed at its scene volume.
    const double position = music->Position();
    manager->Play_Music();
    EXPECT_FALSE(manager->bFade);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_DOUBLE_EQ(music->Position(), position) << "resumed, not restarted";
    EXPECT_EQ(music->PlayCount(), 2);
}

TEST_F(SoundManagerTest, ATimedFadeCutShortKeepsTheFlagUntilPlayMusicOnThePaintingScreen) {
    StartOnPaintingScreen();
    manager->Pause_Music2();
    runner.StepFrames(5);
    // Music switched off: Stop_Music only stops the routines, the fade among them.
    SoundManager::musicOn = 0;
    manager->Stop_Music();
    const float lowered = music->Volume();
    runner.StepFrames(5);
    EXPECT_TRUE(manager->bFade);
    EXPECT_TRUE(music->IsPlaying()) << "cut short, the music stays at its lowered volume";
    EXPECT_FLOAT_EQ(music->Volume(), lowered);
    SoundManager::musicOn = 1;
    // On the painting screen a set bFade makes Play_Music clear it and bring the volume back, even
    // though the music never stopped playing.
    manager->Play_Music();
    EXPECT_FALSE(manager->bFade);
    EXPECT_FLOAT_EQ(music->Volume(), kMusicVolume);
    EXPECT_TRUE(music->IsPlaying());
}

// The same cut-short fade without StartOnPaintingScreen: Play_Music stops the routine and does
// nothing more, so the flag and the lowered volume both remain.
TEST_F(SoundManagerTest, OutsideThePaintingScreenPlayMusicLeavesACutShortFadeAlone) {
    runner.Step();
    manager->Pause_Music2();
    runner.StepFrames(5);
    const float lowered = music->Volume();
    manager->Play_Music();
    EXPECT_TRUE(manager->bFade);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), lowered);
}

// --- click and popup sounds ------------------------------------------------------------------

TEST_F(SoundManagerTest, TheClickPlaysAgainOnEveryPressAndNotWhileEffectsAreOff) {
    runner.Step();
    manager->Play_ButtonClick();
    manager->Play_ButtonClick();
    EXPECT_EQ(click->PlayCount(), 2) << "the click does not wait for itself";
    manager->SetSound(false);
    manager->Play_ButtonClick();
    EXPECT_EQ(click->PlayCount(), 2);
}

TEST_F(SoundManagerTest, PopupSoundsPlayAfterTheirDelay) {
    runner.Step();
    manager->Play_PopUpShow(0.05f);
    manager->Play_PopUpHide(0.4f);
    EXPECT_FALSE(popUpShow->IsPlaying());
    // After 0.1 s the 0.05 s delay has run out and the 0.4 s one has not; the further 0.35 s make
    // 0.45 s in all, past the second.
    runner.StepSeconds(0.1);
    EXPECT_TRUE(popUpShow->IsPlaying());
    EXPECT_FALSE(popUpHide->IsPlaying());
    runner.StepSeconds(0.35);
    EXPECT_TRUE(popUpHide->IsPlaying());
}

// The painting screen calls a music operation on every frame; a popup sound waiting out its
// delay meanwhile must still play.
TEST_F(SoundManagerTest, APopupSoundStillWaitingOutlivesEveryMusicOperation) {
    struct Case {
        const char* name;
        std::function<void(SoundManager&)> operation;
    };
    const std::vector<Case> cases{{"Play_Music", [](SoundManager& m) { m.Play_Music(); }},
                                  {"Stop_Music", [](SoundManager& m) { m.Stop_Music(); }},
                                  {"Pause_Music", [](SoundManager& m) { m.Pause_Music(); }},
                                  {"Pause_Music2", [](SoundManager& m) { m.Pause_Music2(); }}};
    runner.Step();
    for (const Case& c : cases) {
        const char* name = c.name;
        const int before = popUpShow->PlayCount();
        manager->Play_PopUpShow(0.05f);
        // The thirty frames outlast the 0.05 s delay, so a music operation that stopped every
        // routine would cancel the waiting popup and leave its play count unchanged.
        for (int frame = 0; frame < 30; ++frame) {
            c.operation(*manager);
            runner.Step();
        }
        EXPECT_EQ(popUpShow->PlayCount(), before + 1) << name;
    }
}

TEST_F(SoundManagerTest, PopupSoundsAreNotScheduledWhileEffectsAreOff) {
    settings->SetInt("SoundOn", 0);
    runner.Step();
    manager->Play_PopUpShow(0.05f);
    EXPECT_EQ(manager->RunningRoutineCount(), 0);
}

TEST_F(SoundManagerTest, PlaySoundAndStopSound) {
    runner.Step();
    manager->Play_Sound(popUpShow);
    manager->Play_Sound(popUpShow);
    EXPECT_EQ(popUpShow->PlayCount(), 1) << "a playing source is left alone";
    manager->SetSound(false);
    manager->Stop_Sound(popUpShow);
    EXPECT_FALSE(popUpShow->IsPlaying()) << "stopping ignores the switches";
    manager->Play_Sound(popUpShow);
    EXPECT_FALSE(popUpShow->IsPlaying());
}

// --- drawing sounds --------------------------------------------------------------------------

TEST_F(SoundManagerTest, DrawingSoundsAreChosenAtRandomFromTheWholeList) {
    runner.Step();
    int brushes = 0;
    int crayons = 0;
    for (int i = 0; i < 200; ++i) {
        manager->ChangePaintingSound();
        brushes += manager->soundDrawing == brush ? 1 : 0;
        crayons += manager->soundDrawing == crayon ? 1 : 0;
    }
    // A sum of 200 rules out a null choice or any other source. The floors of 60 lie well below
    // the 100 expected of an even pick, which leaves room for chance.
    EXPECT_EQ(brushes + crayons, 200);
    EXPECT_GT(brushes, 60);
    EXPECT_GT(crayons, 60);
}

TEST_F(SoundManagerTest, NoDrawingSoundPlaysBeforeTheFirstChoice) {
    runner.Step();
    manager->PlayDrawingSound();
    manager->StopDrawingSound();
    EXPECT_EQ(brush->PlayCount() + crayon->PlayCount(), 0);
}

TEST_F(SoundManagerTest, TheDrawingSoundIsPausedTwoTimesInThreeAndStoppedOtherwise) {
    runner.Step();
    manager->DrawingSounds = {brush};
    manager->ChangePaintingSound();
    int paused = 0;
    int stopped = 0;
    for (int stroke = 0; stroke < 900; ++stroke) {
        manager->PlayDrawingSound();
        runner.StepSeconds(0.1);
        const double position = brush->Position();
        manager->StopDrawingSound();
        if (brush->IsPaused()) {
            ++paused;
            EXPECT_DOUBLE_EQ(brush->Position(), position) << "a pause keeps the position";
            manager->PlayDrawingSound();
            EXPECT_DOUBLE_EQ(brush->Position(), position) << "and the next stroke resumes there";
            // A paused stroke gives a second draw, so 900 strokes yield about 900 + 600 = 1500
            // decisions, enough for the share to settle near 0.667 within the 0.05 allowed.
            manager->StopDrawingSound();
            if (!brush->IsPaused()) {
                ++stopped;
            } else {
                ++paused;
            }
        } else {
            ++stopped;
            EXPECT_DOUBLE_EQ(brush->Position(), 0.0) << "a stop rewinds";
        }
        brush->Stop();
    }
    const double share = static_cast<double>(paused) / (paused + stopped);
    EXPECT_NEAR(share, 6.0 / 9.0, 0.05);
}

TEST_F(SoundManagerTest, WhileEffectsAreOffADrawingSoundIsNeitherStartedNorStopped) {
    runner.Step();
    manager->DrawingSounds = {brush};
    manager->ChangePaintingSound();
    manager->PlayDrawingSound();
    ASSERT_TRUE(brush->IsPlaying());
    // Switching the effects off leaves the brush playing, and from here on neither
    // StopDrawingSound nor ChangePaintingSound touches it.
    manager->SetSound(false);
    manager->StopDrawingSound();
    EXPECT_TRUE(brush->IsPlaying());
    manager->DrawingSounds = {crayon};
    manager->ChangePaintingSound();
    EXPECT_TRUE(brush->IsPlaying()) << "the old sound is left playing";
    EXPECT_EQ(manager->soundDrawing, crayon) << "but the choice is still exchanged";
    manager->PlayDrawingSound();
    EXPECT_FALSE(crayon->IsPlaying());
}

TEST_F(SoundManagerTest, ChangingTheDrawingSoundStopsThePlayingOne) {
    runner.Step();
    manager->DrawingSounds = {brush};
    manager->ChangePaintingSound();
    manager->PlayDrawingSound();
    manager->DrawingSounds = {crayon};
    manager->ChangePaintingSound();
    EXPECT_FALSE(brush->IsPlaying());
    manager->PlayDrawingSound();
    EXPECT_TRUE(crayon->IsPlaying());
}

TEST_F(SoundManagerTest, AnEmptyDrawingListLeavesNoDrawingSoundAndSaysSo) {
    runner.Step();
    // A first choice is made so that the empty list has something to clear: soundDrawing must
    // become null and not keep the old source.
    manager->ChangePaintingSound();
    manager->DrawingSounds.clear();
    manager->ChangePaintingSound();
    EXPECT_FALSE(manager->soundDrawing);
    manager->PlayDrawingSound();
    EXPECT_EQ(brush->PlayCount() + crayon->PlayCount(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no drawing sounds"));
}

// --- finding the manager, names --------------------------------------------------------------

TEST_F(SoundManagerTest, InstanceFindsTheLoadedManagerAndForgetsADestroyedOne) {
    EXPECT_EQ(SoundManager::Instance(world), manager);
    world.Destroy(manager->Object());
    runner.Step();
    EXPECT_EQ(SoundManager::Instance(world), nullptr);
    auto& second = world.CreateObject("SoundManager2").AddComponent<SoundManager>();
    EXPECT_EQ(SoundManager::Instance(world), &second);
}

TEST_F(SoundManagerTest, InstanceLooksOnlyInTheWorldAskedAbout) {
    EXPECT_EQ(SoundManager::Instance(world), manager);
    // A second world has no manager, so a result remembered without regard to its world would show
    // here. The last lookup checks that this miss did not lose the first world's manager.
    engine::World other;
    other.SetLogToStderr(false);
    EXPECT_EQ(SoundManager::Instance(other), nullptr);
    EXPECT_EQ(SoundManager::Instance(world), manager);
}

// Messages, Invoke and scene files reach the manager by these strings, so a renamed member must
// keep its registered name or those callers must change with it.
TEST_F(SoundManagerTest, EveryOperationAndFieldIsThereByName) {
    for (const char* name :
         {"SetSound", "Play_ButtonClick", "Play_Music", "Stop_Music", "Pause_Music", "Pause_Music2",
          "Play_PopUpShow", "Play_PopUpHide", "MuteAllSounds", "UnmuteAllSounds", "Play_Sound",
          "Stop_Sound", "ChangePaintingSound", "PlayDrawingSound", "StopDrawingSound"}) {
        EXPECT_NE(manager->Operations().Find(name), nullptr) << name;
    }
    for (const char* name :
         {"gameplayMusic", "ButtonClick", "PopUpShow", "PopUpHide", "DrawingSounds"}) {
        EXPECT_NE(manager->Fields().Find(name), nullptr) << name;
    }
}

TEST_F(SoundManagerTest, NamedMessagesReachTheManager) {
    runner.Step();
    EXPECT_EQ(manager->Object().SendMessage("Play_ButtonClick"), 1);
    EXPECT_TRUE(click->IsPlaying());
    EXPECT_EQ(manager->Object().SendMessage("Play_PopUpShow", 0.05f), 1);
    runner.StepSeconds(0.1);
    EXPECT_TRUE(popUpShow->IsPlaying());
    // Called by name, Stop_Sound and Play_Sound take the scene object that carries the source,
    // whereas the direct calls in the tests above pass the source itself.
    EXPECT_TRUE(
        manager->Invoke("Stop_Sound", engine::Ref<engine::SceneObject>(popUpShow->Object())));
    EXPECT_FALSE(popUpShow->IsPlaying());
    EXPECT_TRUE(
        manager->Invoke("Play_Sound", engine::Ref<engine::SceneObject>(popUpShow->Object())));
    EXPECT_TRUE(popUpShow->IsPlaying());
    EXPECT_TRUE(manager->Invoke("SetSound", false));
    EXPECT_EQ(SoundManager::soundOn, 0);
}

}  // namespace
