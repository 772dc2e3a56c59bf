// The real program in a virtual X display with SDL's disk audio driver, which writes the mixed
// output to a file: from the intro to the painting screen, a sound mode chosen, the options
// popup opened and closed. The game's own sounds, decoded, are looked for in that stream: every
// click and every popup's open and close sound must be there, in each sound mode, while the
// effects switch is on, and none of them while it is off.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "program_run_fixture.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

// Raw signed 16-bit samples of a file, native byte order.
std::vector<std::int16_t> ReadSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
}

// Where `sound` (interleaved stereo) starts in `stream`, in frames: each place where a stretch
// of the sound from its first loud sample on matches the stream within `tolerance` (the mixer's
// format conversions round by a step or two). Matches do not overlap.
std::vector<std::size_t> FindSound(const std::vector<std::int32_t>& stream,
                                   const std::vector<std::int16_t>& sound, int tolerance) {
    std::size_t loud = 0;
    while (loud < sound.size() && std::abs(sound[loud]) < 1000) {
        ++loud;
    }
    loud -= loud % 2;
    const std::size_t probe = std::min<std::size_t>(2048, sound.size() - loud);
    std::vector<std::size_t> found;
    for (std::size_t start = 0; start + loud + probe <= stream.size(); start += 2) {
        std::size_t i = 0;
        while (i < probe && std::abs(stream[start + loud + i] - sound[loud + i]) <= tolerance) {
            ++i;
        }
        if (i == probe) {
            found.push_back(start / 2);
            start += sound.size() - 2;
        }
    }
    return found;
}

// Takes the sound out of the stream wherever it was found, so that the sounds mixed with it
// can be looked for on their own.
void Subtract(std::vector<std::int32_t>& stream, const std::vector<std::int16_t>& sound,
              const std::vector<std::size_t>& at) {
    for (const std::size_t frame : at) {
        for (std::size_t i = 0; i < sound.size() && frame * 2 + i < stream.size(); ++i) {
            stream[frame * 2 + i] -= sound[i];
        }
    }
}

struct Visit {
    const char* name;
    const char* modeButton;  // where the sound-mode button lies, "x y" from the bottom left
    const char* storedSettings;
    int clicks;      // play, the mode, options, options' close
    int popUpOpens;  // the sound-mode popup, the options popup
    int popUpCloses;
};

class PopUpSoundsRecording : public game_tests::ProgramRunTest,
                             public ::testing::WithParamInterface<Visit> {
  protected:
    PopUpSoundsRecording() : ProgramRunTest("fp_popup_sounds_") {}

    void SetUp() override {
        ProgramRunTest::SetUp();
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        if (std::system("command -v oggdec >/dev/null 2>&1") != 0) {
            GTEST_FAIL() << "oggdec is not installed (vorbis-tools, scripts/install-deps.sh)";
        }
    }

    // The game's sound as the mixer plays it: decoded, the mono file on both channels.
    std::vector<std::int16_t> Sound(const char* name) const {
        const fs::path raw = folder / (std::string(name) + ".raw");
        const std::string command =
            "oggdec -Q -R -b 16 -e 0 -s 1 -o '" + raw.string() + "' '" +
            (fs::path(FP_SOURCE_DIR) / "assets" / "sounds" / name).string() + ".ogg'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::vector<std::int16_t> stereo;
        for (const std::int16_t sample : ReadSamples(raw)) {
            stereo.push_back(sample);
            stereo.push_back(sample);
        }
        return stereo;
    }

    static std::string Idle(int frames) {
        std::string lines;
        for (int i = 0; i < frames; ++i) {
            lines += "{\"op\":\"frame\"}\n";
        }
        return lines;
    }
    static std::string Tap(const std::string& xy) {
        std::istringstream in(xy);
        double x = 0;
        double y = 0;
        in >> x >> y;
        std::ostringstream out;
        for (const char* state :
             {R"("down":true,"held":true,"up":false)", R"("down":false,"held":true,"up":false)",
              R"("down":false,"held":false,"up":true)"}) {
            out << R"({"op":"frame","pointer":{)" << state << R"(,"x":)" << x << R"(,"y":)" << y
                << "}}\n";
        }
        return out.str();
    }

    std::vector<std::int32_t> Record(const Visit& run) {
        fs::create_directories(folder / "data" / "fingerpaint");
        std::ofstream(folder / "data" / "fingerpaint" / "settings.json") << run.storedSettings;
        // Home after the intro and the loading bar; play; the sound-mode popup; the options
        // popup opened and closed, each given a second and a half.
        const std::string session = Idle(400) + Tap("640 290") + Idle(150) + Tap(run.modeButton) +
                                    Idle(90) + Tap("1204 724") + Idle(90) + Tap("910 400") +
                                    Idle(90);
        const fs::path sessionFile = folder / "session.jsonl";
        std::ofstream(sessionFile) << session;
        const fs::path recording = folder / "out.raw";
        const fs::path log = folder / "run.log";
        const std::string display = std::to_string(200 + getpid() % 700);
        const std::string command =
            "ASAN_OPTIONS=\"${ASAN_OPTIONS:-}:detect_leaks=0\" XDG_DATA_HOME='" +
            (folder / "data").string() + "' SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE='" +
            recording.string() + "' xvfb-run -a -n " + display + " '" + program.string() +
            "' --replay '" + sessionFile.string() + "' >'" + log.string() + "' 2>&1";
        if (std::system(command.c_str()) != 0) {
            std::ifstream in(log);
            ADD_FAILURE() << command << "\n"
                          << std::string(std::istreambuf_iterator<char>(in),
                                         std::istreambuf_iterator<char>());
        }
        const std::vector<std::int16_t> samples = ReadSamples(recording);
        return {samples.begin(), samples.end()};
    }
};

