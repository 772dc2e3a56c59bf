// Undo and redo through real presses: the picture after an undo or redo is compared with the
// picture the same presses painted live, or with the recorded dabs painted directly.
#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "paint/paint_undo_manager.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::LogLevel;
using engine::TouchPhase;
using engine::Vec2;
using Bytes = std::vector<std::uint8_t>;

// Gives the tests a 64 × 48 canvas whose manager is attached before the engine starts, so undo is
// already enabled during start-up and a snapshot exists when a test begins. Colour and brush are
// the plain circle's until a test changes them.
class UndoTest : public TiskoraTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(64, 48));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(3);
    }

    // A picture of the canvas size with the given colour left of column `split`, white right.
    engine::TextureHandle TwoColourPicture(int split, engine::ColorF left) {
        auto picture = engine::MakeTexture(T().TexWidth(), T().TexHeight());
        for (int y = 0; y < picture->Height(); ++y) {
            for (int x = 0; x < picture->Width(); ++x) {
                picture->SetPixel(x, y, x < split ? left : engine::ColorF{1, 1, 1, 1});
            }
        }
        return picture;
    }

    paint::PaintUndoManager* manager = nullptr;
    // The four positions lie far enough apart for the small circles not to touch. b is exactly
    // halfway between a and c, (10 + 50) / 2 = 30 and (10 + 30) / 2 = 20, which the fast-stroke
    // test relies on.
    const Vec2 a = Centre(10, 10);
    const Vec2 b = Centre(30, 20);
    const Vec2 c = Centre(50, 30);
    const Vec2 d = Centre(20, 36);
};

TEST_F(TiskoraTest, TheUndoManagerFindsTheEngineOnItsObjectOrReportsThatThereIsNone) {
    scene = paint::BuildCanvasScene(world, Sized(16, 16));
    // The creation hook runs inside AddComponent because the object is active. It looks for an
    // engine on the same object, turns its undo on and registers itself there, so the links can be
    // checked at once without a frame.
    auto& found = scene.canvas->AddComponent<paint::PaintUndoManager>();
    EXPECT_EQ(found.paintEngine.Get(), scene.tiskora);
    EXPECT_TRUE(T().undoEnabled);
    EXPECT_EQ(T().undoController.Get(), &found);

    auto& lonely = world.CreateObject("NoEngineHere").AddComponent<paint::PaintUndoManager>();
    EXPECT_EQ(lonely.paintEngine.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "TKR: PaintUndoManger Cant find paint engine!"), 1);
}

TEST_F(TiskoraTest, AnEngineSetInTheSceneLeavesTheEnginesUndoFlagsToTheScene) {
    scene = paint::BuildCanvasScene(world, Sized(16, 16));
    auto& holder = world.CreateObject("UndoHolder");
    // Deactivating the object holds back the creation hook, which leaves time to set paintEngine
    // by hand. On an active object the hook would already have run its search, and logged an
    // error, before the next line.
    holder.SetActive(false);
    auto& manager = holder.AddComponent<paint::PaintUndoManager>();
    manager.paintEngine = scene.tiskora;
    holder.SetActive(true);  // the creation hook runs now
    EXPECT_FALSE(T().undoEnabled);
    EXPECT_EQ(T().undoController.Get(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "TKR: PaintUndoManger Cant find paint engine!"), 0);
}

