// The painting screen's tool tray from the real scene file, headless, through injected touches
// as a child's fingers give them: what each tool paints at a known spot, colouring pages and
// their areas, undo and redo after every tool, and a tool change while a finger paints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/sound_source.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/frame_fixture.hpp"
#include "game/game_components.hpp"
#include "paint/mask_area.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "painting/gameplay.hpp"
#include "painting/tools/page_picker.hpp"
#include "painting/tools/tool_tray.hpp"

namespace {

using engine::TouchPhase;
using engine::Vec2;
using painting::tools::ToolTray;

constexpr engine::Rgba8 kWhite{255, 255, 255, 255};
constexpr engine::Rgba8 kBlack{0, 0, 0, 255};

class PaintingToolsTest : public fp::test::FrameTest {
  protected:
    PaintingToolsTest() {
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
        painting::Gameplay::AktivniNadDugmetom.clear();
        ToolTray::pendingPage.reset();
    }
    ~PaintingToolsTest() override { ToolTray::pendingPage.reset(); }

    // The intro (for the sound manager that outlives it), then the painting screen with the
    // effects sound mode chosen and painting on.
    void OpenPaintingScreen() {
        ASSERT_TRUE(world.LoadScene("Intro"));
        runner.StepFrames(3);
        ASSERT_TRUE(world.LoadScene("PaintingScene"));
        runner.StepSeconds(1.8);
        PressButton("Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects");
        runner.StepSeconds(0.8);
        tray = world.FindComponent<ToolTray>();
        ASSERT_NE(tray, nullptr);
        engine = tray->paintEngine.Get();
        ASSERT_NE(engine, nullptr);
        ASSERT_TRUE(engine->drawEnabled);
        undo = engine->undoController.Get();
        ASSERT_NE(undo, nullptr);
    }

    void Frame(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        runner.Step(frame);
    }
    void Tap(Vec2 at, int finger = 0) {
        Frame({{finger, TouchPhase::Began, at}});
        Frame({{finger, TouchPhase::Ended, at}});
    }
    // A finger drawn in a straight line, one position a frame.
    void Drag(Vec2 from, Vec2 to, int frames = 12, int finger = 0) {
        for (int i = 0; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Frame({{finger,
                    i == 0 ? TouchPhase::Began : TouchPhase::Moved,
                    {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t}}});
        }
        Frame({{finger, TouchPhase::Ended, to}});
    }

    Vec2 Centre(const std::string& path) const {
        const engine::SceneObject* object = world.FindPath(path);
        EXPECT_NE(object, nullptr) << path;
        if (object == nullptr) {
            return {};
        }
        const auto corners = object->GetComponent<engine::WidgetRect>()->GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
    }
    // A button pressed and let go by a finger, then the time the screen blocks input after it.
    void PressButton(const std::string& path, float wait = 0.9f) {
        Tap(Centre(path), 9);
        runner.StepSeconds(wait);
    }
    void ChooseTool(const std::string& name) { PressButton("Canvas/ToolTray/" + name, 0.4f); }
    void ChooseColour(int index) {
        PressButton("MiniGame_Painting/Colors/Color0" + std::to_string(index + 1), 1.4f);
    }
    void ChoosePage(const std::string& name) {
        PressButton("Canvas/ToolTray/pages");
        PressButton("Canvas/PopUps/PopUpPages/AnimationHolder/page_" + name);
        ASSERT_EQ(tray->CurrentPage(), name);
    }
    void PressUndo() { PressButton("Canvas/ToolTray/undo", 0.4f); }
    void PressRedo() { PressButton("Canvas/ToolTray/redo", 0.4f); }

