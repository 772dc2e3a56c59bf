// The real program from its intro, headless on a recorded session: intro, loading, home, play,
// the painting screen, back home, back out of the game. Each run counts one start in the
// settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "program_run_fixture.hpp"

namespace {

namespace fs = std::filesystem;

class FrameProgramTest : public game_tests::ProgramRunTest {
  protected:
    FrameProgramTest() : ProgramRunTest("fp_frame_program_") {}

    // At the fixed step of 0.016 s used by Run, 400 idle frames are 6.4 s of game time.
    static std::string Idle(int frames) {
        std::string lines;
        for (int i = 0; i < frames; ++i) {
            lines += R"({"op":"frame"})"
                     "\n";
        }
        return lines;
    }
    // A whole click takes three frames at one point: down, held, up.
    static std::string Press(double x, double y) {
        std::ostringstream out;
        out << R"({"op":"frame","pointer":{"down":true,"held":true,"up":false,"x":)" << x
            << R"(,"y":)" << y << "}}\n"
            << R"({"op":"frame","pointer":{"down":false,"held":true,"up":false,"x":)" << x
            << R"(,"y":)" << y << "}}\n"
            << R"({"op":"frame","pointer":{"down":false,"held":false,"up":true,"x":)" << x
            << R"(,"y":)" << y << "}}\n";
        return out.str();
    }
    // The key is listed as down for one frame; the idle frames that follow in a session let the
    // game react before the next key.
    static std::string Back() {
        return R"({"op":"frame","keys":{"down":["Escape"]}})"
               "\n";
    }

    // Runs the program from the intro on `session`; returns its exit code and keeps its log.
    int Run(const std::string& session, std::string& log) {
        const fs::path sessionFile = folder / "session.jsonl";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the program starts.
        std::ofstream(sessionFile) << session;
        const fs::path logFile = folder / "run.log";
        // The data folder is the same for each run within a test, so a second run finds the
        // settings the first one saved. The session and log files are overwritten.
        const std::string command = "XDG_DATA_HOME='" + folder.string() +
                                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    program.string() +
                                    "' --headless --verbose --scene Intro --fixed-dt 0.016 "
                                    "--replay '" +
                                    sessionFile.string() + "' 2>'" + logFile.string() + "'";
        const int status = std::system(command.c_str());
        std::ifstream in(logFile);
        log.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // std::system returns a wait status, not the exit code: on Linux an exit code of 3 arrives
        // as 768. A process ended by a signal gives -1, which cannot be mistaken for a success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // A missing file reads as an empty string, so a search in it fails without a separate check.
    std::string Settings() const {
        std::ifstream in(folder / "fingerpaint" / "settings.json");
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

TEST_F(FrameProgramTest, FromTheIntroToPaintingAndBackOutCountingEachStart) {
    // 400 frames: the title's animation, the loading bar and the home screen's first moment.
    // The play button sits in the middle, a little below (y up from the bottom). On the painting
    // screen the first back closes the sound-mode popup, the second goes home.
    const std::string session = Idle(400) + Press(640, 290) + Idle(250) + Back() + Idle(150) +
                                Back() + Idle(150) + Back() + Idle(600);
    std::string log;
    ASSERT_EQ(Run(session, log), 0) << log;
    EXPECT_NE(log.find("appStartedNumber 1"), std::string::npos) << log;
    const std::size_t home = log.find("1    btnHomeClicked");
    const std::size_t quit = log.find("1    ExitGame");
    ASSERT_NE(home, std::string::npos) << "back on the painting screen goes home\n" << log;
    ASSERT_NE(quit, std::string::npos) << "back at home ends the game\n" << log;
    EXPECT_LT(home, quit);
    EXPECT_EQ(log.find("error:"), std::string::npos) << log;
    EXPECT_NE(Settings().find("\"appStartedNumber\": 1"), std::string::npos) << Settings();

    ASSERT_EQ(Run(session, log), 0) << log;
    EXPECT_NE(log.find("appStartedNumber 2"), std::string::npos) << log;
    EXPECT_NE(Settings().find("\"appStartedNumber\": 2"), std::string::npos) << Settings();
}

TEST_F(FrameProgramTest, ACorruptSettingsFileIsMovedAsideAndTheGameStartsAfresh) {
    fs::create_directories(folder / "fingerpaint");
    // The JSON breaks off after the comma. If the 4 were still rescued from it, the log would show
    // start 5; a fresh start shows 1.
    std::ofstream(folder / "fingerpaint" / "settings.json") << "{\"appStartedNumber\": 4,";
    std::string log;
    ASSERT_EQ(Run(Idle(400) + Back() + Idle(100), log), 0) << log;
    EXPECT_NE(log.find("appStartedNumber 1"), std::string::npos) << log;
    bool aside = false;
    for (const auto& entry : fs::directory_iterator(folder / "fingerpaint")) {
        // Only a part of the name is matched, so the rest of it is free to vary. One match among
        // the files is enough.
        aside = aside || entry.path().filename().string().find(".corrupt-") != std::string::npos;
    }
    EXPECT_TRUE(aside) << "the broken file is kept beside the new one";
}

}  // namespace