TEST_F(UndoTest, AddStepRefusesNoStepAndStepsBeyondTheStackDepth) {
    manager->AddStep(nullptr);
    EXPECT_EQ(log.Count(LogLevel::Info, "TKR: ERROR IN ADDING NEW STEP!"), 1);

    auto& uncreated = world.CreateObject("Inactive");
    uncreated.SetActive(false);
    uncreated.AddComponent<paint::PaintUndoManager>().AddStep(std::make_unique<paint::UStep>());
    EXPECT_EQ(log.Count(LogLevel::Info, "TKR: ERROR IN ADDING NEW STEP!"), 2)
        << "a manager whose creation hook has not run has no stacks yet";

    // Presses a and b fill the two places without raising stackFull. The flag and the message come
    // only with the refused third press. The undo then leaves one step, and d brings the count
    // back to two.
    manager->stackDepth = 2;
    Press({a});
    Press({b});
    EXPECT_FALSE(manager->stackFull);
    Press({c});
    EXPECT_EQ(manager->StepCount(), 2);
    EXPECT_TRUE(manager->stackFull);
    EXPECT_EQ(log.Count(LogLevel::Info, "TKR: StackFull"), 1);
    manager->UndoLastStep();
    Press({d});
    EXPECT_EQ(manager->StepCount(), 2) << "room again, and the flag stays until ClearSteps";
    EXPECT_TRUE(manager->stackFull);
    manager->ClearSteps();
    EXPECT_FALSE(manager->stackFull);
    EXPECT_EQ(manager->StepCount(), 0);
    EXPECT_EQ(manager->RedoStepCount(), 0);
}

TEST_F(UndoTest, WithStackDepthZeroNothingIsRecordedAndUndoHasNothingToDo) {
    manager->stackDepth = 0;
    Press({a});
    Press({b});
    EXPECT_EQ(log.Count(LogLevel::Info, "TKR: StackFull"), 2);
    EXPECT_TRUE(manager->stackFull);
    const Bytes painted = T().pixels;
    // An equal upload count shows more than equal pixels do: nothing was repainted and sent to the
    // texture again, even with the same result.
    const int uploads = Uploads();
    manager->UndoLastStep();
    manager->RedoLastStep();
    EXPECT_EQ(T().pixels, painted);
    EXPECT_EQ(Uploads(), uploads);
}

TEST_F(UndoTest, UndoOfTheOnlyStepGivesBackTheSnapshotAndRedoPaintsItAgain) {
    // Copied into a vector of its own, so that the comparison after the undo does not depend on
    // the engine's buffer staying as it is.
    const Bytes snapshot(T().UndoPixels().begin(), T().UndoPixels().end());
    Press({a, b, c});
    const Bytes painted = T().pixels;
    ASSERT_NE(painted, snapshot);

    // Uploads are counted from this mark, since the press itself has already caused some.
    const int uploads = Uploads();
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == snapshot);
    EXPECT_EQ(Uploads(), uploads + 1) << "one upload per undo";
    EXPECT_EQ(manager->StepCount(), 0);
    EXPECT_EQ(manager->RedoStepCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "UNDO STEP EXEC"), 0) << "no step is left to repaint";

    manager->RedoLastStep();
    EXPECT_TRUE(T().pixels == painted);
    EXPECT_EQ(Uploads(), uploads + 2);
    EXPECT_EQ(manager->StepCount(), 1);
    EXPECT_EQ(manager->RedoStepCount(), 0);
    EXPECT_EQ(log.Count(LogLevel::Info, "Redo STEP EXEC"), 1);

    manager->RedoLastStep();
    EXPECT_TRUE(T().pixels == painted) << "nothing left to redo";
}

