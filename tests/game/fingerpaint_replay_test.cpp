/*
 * Drives the built program through shell commands and judges it by its exit code, its printed text
 * and the pixels of its screenshot. The picture tests write a session of pointer frames into the
 * scratch folder, replay it at a fixed time step and load the PNG that the run leaves behind. The
 * points they check follow from the coordinates in that session, so the two have to change
 * together. The other tests build their own command lines for the help text, bad arguments and the
 * choice of scene, and read any output they need from a redirected file.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/graphics/image_file.hpp"

#include "program_run_fixture.hpp"

namespace {

namespace fs = std::filesystem;

// Runs the real program headless on a recorded session and reads its screenshot back.
class FingerpaintReplay : public game_tests::ProgramRunTest {
  protected:
    FingerpaintReplay() : ProgramRunTest("fp_replay_") {}

    // Gives one session line. A stroke is one frame with down and held, then frames with held
    // alone, then one with up. The touch list stays empty, so the pointer alone does the painting.
    static std::string Frame(bool down, bool held, bool up, double x, double y) {
        std::ostringstream line;
        line << R"({"op":"frame","pointer":{"down":)" << (down ? "true" : "false") << R"(,"held":)"
             << (held ? "true" : "false") << R"(,"up":)" << (up ? "true" : "false") << R"(,"x":)"
             << x << R"(,"y":)" << y << R"(},"touches":[]})"
             << "\n";
        return line.str();
    }

    // A red stroke across the bottom of the house, then the Fill button and a fill of the sky.
    fs::path WriteSession() const {
        const fs::path session = folder / "session.jsonl";
        std::ofstream out(session);
        for (int i = 0; i < 20; ++i) {
            out << Frame(false, false, false, 10, 10);  // the screen sets itself up
        }
        // The stroke moves 20 units a frame: i = 1 gives x 220.5 and i = 20 gives 600.5, where the
        // pointer then lifts. The test's points at x 210, 400 and 590 lie inside this span.
        out << Frame(true, true, false, 200.5, 150.5);
        for (int i = 1; i <= 20; ++i) {
            out << Frame(false, true, false, 200.5 + i * 20, 150.5);
        }
        out << Frame(false, false, true, 600.5, 150.5);
        // "Fill" is the sixth button, in the middle of the row above the canvas.
        out << Frame(false, false, false, 640, 760) << Frame(true, true, false, 640, 760)
            << Frame(false, false, true, 640, 760);
        // The fill starts near (60, 600), which is also one of the points later expected to be
        // green. The pointer drifts 4 units while held and lifts where it ended.
        out << Frame(false, false, false, 60, 600) << Frame(true, true, false, 60.5, 600.5)
            << Frame(false, true, false, 64.5, 600.5) << Frame(false, false, true, 64.5, 600.5);
        // Frames without a press follow the lift, so the session does not end on the very frame
        // that asks for the fill.
        for (int i = 0; i < 5; ++i) {
            out << Frame(false, false, false, 60, 600);
        }
        // The stream is closed as the function returns, so the whole session is on disk before a
        // run reads it.
        return session;
    }

    // The name serves both outputs: "first.png" gives first.png and first.png.log, so runs within
    // one test need different names to keep both. The checks inside are EXPECT because ASSERT
    // needs a void function; a picture that fails to load comes back as null, and callers assert
    // on that before using it.
    engine::TextureHandle Run(const fs::path& session, const std::string& name,
                              const std::string& extra = "") {
        const fs::path shot = folder / name;
        // Settings in the scratch folder: the player's own stay untouched.
        const std::string command = "XDG_DATA_HOME='" + folder.string() +
                                    "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    program.string() + "' --scene PaintDemo " + extra +
                                    " --headless --fixed-dt 0.016 --replay '" + session.string() +
                                    "' --screenshot '" + shot.string() + "' 2>'" +
                                    (folder / (name + ".log")).string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        auto loaded = engine::LoadPng(shot.string());
        EXPECT_NE(loaded.texture, nullptr) << loaded.error;
        return loaded.texture;
    }

    static engine::Rgba8 At(const engine::Texture& picture, int x, int y) {
        return engine::ToRgba8(picture.GetPixel(x, y));
    }
};

TEST_F(FingerpaintReplay, AStrokeAndAFillShowInTheScreenshotTheSameEveryTime) {
    const fs::path session = WriteSession();
    const auto first = Run(session, "first.png");
    const auto second = Run(session, "second.png");
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->Width(), 1280);
    ASSERT_EQ(first->Height(), 800);

    const engine::Rgba8 red{255, 0, 0, 255};
    const engine::Rgba8 green{0, 255, 0, 255};
    const engine::Rgba8 white{255, 255, 255, 255};
    // Row 150 matches the session's y of 150.5: y counts upward in the picture as it does in the
    // session, which is why row 100 lies below the stroke.
    for (int x : {210, 400, 590}) {
        EXPECT_EQ(At(*first, x, 150), red) << "the stroke at x " << x;
    }
    EXPECT_EQ(At(*first, 400, 100), white) << "below the stroke";
    // Just the first point is near the press; the other two are far across the page and turn green
    // only if the fill spreads.
    for (auto [x, y] : {std::pair{60, 600}, {640, 680}, {1240, 520}}) {
        EXPECT_EQ(At(*first, x, y), green) << "the sky at " << x << ", " << y;
    }
    EXPECT_EQ(At(*first, 300, 400), white) << "the house is not filled";
    EXPECT_EQ(At(*first, 640, 60), white) << "the meadow is not filled";
    // Equal red and green channels rule out both paints used here, since each of them has one of
    // these channels at 255 and the other at 0.
    EXPECT_EQ(At(*first, 2, 2).r, At(*first, 2, 2).g) << "the page's black frame";

    // The form with both end iterators also compares the lengths, so pictures of different sizes
    // count as unequal instead of being read past the end.
    EXPECT_TRUE(std::equal(first->RawData().begin(), first->RawData().end(),
                           second->RawData().begin(), second->RawData().end()))
        << "a replay gives the same picture byte for byte";
}

TEST_F(FingerpaintReplay, TheTerminalShowsInformationOnlyWhenAskedFor) {
    const fs::path session = WriteSession();
    ASSERT_TRUE(Run(session, "quiet.png"));
    // The same session runs again with one more option, so any new log line is due to that option.
    // The fill in the session is what gives the FloodFill line looked for below.
    ASSERT_TRUE(Run(session, "verbose.png", "--verbose"));
    auto read = [&](const std::string& name) {
        std::ifstream in(folder / name);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    const std::string quiet = read("quiet.png.log");
    const std::string verbose = read("verbose.png.log");
    EXPECT_EQ(quiet.find("info: "), std::string::npos) << quiet;
    EXPECT_NE(verbose.find("info: FloodFill"), std::string::npos) << verbose;
}

TEST_F(FingerpaintReplay, HelpTellsTheRecordingFormatAndWhereSettingsLive) {
    const fs::path out = folder / "help.txt";
    // Help is expected on standard output, so this command redirects that stream and not the error
    // stream the other tests read.
    ASSERT_EQ(std::system(("'" + program.string() + "' --help >'" + out.string() + "'").c_str()),
              0);
    std::ifstream in(out);
    const std::string help((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* expected : {"{\"op\":\"frame\",\"pointer\":{", "\"touches\":[",
                                 "tiskora-run --help", "settings.json", "--verbose"}) {
        EXPECT_NE(help.find(expected), std::string::npos) << expected;
    }
}

TEST_F(FingerpaintReplay, BadArgumentsAndABadReplayStopWithAClearMessage) {
    const std::string run =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() + "' --scene PaintDemo ";
    EXPECT_EQ(std::system((run + "--help >/dev/null").c_str()), 0);
    EXPECT_NE(std::system((run + "--size banana 2>/dev/null").c_str()), 0);
    const fs::path bad = folder / "bad.jsonl";
    std::ofstream(bad) << "{\"op\":\"frame\"}\n{oops\n";
    const fs::path log = folder / "bad.log";
    EXPECT_NE(
        std::system(
            (run + "--headless --replay '" + bad.string() + "' 2>'" + log.string() + "'").c_str()),
        0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("bad.jsonl:2:"), std::string::npos) << text;
}

TEST_F(FingerpaintReplay, AnUnknownSceneNameListsTheScenesThereAre) {
    const fs::path log = folder / "scene.log";
    const std::string command =
        "XDG_DATA_HOME='" + folder.string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
        program.string() + "' --headless --frames 2 --scene Nowhere 2>'" + log.string() + "'";
    EXPECT_NE(std::system(command.c_str()), 0);
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The message must repeat the name asked for as well as list scenes that exist.
    EXPECT_NE(text.find("Scene 'Nowhere' is neither"), std::string::npos) << text;
    EXPECT_NE(text.find("PaintDemo"), std::string::npos) << text;
    EXPECT_NE(text.find("HomeScene"), std::string::npos) << text;
}

TEST_F(FingerpaintReplay, AnotherSceneStartsWithTheSceneOption) {
    const std::string command =
        "XDG_DATA_HOME='" + folder.string() + "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
        program.string() + "' --headless --frames 5 --scene HomeScene 2>/dev/null";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
