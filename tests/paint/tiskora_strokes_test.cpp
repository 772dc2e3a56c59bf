// Stroke input: pointer and touch frames through a headless world, compared with the dabs and
// lines they should have painted.
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/scene_object.hpp"
#include "engine/graphics/mesh_filter.hpp"
#include "engine/physics/mesh_collider.hpp"
#include "paint/paint_undo_manager.hpp"
#include "tiskora_fixture.hpp"

namespace fp::test {
namespace {

using engine::TouchPhase;
using engine::Vec2;

// Runs strokes on a 64 x 48 canvas with the plain overwriting circle. The tests feed input frames
// through the runner and compare the canvas with what direct calls of the drawing methods paint,
// so they check which dabs and lines are chosen, not the shape of a dab.
class StrokeTest : public TiskoraTest {
  protected:
    void SetUp() override {
        Build(Sized(64, 48));
        UsePlainCircle(2);
    }

    // The picture that `draws` paints on a cleared canvas; the canvas itself is left as it was.
    std::vector<std::uint8_t> Expected(const std::function<void()>& draws) {
        // The drawing methods paint on the engine's own canvas with the brush, colour and mode set
        // at that moment, so call this while the settings under test are still in place.
        const std::vector<std::uint8_t> saved = T().pixels;
        const bool flag = T().textureNeedsUpdate;
        T().ClearImage();
        draws();
        std::vector<std::uint8_t> result = T().pixels;
        // The tests pass `T().pixels` itself as the other side of the comparison, so the real
        // picture has to be back before this returns. Otherwise the expected picture would be
        // compared with itself.
        T().pixels = saved;
        // Clearing and drawing may ask for an upload. Putting the flag back keeps a comparison
        // from changing the upload counts of later frames.
        T().textureNeedsUpdate = flag;
        return result;
    }

    // Leaves the pointer at its default, so the touches are the sole input. The multi-touch tests
    // use this, and FingerFrame serves the single pointer.
    static engine::InputFrame Touches(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        return frame;
    }

    // A small brush and pattern, read into the engine, for the modes that stamp them.
    void UseTestBrushAndPattern() {
        auto brush = engine::MakeTexture(4, 4);
        for (int i = 0; i < 16; ++i) {
            // Green, with alpha 0 where i is a multiple of 3: i = 0, 3, 6, 9, 12 and 15. The brush
            // thus has six clear texels and ten opaque ones, in an uneven layout.
            brush->SetPixel(i % 4, i / 4, {0.0f, 1.0f, 0.0f, i % 3 == 0 ? 0.0f : 1.0f});
        }
        auto pattern = engine::MakeTexture(2, 2);
        pattern->SetPixel(0, 0, {0, 0, 1, 1});
        pattern->SetPixel(1, 1, {1, 1, 0, 1});
        // The brush must be assigned before ReadCurrentCustomBrush, which takes no argument. The
        // pattern is handed to its reader directly.
        T().customBrush = brush;
        T().ReadCurrentCustomBrush();
        T().ReadCurrentCustomPattern(pattern);
        T().pattenTexture = pattern;
    }

    // Pairs a mode and brush property with the direct call that should give the same picture as a
    // press in that mode.
    struct ModeCase {
        const char* name;
        paint::DrawMode mode;
        paint::BrushProperties brush;
        std::function<void(paint::Tiskora&, int, int)> dab;
    };
    // Every mode that paints, with the dab or fill it paints at one position.
    static std::vector<ModeCase> PaintingModes() {
        return {
            {"circle", paint::DrawMode::Default, paint::BrushProperties::Default,
             [](paint::Tiskora& t, int x, int y) { t.DrawCircle(x, y); }},
            {"pattern circle", paint::DrawMode::Default, paint::BrushProperties::Pattern,
             [](paint::Tiskora& t, int x, int y) { t.DrawPatternCircle(x, y); }},
            {"bitmap brush", paint::DrawMode::CustomBrush, paint::BrushProperties::Default,
             [](paint::Tiskora& t, int x, int y) { t.DrawCustomBrush2(x, y); }},
            // The pattern mode as the demo sets it up, with the pattern brush property.
            {"pattern", paint::DrawMode::Pattern, paint::BrushProperties::Pattern,
             [](paint::Tiskora& t, int x, int y) { t.DrawPatternCircle(x, y); }},
            {"fill", paint::DrawMode::FloodFill, paint::BrushProperties::Default,
             [](paint::Tiskora& t, int x, int y) { t.FloodFill(x, y); }},
        };
    }

    // Cuts towards zero, so the centre 10.5 gives pixel 10. This suits points on the canvas; -0.5
    // would also give 0.
    static int X(Vec2 p) { return static_cast<int>(p.x); }
    static int Y(Vec2 p) { return static_cast<int>(p.y); }