TEST_F(UndoTest, UndoAndRedoMatchThePicturesPaintedLiveWithEveryBrush) {
    // Blending circles, a bitmap brush, a pattern circle of each kind (the vector brush with a
    // pattern, and the Pattern mode whatever the brush mode), each at distinct positions, so
    // that the live press paints each recorded position exactly once, as the replay does.
    auto brush = engine::MakeTexture(5, 5);
    auto pattern = engine::MakeTexture(4, 4);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Alpha runs from 0 to 1 in quarters along the diagonals, for example 0.75 at (1, 2),
            // so the bitmap brush has transparent, partial and opaque pixels and a replay that
            // loses its alpha setting is noticed.
            brush->SetPixel(x, y,
                            {0.2f * static_cast<float>(x), 0.5f, 0.1f,
                             0.25f * static_cast<float>((x + y) % 5)});
        }
    }
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            pattern->SetPixel(x, y, {(x + y) % 2 == 0 ? 0.0f : 1.0f, 0.3f, 0.6f, 1.0f});
        }
    }
    // live[n] is the picture after n presses, with the untouched canvas at index 0. Undoing u of
    // the five steps must therefore give live[5 - u], and redoing r of them live[r].
    std::vector<Bytes> live{T().pixels};

    T().useAdditiveColors = true;
    T().brushAlphaStrength = 0.7f;
    Press({a, b});
    live.push_back(T().pixels);

    T().drawMode = paint::DrawMode::CustomBrush;
    T().SetBitmapBrush(brush, paint::BrushProperties::Default, true, true, {0, 0, 1, 1}, false,
                       true, nullptr);
    Press({b, c, d});
    live.push_back(T().pixels);

    T().SetVectorBrush(paint::VectorBrush::Circle, 4, {0, 1, 0, 1}, pattern, false, true, false,
                       false);
    Press({c, a});
    live.push_back(T().pixels);

    T().drawMode = paint::DrawMode::CustomBrush;
    T().SetBitmapBrush(brush, paint::BrushProperties::Pattern, false, true, {1, 0, 1, 1}, false,
                       false, pattern);
    Press({d, b});
    live.push_back(T().pixels);

    // The two modes are set directly here, to get a pattern drawn by the draw mode while the brush
    // mode is Default.
    T().drawMode = paint::DrawMode::Pattern;
    T().brushMode = paint::BrushProperties::Default;
    T().brushSize = 3;
    Press({a, c});
    live.push_back(T().pixels);
    // An assertion, not an expectation, because the loops below index `live` on the assumption of
    // exactly five steps.
    ASSERT_EQ(manager->StepCount(), 5);

    for (int undone = 1; undone <= 5; ++undone) {
        SCOPED_TRACE(undone);
        manager->UndoLastStep();
        EXPECT_TRUE(T().pixels == live[5 - undone]);
    }
    // An undo repaints all the steps that remain, so the five undos replay 4, 3, 2, 1 and 0 steps,
    // ten in total. The default bitmap step is the second one and takes part only while at least
    // two remain, that is in the first three undos.
    EXPECT_EQ(log.Count(LogLevel::Info, "UNDO STEP EXEC"), 4 + 3 + 2 + 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "DEF MODE"), 3)
        << "the default bitmap step, replayed three times";
    for (int redone = 1; redone <= 5; ++redone) {
        SCOPED_TRACE(redone);
        manager->RedoLastStep();
        EXPECT_TRUE(T().pixels == live[redone]);
    }
    // A redo paints just the step it brings back, so five redos log five lines and the default
    // bitmap step appears once. Repainting from the snapshot would give larger counts.
    EXPECT_EQ(log.Count(LogLevel::Info, "DEF-R MODE"), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, "Redo STEP EXEC"), 5);
}