    engine::Rgba8 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * engine->TexWidth() + x) * 4;
        return {engine->pixels[i], engine->pixels[i + 1], engine->pixels[i + 2],
                engine->pixels[i + 3]};
    }
    engine::Rgba8 Chosen() const {
        return engine::ToRgba8(
            tray->board.Get()
                ->PaintingColors[static_cast<std::size_t>(tray->board.Get()->activeColorIndex)]);
    }
    // Pixel indexes (x + y × width) that differ between two pictures.
    std::vector<int> Changed(const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) const {
        std::vector<int> changed;
        for (std::size_t i = 0; i + 3 < a.size(); i += 4) {
            if (!std::equal(&a[i], &a[i] + 4, &b[i])) {
                changed.push_back(static_cast<int>(i / 4));
            }
        }
        return changed;
    }
    std::set<int> MaskArea(int x, int y) const { return testing_support::MaskArea(*engine, x, y); }

    ToolTray* tray = nullptr;
    paint::Tiskora* engine = nullptr;
    paint::PaintUndoManager* undo = nullptr;
};

// The screen's canvas covers the whole screen, pixel for pixel, so a touch at a screen point
// lands on the canvas pixel under it.
constexpr Vec2 kMiddle{640.5f, 400.5f};

TEST_F(PaintingToolsTest, TheBrushPaintsTheChosenColourWhereTheFingerIsInEachSize) {
    OpenPaintingScreen();
    ChooseColour(0);
    int previousWidth = 0;
    for (int size = 0; size < 3; ++size) {
        SCOPED_TRACE(size);
        PressButton("Canvas/ToolTray/size" + std::to_string(size), 0.4f);
        ASSERT_EQ(tray->CurrentTool()->Name(), "brush");
        const auto before = engine->pixels;
        const float y = 300.5f + 120.0f * static_cast<float>(size);
        Tap({640.5f, y});
        EXPECT_EQ(At(640, static_cast<int>(y)), Chosen());
        const std::vector<int> changed = Changed(before, engine->pixels);
        ASSERT_FALSE(changed.empty());
        const auto [low, high] = std::minmax_element(
            changed.begin(), changed.end(),
            [&](int a, int b) { return a % engine->TexWidth() < b % engine->TexWidth(); });
        const int width = *high % engine->TexWidth() - *low % engine->TexWidth() + 1;
        // Centred on the touch, and each size wider than the one before.
        EXPECT_NEAR((*high % engine->TexWidth() + *low % engine->TexWidth()) / 2.0, 640.0, 1.0);
        EXPECT_GT(width, previousWidth);
        previousWidth = width;
    }
}

TEST_F(PaintingToolsTest, AStampsPixelsAreCentredOnTheTouchInItsOwnOrTheChosenColours) {
    OpenPaintingScreen();
    ChooseTool("stamp");  // opens the picker
    PressButton("Canvas/PopUps/PopUpStamps/AnimationHolder/stamp0");
    ASSERT_EQ(tray->CurrentTool()->Name(), "stamp");
    const auto blank = engine->pixels;
    Tap({500.5f, 400.5f});
    const std::vector<int> changed = Changed(blank, engine->pixels);
    ASSERT_GT(changed.size(), 1000u);
    const int w = engine->TexWidth();
    int minX = w, maxX = 0, minY = engine->TexHeight(), maxY = 0;
    for (const int p : changed) {
        minX = std::min(minX, p % w);
        maxX = std::max(maxX, p % w);
        minY = std::min(minY, p / w);
        maxY = std::max(maxY, p / w);
    }
    EXPECT_NEAR((minX + maxX) / 2.0, 500.0, 3.0);
    EXPECT_NEAR((minY + maxY) / 2.0, 400.0, 6.0);  // the star's points are not symmetric
    // With the rainbow (the screen's first colour) the star keeps its own gold.
    const engine::Rgba8 middle = At(500, 400);
    EXPECT_GT(middle.r, 200);
    EXPECT_GT(middle.g, 150);
    EXPECT_LT(middle.b, 120);

    // In a palette colour the same stamp is that colour; its dark outline stays dark.
    ChooseColour(4);  // blue
    Tap({800.5f, 400.5f});
    const engine::Rgba8 tinted = At(800, 400);
    EXPECT_LT(tinted.r, 80);
    EXPECT_GT(tinted.b, 150);

    // A drag leaves a trail of stamps, one stamp's side apart, and one undo takes it back.
    const auto beforeTrail = engine->pixels;
    const std::size_t stepsBefore = undo->Steps().size();
    Drag({300.5f, 600.5f}, {900.5f, 600.5f}, 30);
    std::size_t stamped = 0;
    for (std::size_t i = stepsBefore; i < undo->Steps().size(); ++i) {
        stamped += undo->Steps()[i]->drawCoordinates.size();
    }
    EXPECT_GE(stamped, 4u);
    EXPECT_LE(stamped, 6u);
    EXPECT_FALSE(Changed(beforeTrail, engine->pixels).empty());
    PressUndo();
    EXPECT_EQ(engine->pixels, beforeTrail);
}

