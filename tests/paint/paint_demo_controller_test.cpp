// The demo controller driving a headless engine: what each button's operation sets up, lock
// mode, undo, redo and reset.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "paint/paint_demo_controller.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/texture_bytes.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::LogLevel;
using paint::BrushProperties;
using paint::DrawMode;
using Bytes = std::vector<std::uint8_t>;

// The canvas, the surface and the mask texture share this size. The mask changes at column 16, so
// taps at x = 4 or 6 fall in its transparent half and a tap at x = 20 in the opaque one.
constexpr int kWidth = 32;
constexpr int kHeight = 24;

// Red rises with x and green with y, so a pixel's colour tells its position and a copy that is
// shifted or cut at the wrong corner shows up. The constant blue tells the textures of the tests
// apart.
engine::TextureHandle Gradient(int width, int height, float blue) {
    auto texture = engine::MakeTexture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            texture->SetPixel(x, y,
                              {static_cast<float>(x) / static_cast<float>(width),
                               static_cast<float>(y) / static_cast<float>(height), blue, 1.0f});
        }
    }
    return texture;
}

// Holds a canvas with engine, undo manager and demo controller. The pointers stay null until a
// test calls BuildDemo, which therefore has to come first in the test's body.
class DemoTest : public TiskoraTest {
  protected:
    // The engine (with its undo manager) is started first unless `beforeStartUp`, then the
    // demo is added and its start hook runs in the next frame.
    void BuildDemo(bool beforeStartUp = false) {
        scene = paint::BuildCanvasScene(world, Sized(kWidth, kHeight));
        // The manager joins before StartUp, so the engine already has undo switched on when its
        // own start-up runs.
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        if (!beforeStartUp) {
            StartUp();
        }
        demo = &scene.cameraObject->AddComponent<paint::PaintDemoController>();
        demo->paintEngine = scene.tiskora;
        demo->undoManager = manager;
        demo->paintSurface = Gradient(kWidth, kHeight, 0.25f);
        demo->maskTexture = engine::MakeTexture(kWidth, kHeight);  // transparent...
        for (int y = 0; y < kHeight; ++y) {
            for (int x = kWidth / 2; x < kWidth; ++x) {
                demo->maskTexture->SetPixel(x, y, {0, 0, 0, 1});  // ...right half opaque black
            }
        }
        demo->brushExample1 = Gradient(5, 5, 1.0f);
        demo->patternExample1 = Gradient(4, 4, 0.5f);
        sheet = Gradient(8, 8, 0.75f);
        // The rectangle reads x, y, width, height: a piece 4 wide and 3 high whose pixel (0, 0) is
        // pixel (2, 2) of the sheet.
        demo->patternSprite = {sheet, {2, 2, 4, 3}};
        demo->patternSprite2 = {sheet, {0, 0, 3, 3}};
        // The demo's start hook runs in this frame and works from the fields set above, so they
        // must be complete by now. patternExample2 is left unset on purpose, since the hook makes
        // it.
        runner.Step();
        if (beforeStartUp) {
            StartUp();
        }
    }

    // A press takes two frames, one with the pointer going down and one with it lifted at the same
    // pixel, so no stroke arises between them.
    void Tap(int x, int y) {
        runner.Step(PointerFrame(true, true, false, Centre(x, y)));
        runner.Step(PointerFrame(false, false, true, Centre(x, y)));
    }

    // Groups the three engine flags that lock mode governs, so that one EXPECT_EQ checks them
    // together.
    struct LockFlags {
        bool useLockArea, useMaskLayerOnly, useThreshold;
        friend bool operator==(const LockFlags&, const LockFlags&) = default;
    };
    LockFlags Flags() { return {T().useLockArea, T().useMaskLayerOnly, T().useThreshold}; }

    paint::PaintUndoManager* manager = nullptr;
    paint::PaintDemoController* demo = nullptr;
    engine::TextureHandle sheet;
};

