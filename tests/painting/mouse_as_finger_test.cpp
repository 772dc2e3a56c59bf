// The desktop mouse as one finger: the touches each frame of a press give, and a fast mouse stroke
// painted as a joined line by the multi-touch path.
#include "painting/mouse_as_finger.hpp"

#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::TouchPhase;
using painting::MouseAsFinger;

// Records the touches that ordinary components see in each frame.
class TouchRecorder : public engine::Component {
  public:
    // Adds one entry in every frame, an empty one when there are no touches, so the last entry is
    // always the frame just run.
    void OnFrame() override { seen.push_back(GetWorld().GetInput().Frame().touches); }
    std::vector<std::vector<engine::Touch>> seen;
};

// The flags are those of a single frame: down when the press starts, up when it ends, held in
// between. An ordinary press starts with both down and held set.
engine::InputFrame Pointer(bool down, bool held, bool up, engine::Vec2 at) {
    engine::InputFrame frame;
    frame.pointer = {down, held, up, at};
    return frame;
}

class MouseAsFingerTest : public fp::test::WorldTest {
  protected:
    MouseAsFingerTest() {
        engine::SceneObject& object = world.CreateObject("EventSystem");
        object.AddComponent<MouseAsFinger>();
        recorder = &object.AddComponent<TouchRecorder>();
    }

    // The mouse finger's phase in the frame just run, if it was reported.
    std::optional<engine::Touch> MouseTouch() const {
        // Searched by finger id because real touches may stand in the same list. At least one
        // frame must have run, or there is no last entry to read.
        for (const engine::Touch& touch : recorder->seen.back()) {
            if (touch.fingerId == MouseAsFinger::kFingerId) {
                return touch;
            }
        }
        return std::nullopt;
    }

    TouchRecorder* recorder = nullptr;
};

TEST_F(MouseAsFingerTest, APressBecomesOneFingerFromDownToUp) {
    struct Case {
        engine::InputFrame input;
        std::optional<TouchPhase> phase;
    };
    // The rows are consecutive frames of one press and depend on their order. Staying at (10, 10)
    // is Stationary, the jump to x 200 is Moved, and the release reports its own position, x 210.
    const std::vector<Case> cases{
        {Pointer(false, false, false, {5, 5}), std::nullopt},
        {Pointer(true, true, false, {10, 10}), TouchPhase::Began},
        {Pointer(false, true, false, {10, 10}), TouchPhase::Stationary},
        {Pointer(false, true, false, {200, 10}), TouchPhase::Moved},
        {Pointer(false, false, true, {210, 10}), TouchPhase::Ended},
        {Pointer(false, false, false, {210, 10}), std::nullopt},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        runner.Step(cases[i].input);
        const auto touch = MouseTouch();
        // Stops at the first mismatch, since later frames build on this one; it also ensures that
        // the expected phase has a value when it is read below.
        ASSERT_EQ(touch.has_value(), cases[i].phase.has_value()) << "frame " << i;
        if (touch) {
            EXPECT_EQ(touch->phase, *cases[i].phase) << "frame " << i;
            EXPECT_EQ(touch->position, cases[i].input.pointer.position) << "frame " << i;
        }
    }
}

TEST_F(MouseAsFingerTest, AClickWithinOneFrameBeginsThenEndsInTheNext) {
    // Down and up arrive together, but a touch has one phase per frame, so the end is held over to
    // the next frame, although the pointer reports nothing there.
    runner.Step(Pointer(true, false, true, {30, 40}));
    ASSERT_TRUE(MouseTouch());
    EXPECT_EQ(MouseTouch()->phase, TouchPhase::Began);
    runner.Step(Pointer(false, false, false, {30, 40}));
    ASSERT_TRUE(MouseTouch());
    EXPECT_EQ(MouseTouch()->phase, TouchPhase::Ended);
    runner.Step();
    EXPECT_FALSE(MouseTouch());
}

TEST_F(MouseAsFingerTest, APressHeldSinceBeforeTheScreenIsNotTakenUp) {
    // Held without down: the press was never seen to start, so no finger begins, and the later
    // release has none to end.
    runner.Step(Pointer(false, true, false, {30, 40}));
    runner.Step(Pointer(false, true, false, {60, 40}));
    EXPECT_FALSE(MouseTouch());
    runner.Step(Pointer(false, false, true, {60, 40}));
    EXPECT_FALSE(MouseTouch());
}

TEST_F(MouseAsFingerTest, RealTouchesEndTheMouseFingerAndAreLeftAlone) {
    runner.Step(Pointer(true, true, false, {10, 10}));
    engine::InputFrame withFinger = Pointer(false, true, false, {10, 10});
    withFinger.touches.push_back({0, TouchPhase::Began, {100, 100}});
    runner.Step(withFinger);
    // The real touch keeps its place at the front and the mouse finger is added behind it for its
    // last frame.
    ASSERT_EQ(recorder->seen.back().size(), 2u);
    EXPECT_EQ(recorder->seen.back()[0].fingerId, 0);
    ASSERT_TRUE(MouseTouch());
    EXPECT_EQ(MouseTouch()->phase, TouchPhase::Ended);
    withFinger.touches[0].phase = TouchPhase::Moved;
    runner.Step(withFinger);
    // The button is still held here, yet the mouse finger does not come back beside the real one.
    EXPECT_EQ(recorder->seen.back().size(), 1u);
}

TEST_F(MouseAsFingerTest, AFastMouseStrokeIsAJoinedLineInMultiTouchPainting) {
    paint::CanvasSceneOptions options;
    options.width = 320;
    options.height = 80;
    const paint::CanvasScene scene = paint::BuildCanvasScene(world, options);
    // Time for the engine to initialise; the settings below are made after that.
    runner.StepSeconds(0.15);
    paint::Tiskora& engine = *scene.tiskora;
    ASSERT_TRUE(engine.IsInitialized());
    engine.drawMode = paint::DrawMode::Default;
    engine.brushSize = 4;
    engine.useAdditiveColors = false;
    engine.paintColor = {0, 0, 255, 255};
    engine.multitouchEnabled = true;
    engine.drawEnabled = true;

    runner.Step(Pointer(true, true, false, {20.5f, 40.5f}));
    // The pointer jumps 280 pixels in one frame. With a brush of size 4, dabs at the two ends
    // alone would leave the middle bare.
    runner.Step(Pointer(false, true, false, {300.5f, 40.5f}));
    runner.Step(Pointer(false, false, true, {300.5f, 40.5f}));
    for (int x = 20; x <= 300; x += 10) {
        // Four bytes per pixel, row by row: x 20 in row 40 is (40 * 320 + 20) * 4 = 51280, with
        // red there and blue two bytes on.
        const std::size_t at =
            (static_cast<std::size_t>(40) * 320 + static_cast<std::size_t>(x)) * 4;
        EXPECT_EQ(engine.pixels[at + 2], 255) << "x " << x;
        // White has full blue as well, so it is the missing red that proves paint.
        EXPECT_EQ(engine.pixels[at], 0) << "x " << x;
    }
}

}  // namespace
