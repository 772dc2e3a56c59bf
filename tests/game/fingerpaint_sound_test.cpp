#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/disk_audio.hpp"

namespace {

namespace fs = std::filesystem;
using fp::test::DiskAudio;

constexpr int kRate = 44100;
constexpr int kChannels = 2;
constexpr double kAudibleDbfs = -30.0;
constexpr double kSilentDbfs = -60.0;

// The replay: 1 s with no finger, a 1.5 s stroke across the canvas, 1.5 s with no finger.
constexpr int kFramesBefore = 60;
constexpr int kStrokeFrames = 90;
constexpr int kFramesAfter = 90;
constexpr double kStrokeSeconds = kStrokeFrames / 60.0;

struct SoundRun {
    const char* name;
    const char* mode;            // FP_SOUND_MODE
    const char* storedSettings;  // settings.json before the run, or null for a first run
    bool heardWhilePainting;
};

// Runs the real program in a virtual X display with SDL's disk audio driver, which writes the
// mixed output to a file, and replays one stroke.
class FingerpaintSound : public ::testing::TestWithParam<SoundRun> {
  protected:
    void SetUp() override {
        program = fs::path(FP_BINARY_DIR) / "src" / "fingerpaint";
        if (!fs::exists(program)) {
            GTEST_FAIL() << "build the fingerpaint program first: " << program;
        }
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        folder = fs::temp_directory_path() /
                 ("fp_sound_" + std::string(GetParam().name) + "_" + std::to_string(getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "data" / "fingerpaint");
    }
    void TearDown() override {
        if (!folder.empty()) {
            fs::remove_all(folder);
        }
    }

    fs::path SettingsFile() const { return folder / "data" / "fingerpaint" / "settings.json"; }

    fs::path WriteStroke() const {
        const fs::path session = folder / "stroke.jsonl";
        std::ofstream out(session);
        const auto frame = [&out](const std::string& touches) {
            out << R"({"op":"frame","pointer":{"down":false,"held":false,"up":false,"x":10,"y":10},)"
                << R"("touches":[)" << touches << "]}\n";
        };
        for (int i = 0; i < kFramesBefore; ++i) {
            frame("");
        }
        for (int i = 0; i < kStrokeFrames; ++i) {
            const char* phase = i == 0 ? "began" : i + 1 == kStrokeFrames ? "ended" : "moved";
            std::ostringstream touch;
            touch << R"({"id":1,"phase":")" << phase << R"(","x":)" << 200 + i * 8
                  << R"(,"y":300})";
            frame(touch.str());
        }
        for (int i = 0; i < kFramesAfter; ++i) {
            frame("");
        }
        return session;
    }

    std::optional<DiskAudio> Run(const char* mode) {
        const fs::path recording = folder / "out.raw";
        // Under AddressSanitizer the X libraries behind the window leak a little at exit; the
        // program's own memory is checked by the other tests.
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" XDG_DATA_HOME='" +
            (folder / "data").string() + "' FP_SOUND_MODE='" + mode +
            "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" + recording.string() + "' xvfb-run -a '" +
            program.string() + "' --replay '" + WriteStroke().string() + "' >'" +
            (folder / "run.log").string() + "' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return DiskAudio::Read(recording, kChannels, kRate);
    }

    fs::path program;
    fs::path folder;
};

TEST_P(FingerpaintSound, TheRecordingFollowsTheFingerAndTheStoredSwitches) {
    const SoundRun& run = GetParam();
    if (run.storedSettings != nullptr) {
        std::ofstream(SettingsFile()) << run.storedSettings;
    }
    const auto audio = Run(run.mode);
    ASSERT_TRUE(audio) << "no whole recording";
    ASSERT_GT(audio->Seconds(), (kFramesBefore + kStrokeFrames + kFramesAfter) / 60.0 * 0.9);
    if (run.storedSettings == nullptr) {
        // The first run stores the effects switch; the settings are saved when the game quits.
        std::ifstream saved(SettingsFile());
        const auto settings = nlohmann::json::parse(saved, nullptr, false);
        EXPECT_EQ(settings.value("SoundOn", -1), 1) << settings.dump();
    }
    EXPECT_EQ(audio->ClippedSamples(), 0u);
    EXPECT_LE(audio->PeakDbfs(0, audio->FrameCount()), -1.0);

    // The sound manager starts the music and the screen fades it out within a few frames (a
    // few tenths of a second when the machine is busy); the finger's sound is a later stretch
    // as long as the stroke.
    const auto stretches = audio->AudibleStretches(kSilentDbfs, 0.05);
    const auto describe = [&] {
        std::ostringstream text;
        for (const auto& s : stretches) {
            text << " [" << s.begin / double(kRate) << " s, " << s.end / double(kRate) << " s)";
        }
        return text.str();
    };
    if (!run.heardWhilePainting) {
        ASSERT_LE(stretches.size(), 1u) << "sounds at" << describe();
        if (!stretches.empty()) {
            EXPECT_LT(stretches.front().Seconds(kRate), 1.0) << "sounds at" << describe();
        }
        return;
    }
    ASSERT_FALSE(stretches.empty()) << "nothing heard";
    const auto stretch = *std::max_element(
        stretches.begin(), stretches.end(),
        [](const auto& a, const auto& b) { return a.end - a.begin < b.end - b.begin; });
    ASSERT_GT(stretch.Seconds(kRate), kStrokeSeconds - 0.3)
        << "no sound while the finger paints:" << describe();
    EXPECT_GT(audio->RmsDbfs(stretch.begin + audio->FrameAt(0.1), stretch.end), kAudibleDbfs);
    EXPECT_LT(audio->RmsDbfs(stretch.end + audio->FrameAt(0.2), audio->FrameCount()), kSilentDbfs)
        << "still sounding after the finger lifted";
    // The 1.5 s after the lift are (nearly all) silence.
    EXPECT_GT(audio->Seconds() - stretch.end / double(kRate), 1.0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, FingerpaintSound,
    ::testing::Values(SoundRun{"FirstRunEffects", "effects", nullptr, true},
                      SoundRun{"Music", "music", R"({"SoundOn": 1, "MusicOn": 1})", true},
                      SoundRun{"NoSound", "no sound", nullptr, false},
                      SoundRun{"EffectsSwitchedOff", "effects", R"({"SoundOn": 0})", false},
                      SoundRun{"MusicSwitchedOff", "music", R"({"MusicOn": 0})", false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
