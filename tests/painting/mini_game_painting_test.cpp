// The painting board on a small canvas: start-up, the palette and its animation, the rainbow,
// clearing and the picture kept for the next visit.
#include "painting/mini_game_painting.hpp"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/raw_image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "support/world_fixture.hpp"

namespace {

using painting::MiniGamePainting;

// Entry i belongs to the button named Color0(i+1), so the order matters: entry 2 is Color03. The
// white at index 8 is the rainbow's entry, which shows for one step only before the cycle paints
// over it.
constexpr std::array<engine::Rgba8, 9> kPalette{{{230, 30, 40, 255},
                                                 {250, 140, 20, 255},
                                                 {250, 220, 30, 255},
                                                 {60, 180, 60, 255},
                                                 {40, 110, 230, 255},
                                                 {140, 70, 200, 255},
                                                 {250, 110, 180, 255},
                                                 {130, 80, 40, 255},
                                                 {255, 255, 255, 255}}};

// One frame per fixed step, so that frames count animation steps.
class BoardTest : public fp::test::WorldTest {
  protected:
    BoardTest() {
        // Without this, a Step could run no fixed step or several, and the tests below that expect
        // a result after exactly four frames would no longer hold.
        runner.SetFrameSeconds(world.Time().fixedDeltaTime);
        scene = paint::BuildCanvasScene(world, {});
        engine::RootCanvas& root = engine::RootCanvas::Create(world, "Canvas");
        // The opening test reads this size back as the 64 x 48 texture.
        root.SetReferenceResolution({64.0f, 48.0f});
        engine::SceneObject& boardObject = world.CreateObject("MiniGame_Painting");
        engine::SceneObject& colors = world.CreateObject("Colors", &boardObject);
        for (int i = 0; i < 9; ++i) {
            // These names must equal what PaletteButtonPath builds, under
            // MiniGame_Painting/Colors. The literal zero suits nine buttons only: a tenth would be
            // Color010 here but Color10 there.
            buttons.push_back(&world.CreateObject("Color0" + std::to_string(i + 1), &colors));
        }
        board = &boardObject.AddComponent<MiniGamePainting>();
        board->paintEngine = scene.tiskora;
        board->brush = engine::MakeTexture(8, 8);
        for (engine::Rgba8 colour : kPalette) {
            board->PaintingColors.push_back(engine::ToColorF(colour));
        }
        engine::SceneObject& picture = world.CreateObject("Board", &boardObject);
        boardImage = &picture.AddComponent<engine::RawImage>();
        // Starts hidden, so that the first ShowRoom call has something to turn on.
        boardImage->SetEnabled(false);
        board->PanitingBoard = boardImage;
    }
    // The kept picture is static and outlives the world, so it is dropped here; otherwise the
    // picture of a closed board would reach the next test's board.
    ~BoardTest() override { MiniGamePainting::tmpDrawingTex.reset(); }

    // Passes the 0.2 s mark at which the board gets ready; before it drawing is still disabled.
    void OpenScreen() { runner.StepSeconds(0.25); }
    // Starts a change and runs the frame in which it starts.
    float Scale(int index) const { return buttons[static_cast<std::size_t>(index)]->localScale.x; }
    paint::Tiskora& T() { return *scene.tiskora; }