TEST_F(UndoTest, AfterUndoTheEngineKeepsTheSettingsAndBrushItHadBefore) {
    // Two steps are needed: undoing the second leaves the first to be replayed, and that replay
    // puts the step's own settings into the engine. With one step nothing would be replayed and
    // nothing would need restoring.
    Press({a});
    Press({b});
    // The sides differ, 3 by 7, so a restore that swaps width and height is caught.
    auto brush = engine::MakeTexture(3, 7);
    T().drawMode = paint::DrawMode::CustomBrush;
    T().SetBitmapBrush(brush, paint::BrushProperties::Simple, true, false, {0, 1, 0, 1}, true,
                       false, nullptr);
    T().brushSize = 11;
    T().brushAlphaStrength = 0.25f;
    // A UStep serves here only as a container: it reads the engine's settings in the same way a
    // recorded step does, and it is never added to the manager.
    paint::UStep before;
    before.SetStepPropertiesFromEngine(T());
    const Bytes brushBytes(T().CustomBrushBytes().begin(), T().CustomBrushBytes().end());

    manager->UndoLastStep();
    manager->RedoLastStep();
    paint::UStep after;
    after.SetStepPropertiesFromEngine(T());
    EXPECT_EQ(after.settings.brushMode, before.settings.brushMode);
    EXPECT_EQ(after.settings.drawMode, before.settings.drawMode);
    EXPECT_EQ(after.settings.brushSize, 11);
    EXPECT_EQ(after.settings.paintColor, before.settings.paintColor);
    EXPECT_EQ(after.settings.useAdditiveColors, before.settings.useAdditiveColors);
    EXPECT_EQ(after.settings.canDrawOnBlack, before.settings.canDrawOnBlack);
    EXPECT_EQ(after.settings.useLockArea, before.settings.useLockArea);
    EXPECT_EQ(after.settings.useMaskLayerOnly, before.settings.useMaskLayerOnly);
    EXPECT_EQ(after.settings.useThreshold, before.settings.useThreshold);
    EXPECT_EQ(after.settings.brushAlphaStrength, 0.25f);
    EXPECT_EQ(T().customBrush, brush);
    EXPECT_EQ(T().CustomBrushWidth(), 3);
    EXPECT_EQ(T().CustomBrushHeight(), 7);
    EXPECT_TRUE(Bytes(T().CustomBrushBytes().begin(), T().CustomBrushBytes().end()) == brushBytes);
}

TEST_F(UndoTest, UndoAfterAClearBringsBackEveryPressButTheNewest) {
    Press({a, b});
    const Bytes afterFirst = T().pixels;
    Press({c});
    // The steps are {a, b} and {c}. The undo drops {c}, goes back to the snapshot and replays {a,
    // b}, so the cleared picture plays no part in the result.
    T().ClearImage();
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == afterFirst) << "the clear is no step and keeps the snapshot";
}

TEST_F(UndoTest, RedoAfterANewPressPaintsTheUndoneStepOverTheNewPicture) {
    Press({a});
    Press({b, c});
    // {b, c} moves to the redo stack and stays there through the new press. The redo appends it,
    // so the final order is {a}, {c, d}, {b, c}.
    manager->UndoLastStep();
    T().paintColor = {0, 0, 255, 255};
    Press({c, d});
    const Bytes withNewPress = T().pixels;
    manager->RedoLastStep();

    ASSERT_EQ(manager->StepCount(), 3);
    EXPECT_EQ(manager->Steps()[1]->drawCoordinates, (std::vector<Vec2>{c, d}));
    EXPECT_EQ(manager->Steps()[2]->drawCoordinates, (std::vector<Vec2>{b, c}))
        << "the redone step is the newest";
    // Directly: the red dabs of the redone step over the picture with the new blue press.
    Bytes expected = withNewPress;
    // DrawCircle paints into the engine's own pixels, so the expected picture is swapped in,
    // painted and swapped out again. After the second swap `expected` holds the direct painting
    // and the engine has the redone picture back.
    std::swap(T().pixels, expected);
    // The redo gave the engine its blue back, so red has to be set by hand to paint as the redone
    // step did.
    T().paintColor = {255, 0, 0, 255};
    T().DrawCircle(30, 20);
    T().DrawCircle(50, 30);
    std::swap(T().pixels, expected);
    EXPECT_TRUE(T().pixels == expected);
    // (20, 36) is d, touched by the new press alone, while (50, 30) is c, where both presses
    // painted and the later painting shows.
    EXPECT_EQ(PixelAt(20, 36), (engine::Rgba8{0, 0, 255, 255})) << "the new press is kept";
    EXPECT_EQ(PixelAt(50, 30), (engine::Rgba8{255, 0, 0, 255})) << "redo paints on top";
}

TEST_F(UndoTest, OnceTheStackIsFullUndoAlsoDropsTheUnrecordedPresses) {
    manager->stackDepth = 1;
    const Bytes snapshot(T().UndoPixels().begin(), T().UndoPixels().end());
    Press({a});
    Press({b});
    // Only a was recorded; b was painted but refused. The undo removes a, has no step left to
    // replay and ends at the bare snapshot, so b is gone from the picture too.
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == snapshot);
}