    // Thirty pixels apart in one row, far more than the brush size of 2, so a connecting line
    // between them cannot be hidden under the dabs.
    const Vec2 a = Centre(10, 20);
    const Vec2 b = Centre(40, 20);
};

TEST_F(StrokeTest, NothingHappensWhileDrawingIsDisabled) {
    T().drawEnabled = false;
    // Raised by hand to show that a disabled frame does not even carry out an upload that is
    // already waiting.
    T().textureNeedsUpdate = true;
    const int uploads = Uploads();
    runner.Step(PointerFrame(true, true, false, a));
    runner.Step(PointerFrame(false, true, false, b));
    EXPECT_EQ(PaintedCount(), 0);
    EXPECT_EQ(Uploads(), uploads);
    EXPECT_TRUE(T().textureNeedsUpdate);
}

TEST_F(StrokeTest, APointerHeldStillStampsAgainOnlyWithAdditiveColours) {
    struct Case {
        bool additive;
        int uploadsOnSecondFrame;
    };
    for (const Case c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.additive);
        T().ClearImage();
        T().useAdditiveColors = c.additive;
        // The second case presses where the first one did. It is the release at the end of the
        // loop that makes this a new press rather than a pointer at rest.
        runner.Step(PointerFrame(true, true, false, a));
        const auto afterFirst = T().pixels;
        EXPECT_EQ(PaintedCount(), 9) << "radius 2 is the 3 x 3 block";
        const int uploads = Uploads();
        runner.Step(PointerFrame(false, true, false, a));
        EXPECT_EQ(Uploads(), uploads + c.uploadsOnSecondFrame);
        // With additive colours the second stamp blends onto the first and changes the bytes.
        // Without them the picture must stay identical.
        EXPECT_EQ(T().pixels == afterFirst, !c.additive);
        runner.Step(PointerFrame(false, false, true, a));
    }
}

TEST_F(StrokeTest, AFingerDrawsConnectingLinesButTheMouseAlone) {
    // One finger on the screen: a line joins the two positions.
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    // The jump of 30 is longer than the brush size and the phase is Moved; the next tests take
    // away one of these conditions at a time.
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Moved));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(b), Y(b));
                  T().DrawLine(a, b);
              }));
    runner.Step(FingerFrame(false, false, true, b, TouchPhase::Ended));

    // The mouse with no touches: only the dabs of each frame.
    T().ClearImage();
    runner.Step(PointerFrame(true, true, false, a));
    runner.Step(PointerFrame(false, true, false, b));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(b), Y(b));
              }));
    EXPECT_EQ(T().PixelUVOld(), T().PixelUV()) << "the previous position still follows";
}

TEST_F(StrokeTest, AStationaryFingerDrawsNoConnectingLine) {
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    // The same jump as in the test before, with only the phase changed. The dab at the new place
    // is still painted, so the phase decides about the line alone.
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Stationary));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(b), Y(b));
              }));
}

TEST_F(StrokeTest, AJumpMustBeLongerThanTheBrushSizeToGetALine) {
    // The comparison is strict: a jump of 6 with brush size 6 gets no line, a jump of 7 does. The
    // stamps overlap at both distances, so the line would be hard to see without blending.
    T().brushSize = 6;
    T().useAdditiveColors = true;  // overlapping stamps show as a second blend
    T().paintColor = {0, 0, 255, 255};
    struct Case {
        float jump;
        bool line;
    };
    for (const Case c : {Case{6.0f, false}, Case{7.0f, true}}) {
        SCOPED_TRACE(c.jump);
        T().ClearImage();
        const Vec2 end{a.x + c.jump, a.y};
        runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
        runner.Step(FingerFrame(false, true, false, end, TouchPhase::Moved));
        EXPECT_EQ(T().pixels, Expected([&] {
                      T().DrawCircle(X(a), Y(a));
                      T().DrawCircle(X(end), Y(end));
                      if (c.line) {
                          T().DrawLine(a, end);
                      }
                  }));
        runner.Step(FingerFrame(false, false, true, end, TouchPhase::Ended));
    }
}

TEST_F(StrokeTest, LeavingTheCanvasRestartsTheStrokeWhereThePointerComesBack) {
    const Vec2 outside{-30.0f, 20.0f};
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    runner.Step(FingerFrame(false, true, false, outside, TouchPhase::Moved));
    EXPECT_TRUE(T().WentOutside());
    // Coming back sets both the current and the previous position to b. The pointer then counts as
    // resting, so this frame paints nothing and no line crosses the gap.
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Moved));
    EXPECT_FALSE(T().WentOutside());
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(a), Y(a)); }))
        << "no line, and no dab on the first frame back without additive colours";
    // One pixel further is enough to count as movement and get a dab, but it is shorter than the
    // brush size of 2, so no line is due.
    const Vec2 next{b.x + 1.0f, b.y};
    runner.Step(FingerFrame(false, true, false, next, TouchPhase::Moved));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(next), Y(next));
              }));
}

