// The engine's finger strokes: each finger paints with the tool it went down with, its press is
// one undo step of that tool's kind holding the positions it dabbed at, and the tool's Replay
// paints those steps again byte for byte, a locked stroke inside its own area.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tool_strokes.hpp"
#include "paint/tool_table.hpp"
#include "tiskora_fixture.hpp"
#include "trail_tool.hpp"

namespace fp::test {
namespace {

using engine::Vec2;
using Bytes = std::vector<std::uint8_t>;

constexpr auto kTrailMode = static_cast<paint::DrawMode>(41);
constexpr auto kTrailStep = static_cast<paint::StepKind>(41);

class ToolStrokesTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(48, 32));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        ASSERT_TRUE(trail.Registered()) << trail.Error();
        T().undoEnabled = true;
        T().undoController = manager;
        strokes = std::make_unique<paint::ToolStrokes>(T());
    }

    static paint::BrushSettings Brush(paint::DrawMode mode, engine::Rgba8 colour) {
        paint::BrushSettings brush;
        brush.drawMode = mode;
        brush.brushMode = paint::BrushProperties::Default;
        brush.brushSize = 1;
        brush.useAdditiveColors = false;
        brush.paintColor = colour;
        return brush;
    }

    // Undoing every step gives back `before`, and redoing them all `after`; undoing only the
    // last step takes back the last finger's stroke alone.
    void ExpectUndoAndRedoGiveBack(const Bytes& before, const Bytes& after, Vec2 lastOnly,
                                   Vec2 kept) {
        const engine::Rgba8 keptColour =
            PixelAt(static_cast<int>(kept.x), static_cast<int>(kept.y));
        manager->UndoLastStep();
        EXPECT_EQ(PixelAt(static_cast<int>(lastOnly.x), static_cast<int>(lastOnly.y)),
                  T().clearColor);
        EXPECT_EQ(PixelAt(static_cast<int>(kept.x), static_cast<int>(kept.y)), keptColour);
        while (manager->StepCount() > 0) {
            manager->UndoLastStep();
        }
        EXPECT_EQ(T().pixels, before);
        while (manager->RedoStepCount() > 0) {
            manager->RedoLastStep();
        }
        EXPECT_EQ(T().pixels, after);
    }

    const paint::ToolRegistration trail{
        {"Trail", kTrailMode, "Trail", kTrailStep, std::make_shared<TrailTool>()}};
    paint::PaintUndoManager* manager = nullptr;
    std::unique_ptr<paint::ToolStrokes> strokes;
};

constexpr engine::Rgba8 kRed{255, 0, 0, 255};
constexpr engine::Rgba8 kBlue{0, 0, 255, 255};

TEST_F(ToolStrokesTest, EachFingerKeepsItsToolAndIsOneStepOfItsKind) {
    const Bytes before = T().pixels;
    // Finger 0 with the trail, finger 1 with the engine's circle, moving at the same time; the
    // circle dabs only where its finger is, the trail all the way.
    ASSERT_TRUE(strokes->Press(0, Brush(kTrailMode, kRed), Centre(4, 8)));
    ASSERT_TRUE(strokes->Press(1, Brush(paint::DrawMode::Default, kBlue), Centre(4, 24)));
    // The brush of a move names another mode: the finger keeps the tool it went down with.
    strokes->Move(0, Brush(paint::DrawMode::Default, kRed), Centre(40, 8));
    strokes->Move(1, Brush(paint::DrawMode::Default, kBlue), Centre(40, 24));
    strokes->Lift(0);
    strokes->Lift(1);
    EXPECT_EQ(strokes->TakeAddedSteps(), 2);
    EXPECT_FALSE(strokes->AnyDown());

    ASSERT_EQ(manager->StepCount(), 2);
    EXPECT_EQ(manager->Steps()[0]->type, kTrailStep);
    EXPECT_EQ(manager->Steps()[0]->drawCoordinates.size(), 37u);  // the press and 36 pixels on
    EXPECT_EQ(manager->Steps()[1]->type, paint::StepKind::VectorStroke);
    EXPECT_EQ(manager->Steps()[1]->drawCoordinates.size(), 2u);
    EXPECT_EQ(PixelAt(22, 8), kRed);
    EXPECT_EQ(PixelAt(22, 24), T().clearColor);
    EXPECT_EQ(PixelAt(40, 24), kBlue);
    ExpectUndoAndRedoGiveBack(before, T().pixels, {40, 24}, {22, 8});
}

TEST_F(ToolStrokesTest, ABrushThatChangesOnTheWayBeginsTheNextStep) {
    std::vector<Bytes> pictures{T().pixels};
    ASSERT_TRUE(strokes->Press(0, Brush(kTrailMode, kRed), Centre(4, 16)));
    strokes->Move(0, Brush(kTrailMode, kRed), Centre(14, 16));
    strokes->Move(0, Brush(kTrailMode, kBlue), Centre(24, 16));
    strokes->Move(0, Brush(kTrailMode, kBlue), Centre(34, 16));
    strokes->Lift(0);
    EXPECT_EQ(strokes->TakeAddedSteps(), 2);
    ASSERT_EQ(manager->StepCount(), 2);
    EXPECT_EQ(manager->Steps()[0]->settings.paintColor, kRed);
    EXPECT_EQ(manager->Steps()[0]->drawCoordinates.size(), 11u);
    EXPECT_EQ(manager->Steps()[1]->settings.paintColor, kBlue);
    EXPECT_EQ(manager->Steps()[1]->drawCoordinates.size(), 20u);
    EXPECT_EQ(PixelAt(10, 16), kRed);
    EXPECT_EQ(PixelAt(30, 16), kBlue);
    manager->UndoLastStep();
    manager->UndoLastStep();
    EXPECT_EQ(T().pixels, pictures.front());
}