TEST_F(UndoTest, RedoIsNotBoundByTheStackDepth) {
    manager->stackDepth = 1;
    Press({a});
    manager->UndoLastStep();
    Press({b});
    // The new press already takes up the one place allowed. The redo puts its step on the stack
    // all the same, which makes two.
    manager->RedoLastStep();
    EXPECT_EQ(manager->StepCount(), 2);
}

TEST_F(UndoTest, ReplayPaintsEveryRecordedPositionIncludingRepeats) {
    // A blending brush held still stamps every frame live, and every recorded frame again.
    T().useAdditiveColors = true;
    T().brushAlphaStrength = 0.3f;
    Press({a, a, a});
    const Bytes live = T().pixels;
    ASSERT_EQ(manager->Steps()[0]->drawCoordinates, (std::vector<Vec2>{a, a, a}));
    // A press made only to be undone, here and in later tests: undoing it forces the earlier step
    // to be replayed from the snapshot, which is what is compared.
    Press({c});
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == live);
    // The bound assumes that a dab leaves 0.7 of the green: 178.5 of 255 after one, about 125
    // after two and about 87 after three. A replay that merged the repeated positions into one dab
    // would stay well above it.
    EXPECT_LT(PixelAt(10, 10).g, 255 * 0.7 * 0.7) << "stronger than a single dab";
}

TEST_F(UndoTest, ReplayLeavesOutTheConnectingLinesOfAFastStroke) {
    // The finger jumps from a to c between two frames, so the live stroke has to bridge the gap,
    // passing through b at (30, 20).
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    runner.Step(FingerFrame(false, true, false, c, TouchPhase::Moved));
    runner.Step(FingerFrame(false, false, true, c, TouchPhase::Ended));
    EXPECT_NE(PixelAt(30, 20), T().clearColor) << "live, a line of dabs joins the two";
    Press({d});
    manager->UndoLastStep();

    // The expected picture starts from the snapshot and gets dabs at the two recorded positions
    // only. It is painted in the engine through the same pair of swaps as in the redo test.
    Bytes expected(T().UndoPixels().begin(), T().UndoPixels().end());
    std::swap(T().pixels, expected);
    T().DrawCircle(10, 10);
    T().DrawCircle(50, 30);
    std::swap(T().pixels, expected);
    EXPECT_TRUE(T().pixels == expected);
    EXPECT_EQ(PixelAt(30, 20), T().clearColor);
}

TEST_F(UndoTest, ReplayUsesTheLockMaskOfTheMomentInsteadOfRebuildingIt) {
    // Left of column 32 gray, right white: two lock regions.
    ASSERT_TRUE(T().SetDrawingTexture(TwoColourPicture(32, {0.5f, 0.5f, 0.5f, 1})));
    const Bytes snapshot(T().UndoPixels().begin(), T().UndoPixels().end());
    T().useLockArea = true;
    Press({a});  // locked into the gray half
    // 127 is the untouched gray, as 0.5 × 255 = 127.5 loses its fraction. The check makes sure
    // that the first press did paint live, so that its absence after the undo means something.
    EXPECT_NE(PixelAt(10, 10), (engine::Rgba8{127, 127, 127, 255}));
    Press({c});  // locked into the white half
    // The remaining step starts at column 10, but the lock mask still covers the region from
    // column 32 on, left by the second press. A replay that rebuilt the mask would paint the gray
    // half again and fail the check below.
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == snapshot)
        << "the gray-half step is replayed under the white-half mask and paints nothing";
}