TEST_F(StrokeTest, TwoTouchesStopTheSinglePointer) {
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    engine::InputFrame two = FingerFrame(false, true, false, b, TouchPhase::Moved);
    two.touches.push_back({1, TouchPhase::Began, Centre(50, 40)});
    runner.Step(two);
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(a), Y(a)); }));
    // The frame with two touches is skipped entirely, position included. That is why the next
    // frame with one touch draws its line from a.
    EXPECT_EQ(T().PixelUV(), a);
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Moved));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(b), Y(b));
                  T().DrawLine(a, b);
              }))
        << "painting goes on once one touch remains";
}

TEST_F(TiskoraTest, AFrameWithTwoTouchesStartsNoPressButItsReleaseEndsOne) {
    // On a 12 x 12 canvas: what happens at (1, 1) in frames with two touches, then a frame
    // held with one touch at (9, 9). Either way the stroke starts at (9, 9), with no line.
    const Vec2 first = Centre(1, 1);
    const Vec2 later = Centre(9, 9);
    const Vec2 elsewhere = Centre(6, 2);
    // Pointer and finger 0 are at (1, 1) with the given state, and finger 1 moves elsewhere. The
    // second finger is what makes the single-pointer path refuse to start a press.
    auto twoTouches = [&](bool down, bool held, bool up, TouchPhase phase) {
        engine::InputFrame frame = FingerFrame(down, held, up, first, phase);
        frame.touches.push_back({1, TouchPhase::Moved, elsewhere});
        return frame;
    };
    struct Case {
        const char* name;
        std::vector<engine::InputFrame> frames;
        int paintedBefore;  // pixels painted before the frame at (9, 9)
    };
    const std::vector<Case> cases = {
        {"a press under two touches", {twoTouches(true, true, false, TouchPhase::Began)}, 0},
        {"a release under two touches",
         {FingerFrame(true, true, false, first, TouchPhase::Began),
          twoTouches(false, false, true, TouchPhase::Ended)},
         1},
    };
    Build(Sized(12, 12));
    // With size 1 a dab is a single pixel, so the painted counts below are counts of dabs, and a
    // line from (1, 1) to (9, 9) would add more.
    UsePlainCircle(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T().ClearImage();
        for (const engine::InputFrame& frame : c.frames) {
            runner.Step(frame);
        }
        // A press that came under two touches must not have started, and a release under two
        // touches must have ended the one before it. Both leave the same state for the next frame.
        EXPECT_FALSE(T().PressInProgress());
        EXPECT_EQ(PaintedCount(), c.paintedBefore);
        // No down event here: with no press in progress, the held pointer itself begins one.
        runner.Step(FingerFrame(false, true, false, later, TouchPhase::Moved));
        EXPECT_TRUE(T().PressInProgress());
        EXPECT_EQ(PaintedCount(), c.paintedBefore + 1) << "one dab at (9, 9), no line to it";
        EXPECT_EQ(PixelAt(9, 9), (engine::Rgba8{255, 0, 0, 255}));
        // Ends the press, so that the next case does not begin inside this one.
        runner.Step(FingerFrame(false, false, true, later, TouchPhase::Ended));
    }
}

TEST_F(StrokeTest, APressPaintsAtOnceInEveryModeWhateverThePointerDidBefore) {
    UseTestBrushAndPattern();
    const Vec2 outside{-30.0f, 20.0f};  // off the canvas, as over a button
    struct Before {
        const char* name;
        std::vector<engine::InputFrame> frames;
    };
    // Each history leaves other traces behind: a previous position equal to a, a press that began
    // and ended in one frame, one that never touched the canvas, and one that was outside when
    // released. None of them may make the next press look like a pointer at rest.
    const std::vector<Before> befores{
        {"a tap at the same place",
         {PointerFrame(true, true, false, a), PointerFrame(false, false, true, a)}},
        {"a quick click at the same place", {PointerFrame(true, true, true, a)}},
        {"a press off the canvas",
         {PointerFrame(true, true, false, outside), PointerFrame(false, false, true, outside)}},
        {"a stroke that left the canvas",
         {PointerFrame(true, true, false, b), PointerFrame(false, true, false, outside),
          PointerFrame(false, false, true, outside)}},
    };
    for (const ModeCase& mode : PaintingModes()) {
        for (const Before& before : befores) {
            SCOPED_TRACE(std::string(mode.name) + " after " + before.name);
            T().drawMode = mode.mode;
            T().brushMode = mode.brush;
            T().paintColor = {255, 0, 0, 255};
            for (const engine::InputFrame& frame : before.frames) {
                runner.Step(frame);
            }
            // Wipes what the history painted, so the comparison sees nothing but the new press.
            T().ClearImage();
            T().paintColor = {0, 0, 255, 255};  // a new colour, the same place
            runner.Step(PointerFrame(true, true, false, a));
            EXPECT_EQ(T().pixels, Expected([&] { mode.dab(T(), X(a), Y(a)); }));
            runner.Step(PointerFrame(false, true, false, a));
            EXPECT_EQ(T().pixels, Expected([&] { mode.dab(T(), X(a), Y(a)); }))
                << "resting later in the press is still skipped";
            runner.Step(PointerFrame(false, false, true, a));
        }
    }
}