TEST_F(PaintingToolsTest, CrayonAndGlitterStrokesDifferFromTheBrushAndFollowTheRainbow) {
    OpenPaintingScreen();
    ChooseColour(3);  // green
    const auto strokeColours = [&](float y) {
        std::set<std::uint32_t> colours;
        for (int x = 420; x < 860; ++x) {
            const engine::Rgba8 c = At(x, static_cast<int>(y));
            colours.insert(static_cast<std::uint32_t>(c.r) << 16 | c.g << 8 | c.b);
        }
        return colours;
    };
    ChooseTool("brush");
    Drag({400.5f, 250.5f}, {880.5f, 250.5f});
    ChooseTool("crayon");
    Drag({400.5f, 400.5f}, {880.5f, 400.5f});
    ChooseTool("glitter");
    Drag({400.5f, 550.5f}, {880.5f, 550.5f});
    const auto brush = strokeColours(250.5f);
    const auto crayon = strokeColours(400.5f);
    const auto glitter = strokeColours(550.5f);
    // The brush is one flat colour; crayon grain and glitter flakes are many shades of green.
    EXPECT_EQ(brush.size(), 1u);
    EXPECT_GT(crayon.size(), 20u);
    EXPECT_GT(glitter.size(), 10u);
    EXPECT_NE(crayon, glitter);
    for (const std::uint32_t c : crayon) {
        EXPECT_GE((c >> 8) & 0xff, (c >> 16) & 0xff) << std::hex << c;  // green leads
    }
    // In the rainbow the crayon's colour changes along the stroke.
    ChooseColour(8);
    ChooseTool("crayon");
    Drag({400.5f, 650.5f}, {880.5f, 650.5f}, 40);
    const engine::Rgba8 start = At(430, 650);
    const engine::Rgba8 end = At(850, 650);
    EXPECT_GT(std::abs(start.r - end.r) + std::abs(start.g - end.g) + std::abs(start.b - end.b),
              60);
}

TEST_F(PaintingToolsTest, TheBucketFillsOneAreaOfAColouringPageInEachColour) {
    OpenPaintingScreen();
    ChoosePage("house");
    const auto page = engine->pixels;
    // The page's outlines are on the picture and in the mask layer, pure black.
    EXPECT_EQ(At(420, 300), kBlack);  // the wall's left side (x 420 in the drawing)
    ChooseTool("bucket");
    struct Case {
        Vec2 at;
        int colour;
    };
    // A window pane, then the roof.
    for (const Case& c : {Case{{485.5f, 418.5f}, 0}, Case{{640.5f, 560.5f}, 4}}) {
        SCOPED_TRACE(c.colour);
        ChooseColour(c.colour);
        const auto before = engine->pixels;
        const int x = static_cast<int>(c.at.x);
        const int y = static_cast<int>(c.at.y);
        const std::set<int> area = MaskArea(x, y);
        ASSERT_GT(area.size(), 500u);
        Tap(c.at);
        const std::vector<int> changed = Changed(before, engine->pixels);
        EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), area);
        EXPECT_EQ(At(x, y), Chosen());
    }
    // Undo takes back the roof, then the pane, byte for byte.
    const auto afterPane = [&] {
        PressUndo();
        return engine->pixels;
    }();
    EXPECT_EQ(At(640, 560), kWhite);
    EXPECT_NE(At(485, 418), kWhite);
    PressUndo();
    EXPECT_EQ(engine->pixels, page);
    PressRedo();
    EXPECT_EQ(engine->pixels, afterPane);
}

