/*
 * Checks the play, pause and stop states of sound sources and the loading of their clips. One set
 * of tests runs against each kind of source without a device, with the world's steps as the clock,
 * so that a silent run behaves like a headless one. The other tests use SDL's dummy audio driver,
 * or silent audio, to cover what needs real files: mixing channels, the single stream for long
 * sounds and the refusal of files that are too large or missing. They write their own tone files
 * to the temporary folder.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "engine/audio/headless_sound_source.hpp"
#include "engine/backends/sdl/sdl_audio.hpp"
#include "engine/backends/sdl/sdl_sound_source.hpp"
#include "support/tone_wav.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::SoundSource;

// Each kind of source must keep the same states: the headless one, and the SDL one without a
// device (a silent run).
struct SourceKind {
    // Becomes the last part of the test's name, so it may hold only characters googletest accepts
    // there: letters, digits and underscores.
    const char* name;
    std::function<SoundSource&(engine::SceneObject&, engine::Log&)> add;
};

// Each TEST_P of this fixture runs once for each SourceKind in the list below.
class SoundSourceStates : public fp::test::WorldTest,
                          public ::testing::WithParamInterface<SourceKind> {
  protected:
    // Adds a source of the kind under test to a new object, so calling it twice gives two
    // independent sources. The clip is made from a name and a length, with no sound file behind
    // it.
    SoundSource& Source(double clipSeconds) {
        SoundSource& source = GetParam().add(world.CreateObject("Sound"), world.GetLog());
        source.SetClip(engine::MakeAudioClip("tune", clipSeconds));
        return source;
    }
};

TEST_P(SoundSourceStates, PauseKeepsThePositionAndPlayResumesThere) {
    SoundSource& source = Source(10.0);
    source.Play();
    runner.StepSeconds(1.0);
    EXPECT_TRUE(source.IsPlaying());
    source.Pause();
    EXPECT_FALSE(source.IsPlaying()) << "a paused source does not count as playing";
    EXPECT_TRUE(source.IsPaused());
    const double paused = source.Position();
    // A bound instead of exactly 1.0, as the position advances in frame steps; after the pause it
    // must not change at all.
    EXPECT_GT(paused, 0.9);
    runner.StepSeconds(1.0);
    EXPECT_DOUBLE_EQ(source.Position(), paused);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_DOUBLE_EQ(source.Position(), paused) << "resumed where it was paused";
}

TEST_P(SoundSourceStates, StopRewindsAndPlayingAgainStartsOver) {
    SoundSource& source = Source(10.0);
    source.Play();
    runner.StepSeconds(1.0);
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FALSE(source.IsPaused());
    EXPECT_DOUBLE_EQ(source.Position(), 0.0);
    source.Play();
    runner.StepSeconds(0.5);
    // Play depends on the state: it resumes a paused source, but sends a playing one back to 0.
    source.Play();  // a playing source starts its clip again
    EXPECT_DOUBLE_EQ(source.Position(), 0.0);
}

TEST_P(SoundSourceStates, ClipEndsUnlessLooping) {
    SoundSource& once = Source(0.5);
    SoundSource& looping = Source(0.5);
    looping.SetLoop(true);
    once.Play();
    looping.Play();
    // 0.8 seconds is past the 0.5 second clip: the one has stopped and rewound to 0, the other has
    // wrapped round and is in its second pass.
    runner.StepSeconds(0.8);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_DOUBLE_EQ(once.Position(), 0.0);
    EXPECT_TRUE(looping.IsPlaying());
    EXPECT_LT(looping.Position(), 0.5);
}

TEST_P(SoundSourceStates, MuteSilencesWithoutStoppingAndVolumeIsClamped) {
    SoundSource& source = Source(10.0);
    source.SetVolume(0.6f);
    source.Play();
    source.SetMute(true);
    EXPECT_TRUE(source.IsPlaying());
    // Muting leaves the set volume alone and only brings the audible one to 0, so unmuting needs
    // no memory of the old value.
    EXPECT_FLOAT_EQ(source.Volume(), 0.6f);
    EXPECT_FLOAT_EQ(source.AudibleVolume(), 0.0f);
    source.SetMute(false);
    EXPECT_FLOAT_EQ(source.AudibleVolume(), 0.6f);
    // NaN needs a case of its own: comparisons with it are false, so an ordinary clamp would let
    // it through. It has to end up as silence.
    for (const auto& [given, kept] : std::vector<std::pair<float, float>>{
             {1.5f, 1.0f}, {-0.2f, 0.0f}, {std::nanf(""), 0.0f}, {0.25f, 0.25f}}) {
        source.SetVolume(given);
        EXPECT_FLOAT_EQ(source.Volume(), kept) << given;
    }
}

TEST_P(SoundSourceStates, WithoutAClipNothingPlays) {
    // Added directly, because Source() would give it a clip.
    SoundSource& source = GetParam().add(world.CreateObject("Sound"), world.GetLog());
    EXPECT_FALSE(source.HasClip());
    source.Play();
    EXPECT_FALSE(source.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, SoundSourceStates,
    ::testing::Values(SourceKind{"Headless",
                                 [](engine::SceneObject& o, engine::Log&) -> SoundSource& {
                                     return o.AddComponent<engine::HeadlessSoundSource>();
                                 }},
                      SourceKind{"SdlSilent",
                                 [](engine::SceneObject& o, engine::Log& log) -> SoundSource& {
                                     return o.AddComponent<engine::SdlSoundSource>(
                                         engine::SdlAudio::Silent(log));
                                 }}),
    [](const auto& info) { return std::string(info.param.name); });

using testing_support::WriteToneWav;

class SdlMixerSource : public fp::test::WorldTest {};

TEST_F(SdlMixerSource, PlaysPausesAndStopsOnAChannelOfTheDummyDevice) {
    // Has to be set before the audio is opened, since SDL reads it when it picks a driver. The
    // dummy driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto file = std::filesystem::temp_directory_path() / "fp_sound_source_test.wav";
    WriteToneWav(file, 2.0);
    auto audio = engine::SdlAudio::Open(world.GetLog());
    // Open can come back silent; such a source has no mixing channel, so the channel checks below
    // would mean nothing.
    if (audio->IsSilent()) {
        GTEST_SKIP() << "no dummy audio device";
    }
    engine::SdlAudioSystem system(audio);
    auto clip = system.LoadClip(file);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), 2.0, 0.01);
    // AddSoundSource returns the base type; the cast relies on this system making SDL sources, and
    // is needed to reach Channel().
    auto& source =
        static_cast<engine::SdlSoundSource&>(system.AddSoundSource(world.CreateObject("S")));
    source.SetClip(clip);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GE(source.Channel(), 0);
    source.Pause();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_GE(source.Channel(), 0) << "a paused source keeps its channel";
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    // -1 means the source holds no channel: Stop gives it back, whereas Pause kept it.
    EXPECT_EQ(source.Channel(), -1);
    std::filesystem::remove(file);
}

TEST_F(SdlMixerSource, ALongSoundIsStreamedOnTheOneStreamWhichAnotherSourceMayTake) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const auto file = std::filesystem::temp_directory_path() / "fp_sound_source_long.wav";
    const auto shortFile = std::filesystem::temp_directory_path() / "fp_sound_source_short.wav";
    // Two seconds over the longest sound that is decoded whole, which forces streaming whatever
    // the limit is set to.
    WriteToneWav(file, engine::SdlAudio::kLongestDecodedSeconds + 2.0);
    WriteToneWav(shortFile, 1.0);
    auto audio = engine::SdlAudio::Open(world.GetLog());
    if (audio->IsSilent()) {
        GTEST_SKIP() << "no dummy audio device";
    }
    engine::SdlAudioSystem system(audio);
    auto music = system.LoadClip(file);
    ASSERT_NE(music, nullptr);
    EXPECT_NE(dynamic_cast<const engine::SdlStreamedClip*>(music.get()), nullptr);
    EXPECT_NEAR(music->Length(), engine::SdlAudio::kLongestDecodedSeconds + 2.0, 0.01)
        << "the length comes from the file's headers";
    EXPECT_NE(dynamic_cast<const engine::SdlAudioClip*>(system.LoadClip(shortFile).get()), nullptr)
        << "a short sound is decoded whole";

    auto& first =
        static_cast<engine::SdlSoundSource&>(system.AddSoundSource(world.CreateObject("A")));
    auto& second =
        static_cast<engine::SdlSoundSource&>(system.AddSoundSource(world.CreateObject("B")));
    // Both sources share one clip, and there is one stream to play it on, so they have to compete
    // for it.
    first.SetClip(music);
    second.SetClip(music);
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    EXPECT_EQ(first.Channel(), -1) << "no mixing channel for a stream";
    first.Pause();
    EXPECT_TRUE(first.IsPaused());
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    second.Play();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_FALSE(first.IsPlaying()) << "the stream was taken";
    second.Stop();
    EXPECT_FALSE(second.IsPlaying());
    // Losing the stream does no lasting harm: the first source can take it again.
    first.Play();
    EXPECT_TRUE(first.IsPlaying());
    first.Stop();
    std::filesystem::remove(file);
    std::filesystem::remove(shortFile);
}

TEST_F(SdlMixerSource, ASoundFileBeyondTheLimitIsRefusedWithAnError) {
    const auto file = std::filesystem::temp_directory_path() / "fp_sound_source_huge.wav";
    WriteToneWav(file, 1.0);
    // Sparse: no disk is used for the hole.
    std::filesystem::resize_file(file, engine::SdlAudio::kMaxSoundFileBytes + 1);
    // The limit has to hold without a device too, so that a silent run reports the same error.
    for (const bool silent : {true, false}) {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        auto audio = silent ? engine::SdlAudio::Silent(world.GetLog())
                            : engine::SdlAudio::Open(world.GetLog());
        // Cleared in each round, or the error of the first would satisfy the check in the second.
        log.Clear();
        EXPECT_EQ(audio->LoadClip(file), nullptr);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "a sound file may be at most"));
    }
    std::filesystem::remove(file);
}

// Even silent audio looks for the file. A missing one is only a warning, unlike the error for one
// that is too large.
TEST_F(SdlMixerSource, AMissingFileGivesNoClipAndAWarning) {
    auto audio = engine::SdlAudio::Silent(world.GetLog());
    EXPECT_EQ(audio->LoadClip("/nonexistent/sound.wav"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "cannot read sound"));
}

}  // namespace