    paint::CanvasScene scene;
    MiniGamePainting* board = nullptr;
    engine::RawImage* boardImage = nullptr;
    // Index i is the button of palette entry i, so Scale(i) and kPalette[i] speak of the same
    // choice.
    std::vector<engine::SceneObject*> buttons;
};

TEST_F(BoardTest, OpeningPreparesAWhiteSurfaceOfTheCanvasSizeAndTheFirstColour) {
    // Set against the expected result, so that the later false shows that opening turned it off.
    T().useLockArea = true;
    runner.StepSeconds(0.15);
    EXPECT_FALSE(T().drawEnabled) << "nothing before 0.2 s";
    runner.StepSeconds(0.1);
    EXPECT_EQ(T().TexWidth(), 64);
    EXPECT_EQ(T().TexHeight(), 48);
    EXPECT_TRUE(T().drawEnabled);
    EXPECT_FALSE(T().useLockArea);
    EXPECT_EQ(T().paintColor, kPalette[0]);
    EXPECT_EQ(T().customBrush, board->brush);
    EXPECT_FALSE(T().useAdditiveColors);
    EXPECT_FALSE(T().useCustomBrushAlpha);
    // Alpha is checked along with the colours: the surface is opaque white.
    for (std::uint8_t byte : T().pixels) {
        ASSERT_EQ(byte, 255);
    }
}

TEST_F(BoardTest, PaletteButtonPathsArePaddedToTwoDigits) {
    EXPECT_EQ(MiniGamePainting::PaletteButtonPath(0), "MiniGame_Painting/Colors/Color01");
    EXPECT_EQ(MiniGamePainting::PaletteButtonPath(8), "MiniGame_Painting/Colors/Color09");
    // The index counts from zero and the name from one. Index 11 lies beyond the nine colours, and
    // a path is still built for it.
    EXPECT_EQ(MiniGamePainting::PaletteButtonPath(11), "MiniGame_Painting/Colors/Color12");
}

TEST_F(BoardTest, RainbowFollowsItsSequenceFromTheDefaultsOnlyWhileSelected) {
    OpenScreen();
    // A colour found in neither the palette nor the rainbow, so a write of either kind would show.
    T().paintColor = {1, 2, 3, 4};
    runner.Step();
    EXPECT_EQ(T().paintColor, (engine::Rgba8{1, 2, 3, 4})) << "index 5 does not cycle";

    // Set directly, without ChangeColor, so no button animation or palette write mixes with the
    // cycle.
    board->activeColorIndex = MiniGamePainting::kRainbowIndex;
    // Each channel moves by 5 a step and turns at 255: blue goes 245, 250, 255 and then back to
    // 250, while red and green still climb.
    const std::array<engine::Rgba8, 4> expected{
        {{5, 125, 245, 255}, {10, 130, 250, 255}, {15, 135, 255, 255}, {20, 140, 250, 255}}};
    for (engine::Rgba8 colour : expected) {
        runner.Step();
        EXPECT_EQ(T().paintColor, colour);
    }
    // A literal run of the rule over many steps: every channel on multiples of 5 in 5..255.
    int minimum = 255;
    int maximum = 0;
    // From 5 up to 255 is 50 steps and the way back another 50, so 400 steps take each channel
    // through its range four times.
    for (int step = 0; step < 400; ++step) {
        runner.Step();
        for (std::uint8_t channel : {T().paintColor.r, T().paintColor.g, T().paintColor.b}) {
            ASSERT_EQ(channel % 5, 0);
            minimum = std::min<int>(minimum, channel);
            maximum = std::max<int>(maximum, channel);
        }
    }
    EXPECT_EQ(minimum, 5);
    EXPECT_EQ(maximum, 255);
}

TEST_F(BoardTest, ChangeAnimatesBothButtonsOverFourFixedStepsThenApplies) {
    OpenScreen();
    const engine::Rgba8 before = T().paintColor;
    board->ChangeColor(2);
    // The index changes at once, while the paint colour waits for the end of the animation.
    EXPECT_EQ(board->activeColorIndex, 2);
    EXPECT_FALSE(board->bEnableChangeColor);
    // Color06 stands at 1.0 in this scene, yet its first step gives 1.15: the animation writes
    // scales counted down from 1.2 and does not subtract from the current one.
    const std::array<float, 4> oldScales{1.15f, 1.1f, 1.05f, 1.0f};
    const std::array<float, 4> newScales{1.05f, 1.1f, 1.15f, 1.2f};
    for (std::size_t i = 0; i < 4; ++i) {
        // Checked before each step, so the old colour must last through three steps and give way
        // in the fourth.
        EXPECT_EQ(T().paintColor, before) << "step " << i;
        runner.Step();
        EXPECT_FLOAT_EQ(Scale(5), oldScales[i]) << "the default selection, Color06, shrinks";
        EXPECT_FLOAT_EQ(Scale(2), newScales[i]);
    }
    EXPECT_EQ(T().paintColor, kPalette[2]);
    EXPECT_FLOAT_EQ(buttons[2]->localScale.y, 1.2f);
    EXPECT_FLOAT_EQ(buttons[2]->localScale.z, 1.2f);
}

TEST_F(BoardTest, ChangesAreIgnoredWhileOneRunsIncludingItsPause) {
    OpenScreen();
    board->ChangeColor(1);
    runner.StepFrames(4);  // animation done, colour applied, the pause runs
    board->ChangeColor(3);
    // The pause is bracketed: 0.4 s after the animation a change is still refused, and at 0.55 s
    // it is accepted.
    runner.StepSeconds(0.4);
    board->ChangeColor(3);
    EXPECT_EQ(board->activeColorIndex, 1);
    EXPECT_EQ(T().paintColor, kPalette[1]);
    // A refused change must not move its button either.
    EXPECT_FLOAT_EQ(Scale(3), 1.0f);
    runner.StepSeconds(0.15);
    EXPECT_TRUE(board->bEnableChangeColor);
    board->ChangeColor(3);
    EXPECT_EQ(board->activeColorIndex, 3);
}

TEST_F(BoardTest, TheActiveIndexOrOneOutsideThePaletteChangesNothing) {
    OpenScreen();
    // The active index, one below the range, one just past the nine entries and one far beyond.
    for (int index : {5, -1, 9, 1000}) {
        board->ChangeColor(index);
        // One frame more than a whole animation, so a change that had wrongly begun would have
        // left its mark on the scales.
        runner.StepFrames(5);
        EXPECT_EQ(board->activeColorIndex, 5) << index;
        EXPECT_TRUE(board->bEnableChangeColor) << index;
        for (int i = 0; i < 9; ++i) {
            EXPECT_FLOAT_EQ(Scale(i), 1.0f) << index;
        }
    }
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "is not in the palette"));
}