TEST_F(StrokeTest, AFingerThatBeganOverAButtonNeverPaints) {
    // The claim stays for the whole test, so the same finger is tried first through the
    // single-pointer path and then through multi-touch.
    AddButtonFinger(0);
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Moved));
    EXPECT_EQ(PaintedCount(), 0);

    T().multitouchEnabled = true;
    // Finger 0 is on the canvas at a but claimed, and finger 1 is free. Only the dab at b may
    // appear.
    runner.Step(Touches({{0, TouchPhase::Moved, a}, {1, TouchPhase::Began, b}}));
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(b), Y(b)); }))
        << "in multi-touch only that finger is ignored";
}

TEST_F(StrokeTest, EachFingerHasItsOwnSlots) {
    T().multitouchEnabled = true;
    const Vec2 c = Centre(30, 40);
    runner.Step(Touches({{3, TouchPhase::Began, a}, {5, TouchPhase::Began, c}}));
    // Finger 3 moves and gets a dab and a line, while finger 5 rests at c and gets nothing new
    // because additive colours are off.
    runner.Step(Touches({{3, TouchPhase::Moved, b}, {5, TouchPhase::Stationary, c}}));
    EXPECT_EQ(T().PixelUVs()[3], b);
    EXPECT_EQ(T().PixelUVOlds()[3], a);
    EXPECT_EQ(T().PixelUVs()[5], c);
    // For a resting finger the previous position catches up with the current one, while a moving
    // finger keeps where it came from.
    EXPECT_EQ(T().PixelUVOlds()[5], c);
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(c), Y(c));
                  T().DrawCircle(X(b), Y(b));
                  T().DrawLine(a, b);
              }));
    EXPECT_EQ(T().PixelUV(), Vec2{}) << "multi-touch leaves the single pointer alone";
}

TEST_F(StrokeTest, AStillFingerStampsItsLastSegmentAgainWithoutAnUpload) {
    T().multitouchEnabled = true;
    T().useAdditiveColors = true;
    runner.Step(Touches({{2, TouchPhase::Began, a}}));
    runner.Step(Touches({{2, TouchPhase::Moved, b}}));
    const auto before = T().pixels;
    const int uploads = Uploads();
    // The finger rests at b, so no new dab is due, but the line from a is blended once more. The
    // pixels therefore change while the upload count stays the same.
    runner.Step(Touches({{2, TouchPhase::Stationary, b}}));
    EXPECT_NE(T().pixels, before);
    EXPECT_EQ(Uploads(), uploads) << "the line alone does not ask for an upload";
    runner.Step(Touches({{2, TouchPhase::Ended, b}}));
    runner.Step(Touches({{2, TouchPhase::Ended, b}}));
}

TEST_F(StrokeTest, AFingerThatBeganOffTheCanvasStartsItsStrokeWhereItComesOn) {
    T().multitouchEnabled = true;
    const Vec2 outside{-30.0f, 20.0f};
    const Vec2 c = Centre(30, 40);
    const Vec2 next = Centre(34, 40);
    runner.Step(Touches({{4, TouchPhase::Began, a}}));
    runner.Step(Touches({{4, TouchPhase::Moved, b}}));
    runner.Step(Touches({{4, TouchPhase::Ended, b}}));
    // The same finger id again, beginning off the canvas (over the tray, say).
    runner.Step(Touches({{4, TouchPhase::Began, outside}}));
    // The beginning at `outside` gave the finger no stroke, so this Moved frame has to start one:
    // previous and current position both become c, and a dab is painted there. Keeping the old
    // position would draw a line from b.
    runner.Step(Touches({{4, TouchPhase::Moved, c}}));
    EXPECT_EQ(T().PixelUVOlds()[4], c);
    // Four pixels from c, more than the brush size of 2, so from here on lines are drawn as usual.
    runner.Step(Touches({{4, TouchPhase::Moved, next}}));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(a), Y(a));
                  T().DrawCircle(X(b), Y(b));
                  T().DrawLine(a, b);
                  T().DrawCircle(X(c), Y(c));
                  T().DrawCircle(X(next), Y(next));
                  T().DrawLine(c, next);
              }))
        << "no line from where the finger's previous stroke ended";
}

TEST_F(StrokeTest, FingerIdsWithoutASlotAreIgnored) {
    T().multitouchEnabled = true;
    // 20 and -1 lie just outside the slots and 19 is the last one that has a slot. The ignored ids
    // come first, to show that they do not stop the rest of the list from being handled.
    runner.Step(Touches(
        {{20, TouchPhase::Began, a}, {-1, TouchPhase::Began, a}, {19, TouchPhase::Began, b}}));
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(b), Y(b)); }));
}

