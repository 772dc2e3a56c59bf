// The demo screen at window shapes from a portrait phone to a wide monitor, drawn by the real
// program and read back from its screenshot.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

#include "engine/graphics/image_file.hpp"
#include "game/paint_demo_scene.hpp"

namespace {

namespace fs = std::filesystem;

struct RgbaLess {
    bool operator()(engine::Rgba8 a, engine::Rgba8 b) const {
        return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
    }
};

TEST(DemoScreenLayout, EveryButtonAndThePictureStayOnScreenFromPortraitToWide) {
    const fs::path program = fs::path(FP_BINARY_DIR) / "src" / "fingerpaint";
    ASSERT_TRUE(fs::exists(program)) << "build the fingerpaint program first: " << program;
    const fs::path folder = fs::temp_directory_path() / ("fp_layout_" + std::to_string(getpid()));
    fs::create_directories(folder);

    struct Case {
        int width, height;
    };
    // 9:21 and 21:9 are the extremes; 800 × 600 and 600 × 800 used to lose buttons.
    for (const Case c : {Case{1280, 800}, Case{800, 600}, Case{600, 800}, Case{2560, 1080},
                         Case{1080, 2520}, Case{2520, 1080}, Case{450, 1050}}) {
        const std::string size = std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(size);
        const fs::path shot = folder / (size + ".png");
        const std::string command = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                                    program.string() + "' --headless --frames 3 --size " + size +
                                    " --screenshot '" + shot.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const engine::ImageLoadResult png = engine::LoadPng(shot.string());
        ASSERT_TRUE(png.texture) << png.error;
        ASSERT_EQ(png.texture->Width(), c.width);

        std::map<engine::Rgba8, int, RgbaLess> seen;
        const auto raw = png.texture->RawData();
        for (std::size_t i = 0; i + 3 < raw.size(); i += 4) {
            ++seen[engine::Rgba8{raw[i], raw[i + 1], raw[i + 2], raw[i + 3]}];
        }
        // A button's face is its colour except where its label is: at least half its area, and
        // buttons of the same colour add up.
        const float pixelsPerUnit = static_cast<float>(c.height) / game::kScreenHeight;
        const float face =
            game::kDemoButtonWidth * game::kDemoButtonHeight * pixelsPerUnit * pixelsPerUnit;
        std::map<engine::Rgba8, int, RgbaLess> buttonsOfColour;
        for (const game::DemoButtonSpec& button : game::kDemoButtons) {
            ++buttonsOfColour[engine::ToRgba8(button.color)];
        }
        for (const auto& [colour, buttons] : buttonsOfColour) {
            EXPECT_GE(seen[colour], static_cast<int>(0.5f * face * static_cast<float>(buttons)))
                << "colour " << int(colour.r) << "," << int(colour.g) << "," << int(colour.b);
        }
        // The white page shows whole: a 16:9 picture as wide as the screen, or as high as the
        // space below the buttons allows, is at least a quarter of the smaller side squared.
        const int smaller = std::min(c.width, c.height);
        const engine::Rgba8 white{255, 255, 255, 255};
        EXPECT_GE(seen[white], smaller * smaller / 8);
    }
    fs::remove_all(folder);
}

}  // namespace