TEST_F(PaintingToolsTest, OnBlankPaperTheBucketStopsAtPaintedLines) {
    OpenPaintingScreen();
    ChooseColour(7);  // brown line
    ChooseTool("brush");
    // From the top edge down over the palette to the bottom: the paper in two halves.
    Drag({640.5f, 799.5f}, {640.5f, 0.5f}, 40);
    ChooseColour(2);
    ChooseTool("bucket");
    const auto before = engine->pixels;
    Tap({400.5f, 400.5f});
    const int w = engine->TexWidth();
    for (const int p : Changed(before, engine->pixels)) {
        ASSERT_LT(p % w, 640) << "the fill crossed the line at " << p % w << "," << p / w;
    }
    EXPECT_EQ(At(400, 400), Chosen());
    EXPECT_EQ(At(300, 700), Chosen());
    EXPECT_EQ(At(900, 400), kWhite);
}

TEST_F(PaintingToolsTest, StrokesOnAPageStayInTheirAreaAndTheEraserLeavesTheOutlines) {
    OpenPaintingScreen();
    ChoosePage("house");
    const auto page = engine->pixels;
    ChooseColour(0);
    ChooseTool("brush");
    PressButton("Canvas/ToolTray/size2", 0.4f);
    // Starts inside the door and runs out across the wall and past the house.
    Drag({640.5f, 260.5f}, {1000.5f, 260.5f}, 20);
    const std::set<int> door = MaskArea(640, 260);
    const auto painted = Changed(page, engine->pixels);
    ASSERT_FALSE(painted.empty());
    for (const int p : painted) {
        ASSERT_TRUE(door.count(p)) << "paint left the door at " << p % engine->TexWidth();
    }
    // The eraser across the door, its outline and the wall gives the paper back and keeps every
    // outline pixel.
    ChooseTool("eraser");
    const auto beforeErasing = engine->pixels;
    Drag({600.5f, 260.5f}, {760.5f, 260.5f}, 20);
    const std::vector<int> erased = Changed(beforeErasing, engine->pixels);
    ASSERT_FALSE(erased.empty());
    for (const int p : erased) {
        // Towards the paper everywhere, and the paper itself under the eraser's middle.
        for (int c = 0; c < 3; ++c) {
            ASSERT_GE(engine->pixels[static_cast<std::size_t>(p) * 4 + c],
                      beforeErasing[static_cast<std::size_t>(p) * 4 + c]);
        }
    }
    for (int x = 600; x <= 760; ++x) {
        if (page[(static_cast<std::size_t>(260) * engine->TexWidth() + x) * 4] != 0) {
            ASSERT_EQ(At(x, 260), kWhite) << x;
        }
    }
    for (std::size_t i = 0; i < page.size(); i += 4) {
        if (page[i] == 0 && page[i + 3] == 255) {
            ASSERT_EQ(engine->pixels[i], 0) << "an outline pixel was painted at " << i / 4;
        }
    }
    // Undo of the eraser gives the door's paint back.
    PressUndo();
    EXPECT_EQ(engine->pixels, beforeErasing);
}

// How evenly a straight stroke covers the paper: for each pixel column along its middle, the
// sum of paint over the column (each pixel's share of the way from the paper's colour to the
// stroke's); the largest difference of a column from the median column, as a share of the
// median.
double ColumnCoverageSpread(const paint::Tiskora& engine, engine::Rgba8 paper, engine::Rgba8 colour,
                            int fromX, int toX) {
    const int w = engine.TexWidth();
    const int h = engine.TexHeight();
    const double full = static_cast<double>(paper.r) - colour.r;
    std::vector<double> columns;
    for (int x = fromX; x <= toX; ++x) {
        double sum = 0.0;
        for (int y = 0; y < h; ++y) {
            sum += (paper.r - engine.pixels[(static_cast<std::size_t>(y) * w + x) * 4]) / full;
        }
        columns.push_back(sum);
    }
    std::vector<double> sorted = columns;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    EXPECT_GT(median, 5.0);  // a stroke is there
    double spread = 0.0;
    for (const double c : columns) {
        spread = std::max(spread, std::abs(c - median) / median);
    }
    return spread;
}