TEST_F(DemoTest, StartMakesTheSecondPatternAndResetsToThePaintSurface) {
    BuildDemo();
    ASSERT_TRUE(demo->patternExample2);
    EXPECT_EQ(demo->patternExample2->Width(), 3);
    // patternSprite2 starts at the sheet's corner, so the same coordinates are valid in the
    // cut-out and in the sheet.
    EXPECT_EQ(demo->patternExample2->GetPixel(1, 2), sheet->GetPixel(1, 2));
    EXPECT_TRUE(T().pixels == paint::ReadTextureRgba(*demo->paintSurface));
    EXPECT_TRUE(Bytes(T().UndoPixels().begin(), T().UndoPixels().end()) == T().pixels)
        << "the new surface is the undo snapshot";
    EXPECT_TRUE(T().drawEnabled);
    EXPECT_EQ(Flags(), (LockFlags{false, false, false}));
    EXPECT_FALSE(demo->LockMode());
}

TEST_F(DemoTest, AStartBeforeTheEnginesOwnStartUpLeavesTheSurfaceAsTheClearingImage) {
    // The engine's start-up comes 0.1 s after the demo's start: it clears the canvas, and the
    // demo's surface stays only as the picture that ClearImageWithImage brings back.
    BuildDemo(true);
    const Bytes surface = paint::ReadTextureRgba(*demo->paintSurface);
    EXPECT_EQ(PaintedCount(), 0);
    EXPECT_TRUE(Bytes(T().ClearPixels().begin(), T().ClearPixels().end()) == surface);
    T().ClearImageWithImage();
    EXPECT_TRUE(T().pixels == surface);
}