TEST_F(StrokeTest, AFingerWhoseBeginningWasNotSeenBeginsWhereItIsFound) {
    // However the beginning was lost, finger 4 is then reported at b with a phase other than
    // Began. The engine has to treat that frame as the beginning.
    struct Case {
        const char* name;
        std::function<void()> before;  // leaves finger 4 down at `a` unseen or forgotten
        TouchPhase phase;              // how finger 4 is found at `b`
    };
    const std::vector<Case> cases{
        {"down before painting was enabled",
         [&] {
             T().drawEnabled = false;
             runner.Step(Touches({{4, TouchPhase::Began, a}}));
             T().drawEnabled = true;
         },
         TouchPhase::Moved},
        {"down while the single pointer painted",
         [&] {
             T().multitouchEnabled = false;
             runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
             T().multitouchEnabled = true;
         },
         TouchPhase::Moved},
        {"positions cleared mid-stroke",
         [&] {
             runner.Step(Touches({{4, TouchPhase::Began, a}}));
             T().ClearPixelUVs();
         },
         TouchPhase::Moved},
        {"found resting",
         [&] {
             T().drawEnabled = false;
             runner.Step(Touches({{4, TouchPhase::Began, a}}));
             T().drawEnabled = true;
         },
         TouchPhase::Stationary},
        {"an earlier stroke of the same finger ended at a",
         [&] {
             runner.Step(Touches({{4, TouchPhase::Began, a}}));
             runner.Step(Touches({{4, TouchPhase::Ended, a}}));
         },
         TouchPhase::Moved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T().multitouchEnabled = true;
        c.before();
        // Some histories paint at a. Clearing here leaves just the result of the frame in which
        // the finger is found.
        T().ClearImage();
        runner.Step(Touches({{4, c.phase, b}}));
        EXPECT_TRUE(T().IsFingerSlotLive(4));
        // The previous position must be b itself. If it were still a or (0, 0), the distance would
        // be longer than the brush size and a line would appear.
        EXPECT_EQ(T().PixelUVOlds()[4], b);
        EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(b), Y(b)); }))
            << "a dab where it is found, no line from the corner or an older stroke";
        // The end frees the slot, which the next case needs so that it does not find finger 4
        // still live.
        runner.Step(Touches({{4, TouchPhase::Ended, b}}));
        EXPECT_FALSE(T().IsFingerSlotLive(4));
    }
}

TEST_F(StrokeTest, TheEndOfAFingerWhoseBeginningWasNotSeenPaintsNothing) {
    T().multitouchEnabled = true;
    T().useAdditiveColors = true;  // a stamped segment would show
    for (TouchPhase phase : {TouchPhase::Ended, TouchPhase::Canceled}) {
        // A complete stroke first, so the slot holds an old segment from a to b that a stray end
        // could stamp again.
        runner.Step(Touches({{6, TouchPhase::Began, a}}));
        runner.Step(Touches({{6, TouchPhase::Moved, b}}));
        runner.Step(Touches({{6, TouchPhase::Ended, b}}));
        T().ClearImage();
        runner.Step(Touches({{6, phase, b}}));  // reported again, or after a lost beginning
        EXPECT_EQ(PaintedCount(), 0);
        EXPECT_FALSE(T().IsFingerSlotLive(6));
    }
    // A finger over a button changes no slot.
    AddButtonFinger(7);
    runner.Step(Touches({{7, TouchPhase::Began, a}}));
    // The claimed finger did report a beginning on the canvas, so the claim must be what keeps its
    // slot from going live.
    EXPECT_FALSE(T().IsFingerSlotLive(7));
}

TEST_F(StrokeTest, APointerFoundHeldStartsItsPressWhereItIs) {
    // Painting is enabled while a finger is already down and moving: the single-pointer path
    // treats the first frame it sees as the press.
    T().drawEnabled = false;
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    runner.Step(FingerFrame(false, true, false, a, TouchPhase::Moved));
    T().drawEnabled = true;
    // Switched on before the press is taken up, so that its undo step can be checked too.
    T().undoEnabled = true;
    EXPECT_FALSE(T().PressInProgress());
    runner.Step(FingerFrame(false, true, false, b, TouchPhase::Moved));
    EXPECT_TRUE(T().PressInProgress());
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(b), Y(b)); }))
        << "no line from pixel (0, 0)";
    ASSERT_NE(T().DrawUndoStep(), nullptr);
    // The step begins with the place where the pointer was found. The frames at a, seen while
    // painting was disabled, leave no trace in it.
    EXPECT_EQ(T().DrawUndoStep()->drawCoordinates, std::vector<Vec2>{b});
    const Vec2 c{b.x, b.y + 10.0f};
    runner.Step(FingerFrame(false, true, false, c, TouchPhase::Moved));
    EXPECT_EQ(T().pixels, Expected([&] {
                  T().DrawCircle(X(b), Y(b));
                  T().DrawCircle(X(c), Y(c));
                  T().DrawLine(b, c);
              }))
        << "after that the press goes on as any other";
    runner.Step(FingerFrame(false, false, true, c, TouchPhase::Ended));
    EXPECT_FALSE(T().PressInProgress());
    T().undoEnabled = false;
}