TEST_F(PaintingToolsTest, StraightStrokesCoverEveryColumnAlikeAtEverySizeAndSpeed) {
    OpenPaintingScreen();
    ChooseColour(4);  // blue: red goes from 255 to 30
    for (const std::string tool : {"brush", "eraser"}) {
        for (int size = 0; size < 3; ++size) {
            for (const float speed : {2.0f, 9.0f, 33.0f, 90.0f}) {
                for (const float rise : {0.0f, 170.0f}) {
                    SCOPED_TRACE(tool + " size " + std::to_string(size) + " speed " +
                                 std::to_string(speed) + " rise " + std::to_string(rise));
                    // Paint blue paper for the eraser to give back.
                    PressButton("Canvas/ToolTray/pages");
                    PressButton("Canvas/PopUps/PopUpPages/AnimationHolder/blank");
                    if (tool == "eraser") {
                        ChooseTool("bucket");
                        Tap({640.5f, 400.5f});
                    }
                    ChooseTool(tool);
                    PressButton("Canvas/ToolTray/size" + std::to_string(size), 0.4f);
                    const Vec2 from{250.3f, 330.7f};
                    const Vec2 to{1030.6f, 330.7f + rise};
                    Drag(from, to, static_cast<int>(780.0f / speed));
                    const double spread =
                        tool == "eraser"
                            ? ColumnCoverageSpread(*engine, Chosen(), kWhite, 350, 930)
                            : ColumnCoverageSpread(*engine, kWhite, Chosen(), 350, 930);
                    EXPECT_LE(spread, 0.015);
                }
            }
        }
    }
}

// A quick stroke's last move can arrive in the same frame as the lift.
TEST_F(PaintingToolsTest, AStrokeReachesThePointTheFingerLiftedFrom) {
    OpenPaintingScreen();
    ChooseColour(4);
    for (const std::string tool : {"brush", "crayon", "glitter"}) {
        SCOPED_TRACE(tool);
        PressButton("Canvas/ToolTray/pages");
        PressButton("Canvas/PopUps/PopUpPages/AnimationHolder/blank");
        ChooseTool(tool);
        Frame({{0, TouchPhase::Began, {300.5f, 300.5f}}});
        Frame({{0, TouchPhase::Moved, {500.5f, 300.5f}}});
        Frame({{0, TouchPhase::Ended, {900.5f, 300.5f}}});
        EXPECT_NE(At(880, 300), kWhite) << "the last stretch is painted";

        // A lift where the finger already was adds nothing; a cancelled one stops where it was.
        Frame({{0, TouchPhase::Began, {300.5f, 500.5f}}});
        Frame({{0, TouchPhase::Moved, {500.5f, 500.5f}}});
        const auto before = engine->pixels;
        Frame({{0, TouchPhase::Ended, {500.5f, 500.5f}}});
        EXPECT_TRUE(engine->pixels == before);
        Frame({{0, TouchPhase::Began, {300.5f, 600.5f}}});
        Frame({{0, TouchPhase::Moved, {500.5f, 600.5f}}});
        Frame({{0, TouchPhase::Canceled, {900.5f, 600.5f}}});
        EXPECT_EQ(At(880, 600), kWhite);
    }
}

TEST_F(PaintingToolsTest, UndoAfterEachToolRestoresThePictureBeforeIt) {
    OpenPaintingScreen();
    ChooseColour(5);
    std::vector<std::vector<std::uint8_t>> pictures{engine->pixels};
    const auto use = [&](const std::string& tool, Vec2 from, Vec2 to) {
        ChooseTool(tool);
        if (tool == "stamp") {
            PressButton("Canvas/PopUps/PopUpStamps/AnimationHolder/stamp4");
        }
        Drag(from, to);
        ASSERT_NE(engine->pixels, pictures.back()) << tool;
        pictures.push_back(engine->pixels);
    };
    use("brush", {400.5f, 300.5f}, {800.5f, 500.5f});
    use("crayon", {400.5f, 500.5f}, {800.5f, 300.5f});
    use("glitter", {400.5f, 600.5f}, {800.5f, 600.5f});
    use("stamp", {450.5f, 200.5f}, {700.5f, 200.5f});
    use("eraser", {500.5f, 250.5f}, {700.5f, 550.5f});
    ChooseTool("bucket");
    Tap({900.5f, 700.5f});
    pictures.push_back(engine->pixels);
    ASSERT_TRUE(tray->CanUndo());
    for (std::size_t i = pictures.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        PressUndo();
        const std::vector<int> differ = Changed(engine->pixels, pictures[i - 1]);
        ASSERT_TRUE(differ.empty())
            << differ.size() << " pixels differ, first at " << differ.front() % engine->TexWidth()
            << "," << differ.front() / engine->TexWidth();
    }
    EXPECT_FALSE(tray->CanUndo());
    EXPECT_TRUE(tray->CanRedo());
    // Pressing undo with nothing to undo changes nothing; redo comes back step by step.
    PressUndo();
    EXPECT_EQ(engine->pixels, pictures.front());
    for (std::size_t i = 1; i < pictures.size(); ++i) {
        PressRedo();
        ASSERT_EQ(engine->pixels, pictures[i]) << i;
    }
    EXPECT_FALSE(tray->CanRedo());
}