TEST_F(BoardTest, LeavingTheRainbowKeepsItsLastColourUntilTheAnimationEnds) {
    OpenScreen();
    board->activeColorIndex = MiniGamePainting::kRainbowIndex;
    runner.StepFrames(3);
    // Three steps into the cycle this is {15, 135, 255}. ChangeColor(0) moves the active index at
    // once, which stops the cycle, so the colour stands still until the fourth step writes entry
    // 0.
    const engine::Rgba8 lastRainbow = T().paintColor;
    board->ChangeColor(0);
    for (int i = 0; i < 3; ++i) {
        runner.Step();
        EXPECT_EQ(T().paintColor, lastRainbow);
    }
    runner.Step();
    EXPECT_EQ(T().paintColor, kPalette[0]);
}

TEST_F(BoardTest, ChoosingTheRainbowCyclesFromTheNextStepAndItsPaletteEntryHoldsOneStep) {
    OpenScreen();
    board->ChangeColor(MiniGamePainting::kRainbowIndex);
    runner.Step();
    EXPECT_EQ(T().paintColor, (engine::Rgba8{5, 125, 245, 255}));
    runner.StepFrames(3);
    // The routine's write of the palette entry follows the cycle's write in the same step.
    EXPECT_EQ(T().paintColor, kPalette[8]);
    runner.Step();
    // The cycle keeps its own place and does not continue from the paint colour: step four would
    // have shown {20, 140, 250} under the white, and step five goes on from there.
    EXPECT_EQ(T().paintColor, (engine::Rgba8{25, 145, 245, 255}));
}

TEST_F(BoardTest, EraserClearsTheCanvasToWhite) {
    OpenScreen();
    // No byte is 255 beforehand, so only the eraser can have produced the white.
    T().pixels.assign(T().pixels.size(), 7);
    board->Eraser();
    for (std::uint8_t byte : T().pixels) {
        ASSERT_EQ(byte, 255);
    }
    // The texture is checked apart from the pixel array and without running a frame: Eraser must
    // update both itself.
    EXPECT_EQ(T().tex->RawData()[0], 255);
}

TEST_F(BoardTest, ShowRoomTogglesThePictureOnTheBoard) {
    OpenScreen();
    board->ShowRoom();
    EXPECT_TRUE(boardImage->Enabled());
    // The board shows the painting's own texture, not another one holding a copy.
    EXPECT_EQ(boardImage->texture, T().tex);
    EXPECT_TRUE(board->bShowRoom);
    board->ShowRoom();
    EXPECT_FALSE(boardImage->Enabled());
    EXPECT_FALSE(board->bShowRoom);
}

TEST_F(BoardTest, AClosedBoardHandsItsPictureToTheNextPaintingScene) {
    OpenScreen();
    const engine::TextureHandle picture = T().tex;
    board->btnClosePaintingClick();
    EXPECT_FALSE(board->Object().ActiveSelf());
    EXPECT_EQ(MiniGamePainting::tmpDrawingTex, picture);

    // A second world stands for the next visit. It shares nothing with the first but the static
    // handle, so the picture can only have come that way.
    engine::World next;
    next.SetLogToStderr(false);
    engine::HeadlessRunner nextRunner(next);
    paint::BuildCanvasScene(next, {});
    auto& nextBoard = next.CreateObject("MiniGame_Painting").AddComponent<MiniGamePainting>();
    auto& image = next.CreateObject("Board").AddComponent<engine::RawImage>();
    nextBoard.PanitingBoard = image;
    // The kept picture is put on the board during the same opening period as in OpenScreen.
    nextRunner.StepSeconds(0.25);
    EXPECT_EQ(image.texture, picture);
}

}  // namespace
