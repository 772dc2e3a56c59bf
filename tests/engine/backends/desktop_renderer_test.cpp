// What the desktop backend draws, read back from a headless run's screenshot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/particle_emitter.hpp"
#include "engine/backends/sdl/desktop_app.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 160;
constexpr int kHeight = 100;

// Runs a real DesktopApp over a world that the test fills first, then compares single pixels of
// the screenshot. Widgets go under `root` before Render is called. The world belongs to the
// fixture and outlives the app, which Render creates anew on each call.
class DesktopRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL's dummy driver lets the run work without a sound device. It has to be chosen before
        // the app starts SDL.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        world.SetLogToStderr(false);
        // The test's name is part of the file name, so tests running side by side do not overwrite
        // each other's screenshot.
        shot =
            fs::temp_directory_path() /
            ("renderer_" +
             std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png");
        root = &engine::RootCanvas::Create(world);
    }
    // Removing a file that was never written is no error, so runs without a screenshot pass
    // through here too.
    void TearDown() override { fs::remove(shot); }

    // Runs `frames` headless frames and reads the last one back.
    engine::TextureHandle Render(long frames, long* drawnFrames = nullptr, bool screenshot = true) {
        engine::DesktopOptions options;
        options.width = kWidth;
        options.height = kHeight;
        options.headless = true;
        options.frames = frames;
        // A fixed step makes simulated time independent of the machine: ten frames are always a
        // sixth of a second.
        options.fixedDt = 1.0f / 60.0f;
        if (screenshot) {
            options.screenshotFile = shot.string();
        }
        std::string error;
        auto app = engine::DesktopApp::Create(world, options, error);
        EXPECT_TRUE(app) << error;
        // EXPECT_TRUE records a failure but carries on, and ASSERT_TRUE cannot be used in a
        // function that returns a value. Null is returned instead, and callers assert on the frame
        // before they read pixels.
        if (!app || app->Run() != 0) {
            return nullptr;
        }
        if (drawnFrames != nullptr) {
            *drawnFrames = app->DrawnFrameCount();
        }
        if (!screenshot) {
            return nullptr;
        }
        const engine::ImageLoadResult png = engine::LoadPng(shot.string());
        EXPECT_TRUE(png.texture) << png.error;
        return png.texture;
    }

    // Converts to bytes so that colours can be compared exactly. (0, 0) is the bottom left pixel.
    static engine::Rgba8 At(const engine::Texture& t, int x, int y) {
        return engine::ToRgba8(t.GetPixel(x, y));
    }

    engine::World world;
    engine::RootCanvas* root = nullptr;
    fs::path shot;
};

// Changes an image's tint on the frames it is told to, and nothing else.
class TintOnFrames : public engine::Component {
  public:
    // Keeps a reference, so the image has to live as long as this component; the test puts both on
    // one object.
    TintOnFrames(engine::Image& image, std::vector<long> frames)
        : image_(image), frames_(std::move(frames)) {}
    void OnFrame() override {
        // The counter goes up once per call whether or not the frame is listed, and the first
        // frame is number 0.
        if (std::find(frames_.begin(), frames_.end(), frame_++) != frames_.end()) {
            // Flips red between 1 and 0, so a white image turns cyan and back, and each listed
            // frame really looks different from the one before.
            image_.color.r = image_.color.r > 0.5f ? 0.0f : 1.0f;
        }
    }

  private:
    engine::Image& image_;
    std::vector<long> frames_;
    long frame_ = 0;
};