TEST_F(StrokeTest, TenFingersInOneFrameCostOneUpload) {
    T().multitouchEnabled = true;
    std::vector<engine::Touch> began;
    std::vector<engine::Touch> moved;
    for (int finger = 0; finger < 10; ++finger) {
        // The fingers start at x = 4, 9, 14 and so on up to 49, inside the 64 pixel width, and
        // each moves down 35 rows, so both frames have something to paint for every finger.
        began.push_back({finger, TouchPhase::Began, Centre(4 + finger * 5, 5)});
        moved.push_back({finger, TouchPhase::Moved, Centre(4 + finger * 5, 40)});
    }
    const int uploads = Uploads();
    runner.Step(Touches(began));
    runner.Step(Touches(moved));
    // One upload for each of the two frames, not one for each of the twenty touches.
    EXPECT_EQ(Uploads(), uploads + 2);
}

TEST_F(StrokeTest, ThePaintModeChoosesTheDab) {
    UseTestBrushAndPattern();
    struct Case {
        paint::DrawMode mode;
        paint::BrushProperties brush;
        std::function<void(paint::Tiskora&, int, int)> dab;
    };
    // In the Default mode the brush property selects the dab, and Simple paints nothing there. The
    // Pattern mode paints the pattern circle even with the Default property, which PaintingModes
    // does not cover.
    const std::vector<Case> cases{
        {paint::DrawMode::Default, paint::BrushProperties::Default,
         [](paint::Tiskora& t, int x, int y) { t.DrawCircle(x, y); }},
        {paint::DrawMode::Default, paint::BrushProperties::Pattern,
         [](paint::Tiskora& t, int x, int y) { t.DrawPatternCircle(x, y); }},
        {paint::DrawMode::Default, paint::BrushProperties::Simple,
         [](paint::Tiskora&, int, int) {}},
        {paint::DrawMode::CustomBrush, paint::BrushProperties::Default,
         [](paint::Tiskora& t, int x, int y) { t.DrawCustomBrush2(x, y); }},
        {paint::DrawMode::Pattern, paint::BrushProperties::Default,
         [](paint::Tiskora& t, int x, int y) { t.DrawPatternCircle(x, y); }},
        {paint::DrawMode::FloodFill, paint::BrushProperties::Default,
         [](paint::Tiskora& t, int x, int y) { t.FloodFill(x, y); }},
    };
    int shift = 0;
    for (const Case& c : cases) {
        // Puts both enum values into one number, with the mode as tens and the brush property as
        // units.
        SCOPED_TRACE(static_cast<int>(c.mode) * 10 + static_cast<int>(c.brush));
        T().ClearImage();
        // A new place each time, so that each case shows its own dab.
        const Vec2 at{a.x + static_cast<float>(shift++), a.y};
        T().drawMode = c.mode;
        T().brushMode = c.brush;
        runner.Step(PointerFrame(true, true, false, at));
        // Checked before Expected is called, as the upload at the end of the frame is what lowers
        // the flag.
        EXPECT_FALSE(T().textureNeedsUpdate) << "uploaded";
        EXPECT_EQ(T().pixels, Expected([&] { c.dab(T(), X(at), Y(at)); }));
        runner.Step(PointerFrame(false, false, true, at));
    }
}

TEST_F(StrokeTest, AnUnknownModeWarnsAndPaintsNothing) {
    // A value outside the named modes. It must reach the warning with its number and do no harm to
    // the picture.
    T().drawMode = static_cast<paint::DrawMode>(7);
    T().undoEnabled = true;
    runner.Step(PointerFrame(true, true, false, a));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TKR: Unknown drawing mode:7"));
    EXPECT_EQ(PaintedCount(), 0);
    ASSERT_NE(T().DrawUndoStep(), nullptr) << "the undo step is still started and extended";
    EXPECT_EQ(T().DrawUndoStep()->drawCoordinates.size(), 1u);
}

TEST_F(StrokeTest, DrawLineFromAPointToItself) {
    struct Case {
        int size;
        int painted;
    };
    // A line of no length paints a single pixel for size 1 and nothing for the other sizes.
    // DrawCircle would paint nine pixels for size 2, so the dabs at a stroke's ends do not come
    // from DrawLine.
    for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 0}, Case{4, 0}, Case{-3, 0}}) {
        SCOPED_TRACE(c.size);
        T().ClearImage();
        T().brushSize = c.size;
        T().DrawLine(a, a);
        EXPECT_EQ(PaintedCount(), c.painted);
    }
}