TEST_F(UndoTest, AFillStepReplaysWithTheThresholdOfTheMomentOfReplay) {
    ASSERT_TRUE(T().SetDrawingTexture(TwoColourPicture(32, {0.8f, 0.8f, 0.8f, 1})));
    T().drawMode = paint::DrawMode::FloodFill;
    T().useThreshold = true;
    // The gray is 0.8 × 255 = 204, which is 51 away from white. A threshold of 100 lets the fill
    // cross the border at column 32, and the 10 set before the undo does not.
    T().paintThreshold = 100;
    T().paintColor = {0, 255, 0, 255};
    Press({c});
    EXPECT_EQ(PixelAt(5, 5), (engine::Rgba8{0, 255, 0, 255})) << "gray is within 100 of white";
    ASSERT_EQ(manager->Steps()[0]->type, paint::StepKind::FloodFill);

    UsePlainCircle(2);
    Press({d});
    T().paintThreshold = 10;
    // Emptied so that the count below covers the replayed fill and not the live one.
    log.Clear();
    manager->UndoLastStep();
    // The fill starts again at column 50 in the white part and now stops at the border: column 5
    // keeps its gray and column 60 turns green. The step holds the start and the colour, but not
    // the threshold.
    EXPECT_EQ(PixelAt(5, 5), (engine::Rgba8{204, 204, 204, 255}));
    EXPECT_EQ(PixelAt(60, 5), (engine::Rgba8{0, 255, 0, 255}));
    EXPECT_EQ(log.Count(LogLevel::Info, "FloodFillWithThreshold"), 1) << "a replayed fill logs";
    EXPECT_EQ(T().paintThreshold, 10);
}

TEST_F(UndoTest, UndoAndRedoAreIgnoredWhileWorking) {
    Press({a});
    const Bytes painted = T().pixels;
    // The flag is set by hand to stand in for an operation in progress. Undo must then leave
    // picture and stack alone, and redo must leave its step on the redo stack.
    manager->doingWork = true;
    manager->UndoLastStep();
    EXPECT_TRUE(T().pixels == painted);
    EXPECT_EQ(manager->StepCount(), 1);
    manager->doingWork = false;
    // With the flag off this undo succeeds, which gives the blocked redo below a step it could
    // have taken.
    manager->UndoLastStep();
    manager->doingWork = true;
    manager->RedoLastStep();
    EXPECT_EQ(manager->RedoStepCount(), 1);
}

TEST_F(UndoTest, WithoutASnapshotOrAnEngineUndoWarnsAndKeepsTheStep) {
    Press({a});
    // With undo still enabled, this size gets its own snapshot. The next change happens with undo
    // off, so the snapshot stays at 20 × 10 while the canvas is 30 × 10, and no longer fits.
    ASSERT_TRUE(T().SetNewDrawingTexture(20, 10));  // a new size, and a new snapshot
    T().undoEnabled = false;
    ASSERT_TRUE(T().SetNewDrawingTexture(30, 10));  // no snapshot of this size
    manager->UndoLastStep();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "TKR: UndoLastStep"));
    // The step must survive the refused undo; taking it off the stack first would lose it without
    // changing the picture.
    EXPECT_EQ(manager->StepCount(), 1);

    manager->paintEngine = nullptr;
    manager->UndoLastStep();
    // The redo stack is empty here, since the undos before it were refused. Of these two calls
    // without an engine only one warning is expected.
    manager->RedoLastStep();
    EXPECT_EQ(manager->StepCount(), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "no paint engine"), 1);
}

TEST_F(UndoTest, UndoAndRedoCanBeCalledByName) {
    Press({a});
    // Invoke reports whether the name was found, and the counts after it show that the operation
    // really ran: the step moves to the redo stack, comes back, and is then cleared.
    EXPECT_TRUE(manager->Invoke("UndoLastStep"));
    EXPECT_EQ(manager->RedoStepCount(), 1);
    EXPECT_TRUE(manager->Invoke("RedoLastStep"));
    EXPECT_EQ(manager->StepCount(), 1);
    EXPECT_TRUE(manager->Invoke("ClearSteps"));
    EXPECT_EQ(manager->StepCount(), 0);
}

}  // namespace
}  // namespace fp::test
