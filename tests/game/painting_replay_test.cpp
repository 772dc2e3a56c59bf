// The real program on the painting screen, headless, on a recorded session of touches: the
// effects button, two fingers painting the rainbow, red from its swatch, a touch that starts on
// the blue swatch and slides onto the canvas, then the options popup and clear all.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/graphics/image_file.hpp"

#include "program_run_fixture.hpp"

namespace {

namespace fs = std::filesystem;

struct Finger {
    int id;
    const char* phase;
    double x;
    double y;
};

class PaintingReplay : public game_tests::ProgramRunTest {
  protected:
    PaintingReplay() : ProgramRunTest("fp_painting_replay_") {}

    // One frame of the session: these touches (screen pixels, origin bottom-left).
    void Frame(std::vector<Finger> fingers = {}) {
        session << R"({"op":"frame","touches":[)";
        for (std::size_t i = 0; i < fingers.size(); ++i) {
            session << (i ? "," : "") << R"({"id":)" << fingers[i].id << R"(,"phase":")"
                    << fingers[i].phase << R"(","x":)" << fingers[i].x << R"(,"y":)" << fingers[i].y
                    << "}";
        }
        session << "]}\n";
    }
    void Wait(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
        }
    }
    void Tap(double x, double y) {
        Frame({{0, "began", x, y}});
        Frame({{0, "ended", x, y}});
    }

    // Opening, effects, two rainbow strokes, red, a red stroke and a slide from the blue swatch.
    void Paint() {
        Wait(110);          // the opening: the settings popup is up and input free
        Tap(860.5, 400.5);  // effects
        Wait(70);           // painting comes back 0.5 s later
        for (int i = 0; i <= 12; ++i) {
            const char* phase = i == 0 ? "began" : "moved";
            Frame({{0, phase, 250.5 + 33.0 * i, 500.5}, {1, phase, 250.5 + 33.0 * i, 600.5}});
        }
        Frame({{0, "ended", 646.5, 500.5}, {1, "ended", 646.5, 600.5}});
        Wait(10);
        Tap(176.5, 66.5);  // the red swatch
        Wait(70);
        for (int i = 0; i <= 12; ++i) {
            const char* phase = i == 0 ? "began" : "moved";
            Frame({{0, phase, 250.5 + 33.0 * i, 380.5}, {1, phase, 640.5, 66.5 + 12.0 * i}});
        }
        Frame({{0, "ended", 646.5, 380.5}, {1, "ended", 640.5, 210.5}});
        Wait(70);
    }

    engine::TextureHandle Run(const std::string& name) {
        const fs::path file = folder / (name + ".jsonl");
        std::ofstream(file) << session.str();
        const fs::path shot = folder / (name + ".png");
        const std::string command =
            "XDG_DATA_HOME='" + folder.string() +
            "' SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + program.string() +
            "' --scene PaintingScene --headless --size 1280x800 --fixed-dt 0.016 --replay '" +
            file.string() + "' --screenshot '" + shot.string() + "' 2>'" +
            (folder / (name + ".log")).string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        auto loaded = engine::LoadPng(shot.string());
        EXPECT_NE(loaded.texture, nullptr) << loaded.error;
        return loaded.texture;
    }
    std::string Log(const std::string& name) const {
        std::ifstream in(folder / (name + ".log"));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static engine::Rgba8 At(const engine::Texture& picture, double x, double y) {
        return engine::ToRgba8(picture.GetPixel(static_cast<int>(x), static_cast<int>(y)));
    }
    static bool White(engine::Rgba8 c) { return c.r > 245 && c.g > 245 && c.b > 245; }

    std::ostringstream session;
};

TEST_F(PaintingReplay, TwoFingersPaintTheRainbowRedPaintsAndASwatchTouchNever) {
    Paint();
    const auto shot = Run("painted");
    ASSERT_TRUE(shot);
    for (const double y : {500.5, 600.5}) {
        for (const double x : {260.5, 450.5, 640.5}) {
            EXPECT_FALSE(White(At(*shot, x, y))) << "the rainbow at " << x << ", " << y;
        }
    }
    const engine::Rgba8 red = At(*shot, 450.5, 380.5);
    EXPECT_TRUE(red.r > 180 && red.g < 90 && red.b < 90)
        << "red: " << int(red.r) << "," << int(red.g) << "," << int(red.b);
    for (const double y : {140.5, 200.5}) {
        EXPECT_TRUE(White(At(*shot, 640.5, y))) << "the slide from the blue swatch at " << y;
    }
    EXPECT_TRUE(White(At(*shot, 900.5, 450.5))) << "where nobody painted";
    EXPECT_EQ(Log("painted").find("error"), std::string::npos) << Log("painted");
}

TEST_F(PaintingReplay, ClearAllLeavesAWhiteCanvasAndTheGameGoesOn) {
    Paint();
    Tap(1204.5, 724.5);  // options
    Wait(70);
    Tap(370.5, 400.5);  // clear all
    Wait(70);
    const auto shot = Run("cleared");
    ASSERT_TRUE(shot);
    for (const double y : {380.5, 500.5, 600.5}) {
        EXPECT_TRUE(White(At(*shot, 450.5, y))) << "cleared at y " << y;
    }
    // The desktop host answers the clear button's host call with nothing to show: no error.
    const std::string log = Log("cleared");
    EXPECT_EQ(log.find("error"), std::string::npos) << log;
}

}  // namespace