// Ends far outside the canvas: the line is clipped to the canvas before it is walked, so it ends
// at once and paints what the part of the line near the canvas paints.
TEST_F(StrokeTest, DrawLineToAFarAwayPointPaintsOnlyItsPartOnTheCanvas) {
    const std::vector<std::uint8_t> near = Expected([&] {
        // Ends beyond the right edge at x = 64, so it covers the whole visible part of row 10.
        T().DrawLine({10.0f, 10.0f}, {80.0f, 10.0f});
    });
    // The line falls 7 rows over 1e14 columns, far too little to leave row 10 within the canvas,
    // so the picture must equal the short line. Walking it pixel by pixel would not finish in
    // reasonable time.
    T().DrawLine({10.0f, 10.0f}, {1e14f, 3.0f});
    EXPECT_EQ(T().pixels, near);
    T().ClearImage();
    // Both ends lie outside, yet the line passes through (0, 0) and on across the canvas, so a
    // check of the end points alone must not reject it.
    T().DrawLine({-1e12f, -1e12f}, {1e12f, 1e12f});
    EXPECT_GT(PaintedCount(), 0) << "the diagonal crosses the canvas";
    T().ClearImage();
    // One end is not a number and the other line has an infinite end. Neither can be clipped to a
    // usable segment.
    T().DrawLine({std::nanf(""), 10.0f}, {20.0f, 10.0f});
    T().DrawLine({10.0f, 10.0f}, {20.0f, -std::numeric_limits<float>::infinity()});
    EXPECT_EQ(PaintedCount(), 0) << "broken ends paint nothing";
}

TEST_F(StrokeTest, ImmediateDrawPaintsAtARayAlongZAndUploadsAtOnce) {
    engine::SceneObject& source = world.CreateObject("Source");
    source.localPosition = {a.x, a.y, -5.0f};
    const int uploads = Uploads();
    T().ImmediateDraw(&source);
    // No frame is stepped here, so the upload has to come from ImmediateDraw itself.
    EXPECT_EQ(Uploads(), uploads + 1);
    EXPECT_EQ(T().pixels, Expected([&] { T().DrawCircle(X(a), Y(a)); }));

    source.localPosition = {-10.0f, 5.0f, -5.0f};
    T().ImmediateDraw(&source);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "WENT OUTSIDE COLLIDER"));

    engine::SceneObject& cover = world.CreateObject("Cover");
    cover.layer = 8;
    // At z -1 the cover is met before the canvas by a ray that starts at z -5. Its 100 x 100
    // square hides the whole canvas, including b.
    cover.localPosition = {0.0f, 0.0f, -1.0f};
    auto mesh = engine::MakeMesh();
    mesh->vertices = {{0, 0, 0}, {0, 100, 0}, {100, 100, 0}, {100, 0, 0}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    cover.AddComponent<engine::MeshCollider>(mesh);
    source.localPosition = {b.x, b.y, -5.0f};
    T().ImmediateDraw(&source);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "HIT SOME OTHER COLLIDER"));
    EXPECT_EQ(T().PixelUV(), Vec2{}) << "the pointer state is untouched";
}

// Adds an undo manager to the canvas. It builds the scene itself instead of calling StrokeTest's
// SetUp, because the component has to be there before start-up runs. No test value switches undo
// on; the first test below checks that it is on after start-up.
class UndoStrokeTest : public StrokeTest {
  protected:
    void SetUp() override {
        scene = paint::BuildCanvasScene(world, Sized(64, 48));
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        StartUp();
        UsePlainCircle(2);
    }
    // Not owned: the component belongs to the canvas object and lives as long as that does.
    paint::PaintUndoManager* manager = nullptr;
};

TEST_F(UndoStrokeTest, APressBecomesOneStepAtItsRelease) {
    ASSERT_TRUE(T().undoEnabled);
    EXPECT_EQ(T().UndoPixels().size(), T().pixels.size());
    runner.Step(PointerFrame(true, true, false, a));
    runner.Step(PointerFrame(false, true, false, a));
    runner.Step(PointerFrame(false, true, false, b));
    ASSERT_NE(T().DrawUndoStep(), nullptr);
    runner.Step(PointerFrame(false, false, true, b));
    // The release hands the open step to the manager, so from here on it is found in Steps() and
    // no longer in the engine.
    EXPECT_EQ(T().DrawUndoStep(), nullptr);
    ASSERT_EQ(manager->StepCount(), 1);
    const paint::UStep& step = *manager->Steps()[0];
    EXPECT_EQ(step.type, paint::StepKind::VectorStroke);
    EXPECT_EQ(step.settings.brushSize, 2);
    EXPECT_EQ(step.settings.paintColor, (engine::Rgba8{255, 0, 0, 255}));
    // The press and both held frames add one position each, and the release adds none. The second
    // a is recorded although it painted nothing.
    EXPECT_EQ(step.drawCoordinates, (std::vector<Vec2>{a, a, b})) << "resting frames repeat";
}

TEST_F(UndoStrokeTest, AReleaseDuringTwoTouchesKeepsTheStepForTheNextPress) {
    runner.Step(FingerFrame(true, true, false, a, TouchPhase::Began));
    // A release with two touches in the same frame. It does not close the open step, so the
    // manager still has none.
    engine::InputFrame release = PointerFrame(false, false, true, a);
    release.touches = {{0, TouchPhase::Ended, a}, {1, TouchPhase::Moved, b}};
    runner.Step(release);
    EXPECT_EQ(manager->StepCount(), 0);
    runner.Step(PointerFrame(true, true, false, b));
    runner.Step(PointerFrame(false, false, true, b));
    ASSERT_EQ(manager->StepCount(), 1);
    // The next press goes on with the step that was left open, so both places end up in one step
    // and would be undone together.
    EXPECT_EQ(manager->Steps()[0]->drawCoordinates, (std::vector<Vec2>{a, b}));
}