TEST_F(ToolStrokesTest, AFingerBackOnTheCanvasStartsAfresh) {
    ASSERT_TRUE(strokes->Press(0, Brush(kTrailMode, kRed), Centre(4, 16)));
    strokes->LeaveCanvas(0);
    strokes->Move(0, Brush(kTrailMode, kRed), Centre(40, 16));
    strokes->Lift(0);
    EXPECT_EQ(PixelAt(22, 16), T().clearColor);  // no line across where it was away
    EXPECT_EQ(PixelAt(40, 16), kRed);
}

TEST_F(ToolStrokesTest, AModeWithoutAToolPaintsNothingAndSaysSo) {
    EXPECT_FALSE(strokes->Press(0, Brush(static_cast<paint::DrawMode>(77), kRed), Centre(4, 16)));
    EXPECT_FALSE(
        strokes->Press(paint::ToolStrokes::kFingers, Brush(kTrailMode, kRed), Centre(4, 16)));
    EXPECT_FALSE(strokes->IsDown(0));
    EXPECT_EQ(PaintedCount(), 0);
    EXPECT_EQ(
        log.Count(engine::LogLevel::Warning, "ToolStrokes: no tool paints the drawing mode 77"), 1);
}

// Two areas of the mask layer, left and right of a black outline at x = 24.
engine::TextureHandle TwoAreas(int width, int height) {
    engine::TextureHandle mask = engine::MakeTexture(width, height);
    auto bytes = mask->RawData();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &bytes[(static_cast<std::size_t>(y) * width + x) * 4];
            const bool line = x == 24;
            p[0] = p[1] = p[2] = line ? 0 : 255;
            p[3] = 255;
        }
    }
    return mask;
}

TEST_F(ToolStrokesTest, ALockedStrokeStaysInItsAreaAndReplaysThereAfterOtherLocks) {
    ASSERT_TRUE(T().SetDrawingMask(TwoAreas(48, 32)));
    const Bytes before = T().pixels;
    paint::BrushSettings locked = Brush(kTrailMode, kRed);
    locked.brushSize = 3;
    locked.useLockArea = true;
    locked.useMaskLayerOnly = true;
    // Finger 0 goes down left of the outline and crosses it; finger 1 paints the right area in
    // blue in between, so the one lock mask changes area under finger 0's stroke.
    ASSERT_TRUE(strokes->Press(0, locked, Centre(10, 10)));
    strokes->Move(0, locked, Centre(20, 10));
    paint::BrushSettings right = locked;
    right.paintColor = kBlue;
    ASSERT_TRUE(strokes->Press(1, right, Centre(36, 20)));
    strokes->Move(0, locked, Centre(40, 10));
    strokes->Lift(1);
    strokes->Lift(0);
    EXPECT_EQ(PixelAt(20, 10), kRed);
    EXPECT_EQ(PixelAt(30, 10), T().clearColor);  // held left of the outline
    EXPECT_EQ(PixelAt(36, 20), kBlue);
    // The locked step starts with where its finger went down.
    ASSERT_EQ(manager->StepCount(), 2);
    EXPECT_EQ(manager->Steps()[1]->drawCoordinates.front(), Centre(10, 10));
    ExpectUndoAndRedoGiveBack(before, T().pixels, {20, 10}, {36, 20});
}

// A one-pixel brush image of one colour, painted as it is (brush mode Simple).
engine::TextureHandle Dot(engine::Rgba8 colour) {
    engine::TextureHandle dot = engine::MakeTexture(1, 1);
    auto bytes = dot->RawData();
    bytes[0] = colour.r;
    bytes[1] = colour.g;
    bytes[2] = colour.b;
    bytes[3] = colour.a;
    return dot;
}

TEST_F(ToolStrokesTest, ABrushImageIsReadAgainWhenItIsAnotherOrWasApplied) {
    T().brushMode = paint::BrushProperties::Simple;
    T().useAdditiveColors = false;
    T().useCustomBrushAlpha = false;
    paint::ToolCanvas canvas(T());
    const auto stampAt = [&](const engine::TextureHandle& image, int x) {
        canvas.UseBrushImage(image);
        canvas.BitmapStamp(x, 5);
        return PixelAt(x, 5);
    };
    engine::TextureHandle red = Dot(kRed);
    EXPECT_EQ(stampAt(red, 1), kRed);
    EXPECT_EQ(stampAt(Dot(kBlue), 2), kBlue);
    EXPECT_EQ(stampAt(red, 3), kRed);
    // Changed in place: read again once applied.
    red->RawData()[0] = 0;
    red->RawData()[1] = 200;
    red->Apply();
    EXPECT_EQ(stampAt(red, 4), (engine::Rgba8{0, 200, 0, 255}));
    // Freed, and another image made, perhaps where it was.
    red.reset();
    EXPECT_EQ(stampAt(Dot({9, 9, 9, 255}), 6), (engine::Rgba8{9, 9, 9, 255}));
}

}  // namespace
}  // namespace fp::test