// The cases share one engine and run in the order of the table. SetUpVectorBrushType, for one,
// sets no pattern of its own and is expected to find patternExample2, left there by the row before
// it. Reordering the rows would change the expected patterns.
TEST_F(DemoTest, EachSetUpGivesTheEngineItsBrush) {
    BuildDemo();
    struct Case {
        const char* operation;
        DrawMode drawMode;
        BrushProperties brushMode;
        engine::Rgba8 paintColor;
        bool additive, canDrawOnBlack, brushAlpha;
        int brushSize;
        engine::TextureHandle pattern;  // the pattern the engine holds afterwards
    };
    const engine::Rgba8 blue{0, 0, 255, 255};
    const engine::Rgba8 red{255, 0, 0, 255};
    const std::vector<Case> cases{
        {"SetUpBitmapBrushType1", DrawMode::CustomBrush, BrushProperties::Default, blue, false,
         true, false, 24, nullptr},
        {"SetUpBitmapBrushType3", DrawMode::CustomBrush, BrushProperties::Pattern, blue, false,
         true, false, 24, demo->patternExample2},
        {"SetUpVectorBrushType", DrawMode::Default, BrushProperties::Default, red, false, false,
         false, 32, demo->patternExample2},
        {"SetUpVectorBrushType2", DrawMode::Default, BrushProperties::Pattern, red, false, false,
         false, 32, demo->patternExample1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        EXPECT_TRUE(demo->Invoke(c.operation));
        EXPECT_EQ(T().drawMode, c.drawMode);
        EXPECT_EQ(T().brushMode, c.brushMode);
        EXPECT_EQ(T().paintColor, c.paintColor) << "the gray of the pattern set-up is not taken";
        EXPECT_EQ(T().useAdditiveColors, c.additive);
        EXPECT_EQ(T().canDrawOnBlack, c.canDrawOnBlack);
        EXPECT_EQ(T().useCustomBrushAlpha, c.brushAlpha);
        EXPECT_EQ(T().brushSize, c.brushSize);
        EXPECT_EQ(T().pattenTexture, c.pattern);
        EXPECT_EQ(T().customBrush, demo->brushExample1);
        EXPECT_TRUE(T().drawEnabled);
        EXPECT_FALSE(T().useLockArea);
    }

    // Checked apart from the table because its pattern is a texture made during the call, so there
    // is no handle to expect beforehand; size and content are compared instead.
    demo->SetUpBitmapBrushType2();
    EXPECT_EQ(T().brushMode, BrushProperties::Pattern);
    ASSERT_TRUE(T().pattenTexture);
    EXPECT_EQ(T().CustomPatternWidth(), 4);
    EXPECT_EQ(T().CustomPatternHeight(), 3);
    EXPECT_EQ(T().pattenTexture->GetPixel(0, 0), sheet->GetPixel(2, 2))
        << "a new texture cut from patternSprite";
}

TEST_F(DemoTest, TheFloodFillSetUpKeepsTheBrushModeAndFillsInPlainGreen) {
    BuildDemo();
    // This leaves BrushProperties::Pattern behind, which the fill set-up is then shown to keep.
    // The solid green further down proves that the fill pays no heed to it.
    demo->SetUpVectorBrushType2();
    demo->SetUpFloodFillBrush();
    EXPECT_EQ(T().drawMode, DrawMode::FloodFill);
    EXPECT_EQ(T().brushMode, BrushProperties::Pattern);
    EXPECT_EQ(Flags(), (LockFlags{false, false, false}));
    // The gradient surface would stop a fill after few pixels. A cleared canvas is one region, so
    // a tap at (5, 5) must reach (20, 20).
    T().ClearImage();
    Tap(5, 5);
    EXPECT_EQ(PixelAt(20, 20), (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "FloodFill"));
}

TEST_F(DemoTest, LockModeMakesPressesAndFillsFollowTheMaskLayer) {
    BuildDemo();
    // A drawing brush comes first, because with it a press in lock mode builds a lock mask,
    // whereas the fill brush chosen later fills through the mask layer.
    demo->SetUpVectorBrushType();
    demo->ToggleLockMask();
    EXPECT_TRUE(demo->LockMode());
    EXPECT_EQ(Flags(), (LockFlags{true, true, true}));
    EXPECT_TRUE(T().maskPixels == paint::ReadTextureRgba(*demo->maskTexture));

    Tap(4, 4);
    EXPECT_EQ(log.Count(LogLevel::Info, "LockAreaFillWithThresholdMaskOnly"), 1);
    const auto lock = T().LockMaskPixels();
    int marked = 0;
    // A pixel takes four bytes and only the first carries the mark, hence the step of 4. Index 260
    // is pixel 65, which is column 1 of row 2 and so belongs to the left half.
    for (std::size_t i = 0; i < lock.size(); i += 4) {
        const bool leftHalf = static_cast<int>(i / 4) % kWidth < kWidth / 2;
        EXPECT_EQ(lock[i], leftHalf ? 1 : 0);
        marked += lock[i];
    }
    // The marks are ones, so their sum is the number of locked pixels: 16 × 24 = 384.
    EXPECT_EQ(marked, kWidth / 2 * kHeight);

    demo->SetUpFloodFillBrush();  // switches the flags off but not lock mode
    EXPECT_TRUE(demo->LockMode());
    demo->ToggleLockMask();
    EXPECT_FALSE(demo->LockMode()) << "the next toggle switches lock mode off";
    EXPECT_EQ(Flags(), (LockFlags{false, false, false}));
    // Lock mode is on again while the draw mode is still FloodFill, so the tap below becomes a
    // fill bounded by the mask layer.
    demo->ToggleLockMask();
    T().ClearImage();
    Tap(6, 6);
    EXPECT_EQ(log.Count(LogLevel::Info, "FloodFillMaskOnlyWithThreshold"), 1);
    EXPECT_EQ(PixelAt(10, 10), (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(PixelAt(20, 10), T().clearColor) << "the opaque half of the mask is another region";

    // With lock mode off, the cleared picture is one region, so the tap in the right half also
    // reaches (2, 2) in the left. The unchanged count at the end shows that the mask-only route
    // was not taken again.
    demo->ToggleLockMask();
    T().ClearImage();
    Tap(20, 10);
    EXPECT_EQ(PixelAt(2, 2), (engine::Rgba8{0, 255, 0, 255})) << "a plain fill follows the picture";
    EXPECT_EQ(PixelAt(30, 20), (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(log.Count(LogLevel::Info, "FloodFillMaskOnlyWithThreshold"), 1);
}

TEST_F(DemoTest, SetUpsSwitchLockFlagsWithoutTouchingLockMode) {
    BuildDemo();
    struct Case {
        const char* operation;
        LockFlags after;
    };
    // A row enters with lock mode off, switches it on, runs the set-up and switches it off again,
    // so the rows don't influence one another. The two vector set-ups drop only useLockArea; the
    // bitmap and fill set-ups drop all three flags.
    for (const Case c : {Case{"SetUpBitmapBrushType1", {false, false, false}},
                         Case{"SetUpVectorBrushType", {false, true, true}},
                         Case{"SetUpVectorBrushType2", {false, true, true}},
                         Case{"SetUppFlooodFillBrush", {false, false, false}}}) {
        SCOPED_TRACE(c.operation);
        demo->ToggleLockMask();
        ASSERT_TRUE(demo->LockMode());
        demo->Invoke(c.operation);
        EXPECT_EQ(Flags(), c.after);
        EXPECT_TRUE(demo->LockMode());
        demo->ToggleLockMask();
        EXPECT_EQ(Flags(), (LockFlags{false, false, false}));
    }
}

TEST_F(DemoTest, MultitouchUndoRedoAndResetGoToTheEngineAndTheManager) {
    BuildDemo();
    demo->ToggleMultitouch();
    EXPECT_TRUE(T().multitouchEnabled);
    demo->ToggleMultitouch();
    EXPECT_FALSE(T().multitouchEnabled);

    demo->SetUpVectorBrushType();
    const Bytes surface = T().pixels;
    Tap(8, 8);
    const Bytes painted = T().pixels;
    // Without this guard a tap that painted nothing would let the undo and redo checks pass
    // without proving anything.
    ASSERT_NE(painted, surface);
    demo->DoUndo();
    EXPECT_TRUE(T().pixels == surface);
    demo->DoRedo();
    EXPECT_TRUE(T().pixels == painted);

    // The undo leaves a step to redo and the new tap adds one to undo, so the reset has to empty
    // both stacks, not just one.
    demo->DoUndo();
    Tap(20, 12);
    demo->DoReset();
    EXPECT_EQ(manager->StepCount(), 0);
    EXPECT_EQ(manager->RedoStepCount(), 0);
    EXPECT_TRUE(T().pixels == surface) << "the surface is installed again";
    demo->DoUndo();
    demo->DoRedo();
    EXPECT_TRUE(T().pixels == surface) << "nothing to undo or redo after a reset";
}

TEST_F(DemoTest, EveryOperationIsCallableByName) {
    BuildDemo();
    // These strings are the keys that Invoke looks up, odd spellings included. Tidying one here
    // would make the lookup fail.
    for (const char* name :
         {"DoReset", "SetUpQuadPaint", "SetUpBitmapBrushType1", "SetUpBitmapBrushType2",
          "SetUpBitmapBrushType3", "SetUpVectorBrushType", "SetUpVectorBrushType2",
          "SetUppFlooodFillBrush", "ToogleLockMask", "ToogleMultitouch", "DoUndo", "DoRedo"}) {
        EXPECT_TRUE(demo->Invoke(name)) << name;
    }
}

TEST_F(DemoTest, WithoutEngineOrManagerTheOperationsOnlyWarn) {
    BuildDemo();
    demo->paintEngine = nullptr;
    demo->undoManager = nullptr;
    // Eight operations give nine warnings: DoReset warns once for the engine and once for the
    // manager, the other seven once each.
    for (const char* name :
         {"DoReset", "SetUpBitmapBrushType2", "SetUpVectorBrushType2", "SetUppFlooodFillBrush",
          "ToogleLockMask", "ToogleMultitouch", "DoUndo", "DoRedo"}) {
        demo->Invoke(name);
    }
    // A toggle that finds no engine must not switch lock mode on, or the controller would claim a
    // state that no engine has.
    EXPECT_FALSE(demo->LockMode());
    EXPECT_EQ(log.Count(LogLevel::Warning, "PaintDemoController: "), 9)
        << "the reset warns for both";
}

}  // namespace
}  // namespace fp::test