TEST_F(DesktopRendererTest, OnlyFramesThatLookDifferentAreDrawn) {
    struct Case {
        const char* name;
        std::vector<long> changes;
        bool screenshot;
        long drawn;
    };
    // Each case runs ten frames. Changes on frames 3 and 7 add two draws to that of frame 0, which
    // makes 3. The unchanging scene with a screenshot is drawn once at the start and once more for
    // the file, which makes 2.
    const Case cases[] = {
        {"nothing changes: the first frame only", {}, false, 1},
        {"two changes", {3, 7}, false, 3},
        {"a screenshot is drawn afresh", {}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::SceneObject& object = world.CreateObject(c.name, &root->Object());
        auto& rect = object.AddComponent<engine::WidgetRect>();
        // Anchors at opposite corners with no size difference stretch the image over the whole
        // canvas, so a tint change affects every pixel.
        rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        auto& image = object.AddComponent<engine::Image>();
        object.AddComponent<TintOnFrames>(image, c.changes);
        long drawn = 0;
        const engine::TextureHandle frame = Render(10, &drawn, c.screenshot);
        EXPECT_EQ(drawn, c.drawn);
        if (c.screenshot) {
            ASSERT_TRUE(frame);
            // Nothing changed the tint in this case, so the image still has its default white.
            EXPECT_EQ(At(*frame, kWidth / 2, kHeight / 2), (engine::Rgba8{255, 255, 255, 255}));
        }
        world.Destroy(object);
        // Lets the removal take effect, so that the next case does not start with this image still
        // on the canvas.
        world.Step(0.0f);
    }
}

TEST_F(DesktopRendererTest, ParticlesAreDrawnAsColouredSquaresWhileTheyLive) {
    engine::SceneObject& sparkle = world.CreateObject("Sparkle", &root->Object());
    sparkle.localPosition = {80.0f, 50.0f, 0.0f};
    auto& emitter = sparkle.AddComponent<engine::ParticleEmitter>();
    // One particle with equal minimum and maximum values leaves nothing to chance: it stays at the
    // emitter without moving or fading, and its 10 seconds far outlast the two frames.
    emitter.settings.burstCount = 1;
    emitter.settings.lifetimeMin = emitter.settings.lifetimeMax = 10.0f;
    emitter.settings.speedMin = emitter.settings.speedMax = 0.0f;
    emitter.settings.sizeMin = emitter.settings.sizeMax = 20.0f;
    emitter.settings.gravity = {0.0f, 0.0f, 0.0f};
    emitter.settings.fadeOut = false;
    emitter.settings.colors = {{1.0f, 0.0f, 0.0f, 1.0f}};
    emitter.playOnStart = true;

    const engine::TextureHandle frame = Render(2);
    ASSERT_TRUE(frame);
    EXPECT_EQ(At(*frame, 80, 50), (engine::Rgba8{255, 0, 0, 255}));
    // A size of 20 around (80, 50) covers x from 70 to 90 and y from 40 to 60. This point lies
    // about 11.3 from the centre, so a disc of radius 10 would miss it and only a square reaches
    // it.
    EXPECT_EQ(At(*frame, 72, 42), (engine::Rgba8{255, 0, 0, 255}));
    EXPECT_NE(At(*frame, 80, 70), (engine::Rgba8{255, 0, 0, 255}));  // outside the square
}

TEST_F(DesktopRendererTest, AHalfTransparentPlainImageBlendsOverWhatIsBelow) {
    engine::SceneObject& panel = world.CreateObject("Panel", &root->Object());
    auto& rect = panel.AddComponent<engine::WidgetRect>();
    rect.SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    panel.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};

    const engine::TextureHandle frame = Render(1);
    ASSERT_TRUE(frame);
    const engine::Rgba8 pixel = At(*frame, 10, 10);
    // Half of the light background shows through: neither the background nor black.
    EXPECT_GT(pixel.r, 100);
    // The bounds leave room for the exact background shade. A channel of 240 would blend to 240 *
    // 0.5 = 120, while opaque black would give 0 and an undrawn panel 240.
    EXPECT_LT(pixel.r, 160);
}

// Textures keep row 0 at the bottom and the screen draws top row first: a picture and a sprite
// each come out the right way up and the right way round, each quarter where it belongs.
TEST_F(DesktopRendererTest, PicturesAndSpritesAreDrawnUprightAndUnmirrored) {
    // Gives each quarter its own colour: red marks the right half and green the top half. A
    // mirrored picture would swap the red values and an upside-down one the green. Blue is full
    // everywhere, so no quarter is black.
    const auto quarters = [](int width, int height) {
        auto texture = engine::MakeTexture(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const bool right = x >= width / 2;
                const bool top = y >= height / 2;
                texture->SetPixel(x, y, {right ? 1.0f : 0.0f, top ? 1.0f : 0.0f, 1.0f, 1.0f});
            }
        }
        texture->Apply();
        return texture;
    };
    // The left half of the screen and the right half.
    const auto place = [&](const char* name, float from) -> engine::SceneObject& {
        engine::SceneObject& object = world.CreateObject(name, &root->Object());
        auto& rect = object.AddComponent<engine::WidgetRect>();
        // On the 160 pixel wide screen, 0 gives columns 0 to 79 and 0.5 gives columns 80 to 159.
        rect.SetAnchors({from, 0.0f}, {from + 0.5f, 1.0f});
        rect.SetSizeDelta({0.0f, 0.0f});
        rect.SetAnchoredPosition({0.0f, 0.0f});
        return object;
    };
    // This picture matches its half of the screen pixel for pixel, while the 8 by 10 sprite below
    // is enlarged ten times, so both sizes of drawing are covered.
    place("Picture", 0.0f).AddComponent<engine::RawImage>().texture = quarters(80, 100);
    place("Sprite", 0.5f).AddComponent<engine::Image>().sprite = quarters(8, 10);

    const engine::TextureHandle frame = Render(2);
    ASSERT_TRUE(frame);
    // The samples lie 10 pixels from the edges of each half, well away from the colour seams at x
    // = left + 40 and y = 50, where scaling could mix neighbouring quarters.
    for (const int left : {0, 80}) {
        EXPECT_EQ(At(*frame, left + 10, 10), (engine::Rgba8{0, 0, 255, 255})) << left;
        EXPECT_EQ(At(*frame, left + 70, 10), (engine::Rgba8{255, 0, 255, 255})) << left;
        EXPECT_EQ(At(*frame, left + 10, 90), (engine::Rgba8{0, 255, 255, 255})) << left;
        EXPECT_EQ(At(*frame, left + 70, 90), (engine::Rgba8{255, 255, 255, 255})) << left;
    }
}

}  // namespace