TEST_F(PaintingToolsTest, UndoOnAPageRepaintsStrokesHeldInTheirAreasAfterFills) {
    OpenPaintingScreen();
    ChoosePage("house");
    std::vector<std::vector<std::uint8_t>> pictures{engine->pixels};
    ChooseColour(0);
    ChooseTool("bucket");
    Tap({640.5f, 560.5f});  // the roof
    pictures.push_back(engine->pixels);
    // A crayon line held in the wall, across the door, after the fill's visited set became the
    // engine's lock mask; then a stroke in another area, and the eraser.
    ChooseColour(2);
    ChooseTool("crayon");
    Drag({440.5f, 240.5f}, {850.5f, 240.5f}, 30);
    pictures.push_back(engine->pixels);
    ChooseTool("brush");
    Drag({300.5f, 700.5f}, {560.5f, 740.5f}, 20);  // the sky, left of the roof
    pictures.push_back(engine->pixels);
    ChooseTool("eraser");
    Drag({500.5f, 240.5f}, {620.5f, 560.5f}, 20);
    pictures.push_back(engine->pixels);
    for (std::size_t i = pictures.size() - 1; i > 0; --i) {
        SCOPED_TRACE(i);
        PressUndo();
        ASSERT_EQ(Changed(engine->pixels, pictures[i - 1]).size(), 0u);
    }
}

TEST_F(PaintingToolsTest, EachToolButtonSpeaksWithItsOwnSoundAndShowsTheChoice) {
    OpenPaintingScreen();  // in the effects sound mode
    for (const std::string tool : {"brush", "crayon", "glitter", "bucket", "eraser"}) {
        SCOPED_TRACE(tool);
        engine::SceneObject* button = world.FindPath("Canvas/ToolTray/" + tool);
        ASSERT_NE(button, nullptr);
        auto* voice = button->GetComponent<engine::SoundSource>();
        ASSERT_NE(voice, nullptr);
        Tap(Centre("Canvas/ToolTray/" + tool), 9);
        EXPECT_TRUE(voice->IsPlaying());
        runner.StepSeconds(0.5);
        EXPECT_EQ(tray->CurrentTool()->Name(), tool);
        // Raised and tinted like the chosen colour; the others are not.
        EXPECT_GT(button->localScale.x, 1.0f);
        EXPECT_EQ(world.FindPath("Canvas/ToolTray/stamp")->localScale.x, 1.0f);
    }
    // Nothing to undo or redo yet: both arrows look pressed out.
    const auto tint = [&](const std::string& name) {
        return world.FindPath("Canvas/ToolTray/" + name)->GetComponent<engine::Image>()->color;
    };
    EXPECT_EQ(tint("undo"), tray->UnavailableTint);
    EXPECT_EQ(tint("redo"), tray->UnavailableTint);
    ChooseTool("brush");
    Tap(kMiddle);
    EXPECT_EQ(tint("undo"), tray->IdleTint);
    PressUndo();
    EXPECT_EQ(tint("undo"), tray->UnavailableTint);
    EXPECT_EQ(tint("redo"), tray->IdleTint);
}