TEST_F(UndoStrokeTest, UndoingTheLastStepGivesBackThePictureShownBeforeIt) {
    UseTestBrushAndPattern();
    const Vec2 outside{-30.0f, 20.0f};
    const Vec2 c = Centre(25, 35);
    const Vec2 d = Centre(50, 10);
    struct Press {
        engine::Rgba8 color;
        std::vector<engine::InputFrame> frames;
    };
    // Five presses whose pictures depend on what came before: a rest and a jump, a tap where the
    // last stroke ended, two clicks on one spot in different colours, and a stroke that leaves the
    // canvas and returns. A replay that treats resting or returning differently from live painting
    // gives another picture.
    const std::vector<Press> presses{
        {{200, 0, 0, 255},
         {PointerFrame(true, true, false, a), PointerFrame(false, true, false, a),
          PointerFrame(false, true, false, b), PointerFrame(false, false, true, b)}},
        // Over a button first, then a tap where the last stroke ended.
        {{0, 160, 0, 255},
         {PointerFrame(true, true, false, outside), PointerFrame(false, false, true, outside),
          PointerFrame(true, true, false, b), PointerFrame(false, false, true, b)}},
        // A quick click, and one at the same place in a new colour.
        {{0, 0, 220, 255}, {PointerFrame(true, true, true, c)}},
        {{250, 200, 0, 255}, {PointerFrame(true, true, true, c)}},
        {{120, 0, 120, 255},
         {PointerFrame(true, true, false, c), PointerFrame(false, true, false, outside),
          PointerFrame(false, true, false, d), PointerFrame(false, true, false, d),
          PointerFrame(false, false, true, d)}},
    };
    for (const ModeCase& mode : PaintingModes()) {
        SCOPED_TRACE(mode.name);
        T().ClearImage();
        manager->ClearSteps();
        T().drawMode = mode.mode;
        T().brushMode = mode.brush;
        // shown[n] is the picture after n presses, and shown[0] is the one before the first.
        std::vector<std::vector<std::uint8_t>> shown{
            std::vector<std::uint8_t>(T().UndoPixels().begin(), T().UndoPixels().end())};
        for (const Press& press : presses) {
            T().paintColor = press.color;
            for (const engine::InputFrame& frame : press.frames) {
                runner.Step(frame);
            }
            shown.push_back(T().pixels);
        }
        // The press off the canvas records no step of its own.
        ASSERT_EQ(manager->StepCount(), static_cast<int>(presses.size()));
        // The test of `undo` comes before its decrement: starting from 5, the body runs with 4, 3,
        // 2 and 1. After the first undo the picture must be shown[4], the one after four presses.
        // The first step is never undone, and the unsigned counter stops at 0 without wrapping.
        for (std::size_t undo = presses.size(); undo-- > 1;) {
            SCOPED_TRACE("undo back to " + std::to_string(undo));
            manager->UndoLastStep();
            EXPECT_EQ(T().pixels, shown[undo]);
        }
    }
}

TEST_F(UndoStrokeTest, ALockPressBuildsTheRegionAndStartsTheStep) {
    T().useLockArea = true;
    // Down without held, so the frame shows what the press itself does, with no painting mixed in.
    // x = -5 is left of the canvas.
    runner.Step(PointerFrame(true, false, false, Vec2{-5.0f, 5.0f}));
    EXPECT_TRUE(T().LockMaskPixels().empty()) << "a press that misses builds no lock region";
    EXPECT_EQ(T().DrawUndoStep(), nullptr);
    // A miss must leave the input's multi-touch setting alone too.
    EXPECT_TRUE(world.GetInput().MultiTouchEnabled());

    runner.Step(PointerFrame(true, false, false, a));
    // The mask has one entry for each byte of the picture, 64 * 48 * 4 = 12288, not one for each
    // pixel.
    ASSERT_EQ(T().LockMaskPixels().size(), T().pixels.size());
    EXPECT_EQ(T().LockMaskPixels()[0], 1) << "the white canvas is one region";
    // A press that hits the canvas switches multi-touch off in the input, so the test switches it
    // on again at its end.
    EXPECT_FALSE(world.GetInput().MultiTouchEnabled());
    ASSERT_NE(T().DrawUndoStep(), nullptr);
    // The press opens the step, but positions are added by held frames, and this one was not held.
    EXPECT_TRUE(T().DrawUndoStep()->drawCoordinates.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "LockAreaFill"));
    world.GetInput().SetMultiTouchEnabled(true);
}

}  // namespace
}  // namespace fp::test