std::string Seconds(const std::vector<std::size_t>& frames) {
    std::ostringstream out;
    for (const std::size_t frame : frames) {
        out << " " << static_cast<double>(frame) / kRate << " s";
    }
    return out.str();
}

TEST_P(PopUpSoundsRecording, EveryClickAndPopupSoundIsInTheStream) {
    const Visit& run = GetParam();
    std::vector<std::int32_t> stream = Record(run);
    ASSERT_GT(stream.size(), std::size_t{2 * kRate * 8}) << "no whole recording";

    // None when the effects are off; otherwise at least as many as the visit makes (a click
    // under the home screen's music may be found too, or not).
    const auto expectCount = [](const std::vector<std::size_t>& found, int expected,
                                const std::string& what) {
        if (expected == 0) {
            EXPECT_TRUE(found.empty()) << what << " at" << Seconds(found);
        } else {
            EXPECT_GE(found.size(), static_cast<std::size_t>(expected))
                << what << " at" << Seconds(found);
        }
    };
    const std::vector<std::int16_t> click = Sound("click");
    const std::vector<std::size_t> clicks = FindSound(stream, click, 2);
    expectCount(clicks, run.clicks, "clicks");
    Subtract(stream, click, clicks);
    expectCount(FindSound(stream, Sound("popup_open"), 4), run.popUpOpens,
                "popup openings; clicks at" + Seconds(clicks) + "; openings");
    expectCount(FindSound(stream, Sound("popup_close"), 4), run.popUpCloses,
                "popup closings; clicks at" + Seconds(clicks) + "; closings");
}

// The music switched off by a grown-up, so that nothing but the effects plays; one run with the
// music on, where the home screen's music covers its click and the opening's popup sound.
INSTANTIATE_TEST_SUITE_P(
    Modes, PopUpSoundsRecording,
    ::testing::Values(Visit{"NoSound", "420 400", R"({"MusicOn": 0})", 4, 2, 2},
                      Visit{"Music", "640 400", R"({"MusicOn": 0})", 4, 2, 2},
                      Visit{"Effects", "860 400", R"({"MusicOn": 0})", 4, 2, 2},
                      Visit{"MusicWithTheMusicOn", "640 400", R"({"MusicOn": 1})", 2, 1, 2},
                      Visit{"EffectsSwitchedOff", "860 400", R"({"SoundOn": 0, "MusicOn": 0})", 0,
                            0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