TEST_F(PaintingToolsTest, APageKeepsItsOutlinesAndAreasWhenTheScreenTurns) {
    OpenPaintingScreen();
    ChoosePage("house");
    ChooseColour(0);
    ChooseTool("bucket");
    Tap({640.5f, 560.5f});  // the roof
    const auto painted = engine->pixels;
    world.SetScreen({800, 1280});
    runner.StepSeconds(0.5);
    // The page keeps its own size and pixels; the turned screen shows it fitted across its width.
    const int w = engine->TexWidth();
    const int h = engine->TexHeight();
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 800);
    ASSERT_EQ(engine->pixels, painted);
    ASSERT_EQ(engine->maskPixels.size(), engine->pixels.size());
    // Every outline of the mask layer is pure black on the picture too, and the red roof is
    // kept; the bucket still fills exactly one area of the mask.
    std::size_t red = 0;
    for (std::size_t i = 0; i < engine->pixels.size(); i += 4) {
        if (engine->maskPixels[i] == 0) {
            ASSERT_EQ(engine->pixels[i], 0) << i / 4;
        }
        red += engine->pixels[i] > 200 && engine->pixels[i + 1] < 80 ? 1 : 0;
    }
    EXPECT_GT(red, 2000u);
    // A window pane. The screen is 0.625 of the reference across, so its canvas is 1280 x 2048
    // units and the page sits in the middle of it, from 624 units up.
    const int x = 485;
    const int y = 418;
    const std::set<int> pane = MaskArea(x, y);
    ASSERT_GT(pane.size(), 100u);
    ASSERT_EQ(engine->pixels[(static_cast<std::size_t>(y) * w + x) * 4], 255);
    tray->SelectTool("bucket");
    const auto before = engine->pixels;
    Tap({(static_cast<float>(x) + 0.5f) * 0.625f,
         (624.0f + static_cast<float>(y) + 0.5f) * 0.625f});
    const std::vector<int> changed = Changed(before, engine->pixels);
    EXPECT_EQ(std::set<int>(changed.begin(), changed.end()), pane);
}

TEST_F(PaintingToolsTest, ARainbowStrokeIsOneUndo) {
    OpenPaintingScreen();
    ChooseColour(8);
    ChooseTool("brush");
    const auto blank = engine->pixels;
    Drag({400.5f, 400.5f}, {900.5f, 420.5f}, 60);
    // The rainbow changes colour along the stroke, so it is recorded in several steps...
    EXPECT_GT(undo->Steps().size(), 1u);
    // ...that one press of undo takes back together.
    PressUndo();
    EXPECT_EQ(engine->pixels, blank);
}

TEST_F(PaintingToolsTest, ChoosingAnotherToolWhileAFingerPaintsKeepsItsStrokeWhole) {
    OpenPaintingScreen();
    ChooseColour(0);
    ChooseTool("brush");
    const auto blank = engine->pixels;
    const Vec2 crayonButton = Centre("Canvas/ToolTray/crayon");
    // Finger 0 paints from left to right; half way finger 1 taps the crayon.
    for (int i = 0; i <= 30; ++i) {
        const Vec2 at{400.5f + 16.0f * static_cast<float>(i), 400.5f};
        std::vector<engine::Touch> touches{{0, i == 0 ? TouchPhase::Began : TouchPhase::Moved, at}};
        if (i == 15) {
            touches.push_back({1, TouchPhase::Began, crayonButton});
        } else if (i == 16) {
            touches.push_back({1, TouchPhase::Ended, crayonButton});
        }
        Frame(touches);
    }
    Frame({{0, TouchPhase::Ended, {880.5f, 400.5f}}});
    EXPECT_EQ(tray->CurrentTool()->Name(), "crayon");
    // The whole line is the brush's flat red, without a gap.
    for (int x = 400; x <= 880; ++x) {
        ASSERT_EQ(At(x, 400), Chosen()) << x;
    }
    // The next stroke is the crayon's, and one undo each takes them back.
    Drag({400.5f, 500.5f}, {880.5f, 500.5f});
    EXPECT_NE(At(600, 500), kWhite);
    PressUndo();
    PressUndo();
    EXPECT_EQ(engine->pixels, blank);
}

TEST_F(PaintingToolsTest, EveryToolPaintsInSingleTouchModeAndWithManyFingers) {
    OpenPaintingScreen();
    ChooseColour(1);
    ChooseTool("brush");
    // Ten fingers at once, in multi-touch mode.
    std::vector<engine::Touch> down;
    std::vector<engine::Touch> up;
    for (int f = 0; f < 10; ++f) {
        const Vec2 at{300.5f + 60.0f * static_cast<float>(f), 300.5f};
        down.push_back({f, TouchPhase::Began, at});
        up.push_back({f, TouchPhase::Ended, at});
    }
    Frame(down);
    Frame(up);
    for (int f = 0; f < 10; ++f) {
        EXPECT_EQ(At(300 + 60 * f, 300), Chosen()) << f;
    }
    PressButton("Canvas/ButtonSingleTouch", 0.5f);
    for (const std::string tool : {"brush", "crayon", "glitter", "eraser", "stamp", "bucket"}) {
        SCOPED_TRACE(tool);
        ChooseTool(tool);
        if (tool == "stamp") {
            PressButton("Canvas/PopUps/PopUpStamps/AnimationHolder/stamp1");
        }
        const auto before = engine->pixels;
        if (tool == "bucket") {
            Tap({640.5f, 700.5f});  // on paper the other tools have left white
        } else {
            Drag({350.5f, 500.5f}, {900.5f, 500.5f});
        }
        EXPECT_NE(engine->pixels, before);
        if (tool == "eraser") {
            EXPECT_EQ(At(600, 500), kWhite);
        }
    }
}

TEST_F(PaintingToolsTest, APageChosenOnAnotherScreenIsTheNewPicture) {
    ToolTray::pendingPage = "rocket";
    OpenPaintingScreen();
    EXPECT_EQ(tray->CurrentPage(), "rocket");
    EXPECT_FALSE(tray->CanUndo());
    // Clear-all on a page starts the page again, outlines and all.
    const auto page = engine->pixels;
    ChooseTool("bucket");
    Tap({640.5f, 470.5f});  // the rocket's window
    ASSERT_NE(engine->pixels, page);
    PressButton("Canvas/ButtonOptions");
    PressButton("Canvas/PopUps/PopUpOptions/AnimationHolder/ButtonClearAll");
    EXPECT_EQ(engine->pixels, page);
    // Blank paper from the picker.
    PressButton("Canvas/ToolTray/pages");
    PressButton("Canvas/PopUps/PopUpPages/AnimationHolder/blank");
    EXPECT_EQ(tray->CurrentPage(), "");
    EXPECT_TRUE(std::all_of(engine->pixels.begin(), engine->pixels.end(),
                            [](std::uint8_t b) { return b == 255; }));
}

TEST_F(PaintingToolsTest, TheHomeScreensPagePickerOpensThePaintingScreenOnThePage) {
    ASSERT_TRUE(world.LoadScene("Intro"));
    runner.StepFrames(3);
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.StepSeconds(1.5);
    // The gallery's new-picture card offers the papers first.
    engine::SceneObject* newPicture = world.FindPath("Canvas/Gallery/Content/NewPicture");
    ASSERT_NE(newPicture, nullptr);
    ASSERT_TRUE(newPicture->GetComponent<engine::Button>()->Click());
    runner.StepSeconds(0.6);
    EXPECT_EQ(world.LastLoadedSceneName(), "HomeScene") << "the child chooses the paper first";
    engine::SceneObject* castle =
        world.FindPath("PagePicker/PopUpPages/AnimationHolder/page_castle");
    ASSERT_NE(castle, nullptr);
    ASSERT_TRUE(castle->GetComponent<engine::Button>()->Click());
    for (int frame = 0; frame < 600 && world.LastLoadedSceneName() != "PaintingScene"; ++frame) {
        runner.Step();
    }
    ASSERT_EQ(world.LastLoadedSceneName(), "PaintingScene");
    runner.StepSeconds(1.0);
    tray = world.FindComponent<ToolTray>();
    ASSERT_NE(tray, nullptr);
    EXPECT_EQ(tray->CurrentPage(), "castle");
    EXPECT_FALSE(ToolTray::pendingPage.has_value());
}

}  // namespace
