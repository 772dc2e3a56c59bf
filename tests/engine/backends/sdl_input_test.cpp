/*
 * Checks how raw SDL events become the engine's per-frame input. The tests push made-up finger,
 * mouse and key events into SDL's queue, pump them into one translator and look at the InputFrame
 * that closes each frame. Window coordinates count rows from the top and engine coordinates from
 * the bottom, so expected positions are flipped. Events that cannot share a frame are held back
 * for later ones, so the number of Frame() calls is part of what is tested. The last test feeds
 * the frames to the paint engine and reads the painted pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/backends/sdl/sdl_events.hpp"
#include "engine/backends/sdl/sdl_input.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/tiskora.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::FingerAction;
using engine::TouchPhase;

// A small screen keeps the flip easy to follow: window row r becomes screen row 47 - r.
constexpr int kWidth = 64;
constexpr int kHeight = 48;

// Synthetic SDL events go through SDL's own queue into the translator.
class SdlInputTest : public fp::test::WorldTest {
  protected:
    // SDL's event queue belongs to the process, not to the test, so it is drained here and the
    // frame made of the leftovers is thrown away.
    void SetUp() override {
        ASSERT_TRUE(queue.IsReady()) << queue.Error();
        translator.SetScreenSize(kWidth, kHeight);
        engine::PumpSdlEvents(translator);  // nothing left over from another test
        translator.EndFrame();
    }
    // Each call ends one frame, even when no event was pushed; calling it again is how a test
    // reaches events that were held back.
    engine::InputFrame Frame() {
        engine::PumpSdlEvents(translator);
        return translator.EndFrame();
    }
    // A finger at window pixel (x, y) from the top-left.
    static void Finger(FingerAction action, std::int64_t finger, float x, float y) {
        // SDL gives finger positions as fractions of the window, so pixels are divided by its
        // size: x 10 is sent as 0.15625. The 7 is the touch device, the same for all fingers here.
        ASSERT_TRUE(engine::PushFingerEvent(action, 7, finger, x / kWidth, y / kHeight));
    }

    engine::SdlEventQueue queue;
    engine::SdlInputTranslator translator;
};

TEST_F(SdlInputTest, FingersGetSmallIdsInOrderOfArrivalAndFreeThemWhenLifted) {
    Finger(FingerAction::Down, 1001, 10, 10);
    Finger(FingerAction::Down, 2002, 30, 10);
    auto frame = Frame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].fingerId, 0);
    EXPECT_EQ(frame.touches[1].fingerId, 1);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Began);
    // y is flipped: window row 10 from the top is screen row 48 - 1 - 10 from the bottom.
    EXPECT_EQ(frame.touches[0].position, (engine::Vec2{10.0f, 37.0f}));

    // Only the second finger moves; the first has no event in this frame but must still be listed,
    // as Stationary.
    Finger(FingerAction::Motion, 2002, 35, 12);
    frame = Frame();
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Stationary);
    EXPECT_EQ(frame.touches[1].phase, TouchPhase::Moved);

    // A lifted finger is still listed in the frame of its lift, as Ended, and is gone from the
    // next.
    Finger(FingerAction::Up, 1001, 10, 10);
    frame = Frame();
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(Frame().touches.size(), 1u);

    Finger(FingerAction::Down, 3003, 50, 40);  // takes the freed id 0
    frame = Frame();
    ASSERT_EQ(frame.touches.size(), 2u);
    // Searched by phase, because the test does not fix where in the list a new touch appears.
    const auto began = std::find_if(frame.touches.begin(), frame.touches.end(),
                                    [](const auto& t) { return t.phase == TouchPhase::Began; });
    ASSERT_NE(began, frame.touches.end());
    EXPECT_EQ(began->fingerId, 0);
}

// SDL can send mouse events of its own for a touch. They are marked as coming from touch and must
// be ignored, or one finger would press the pointer twice.
TEST_F(SdlInputTest, FirstFingerDrivesThePointerAndSynthesisedMouseEventsDoNotCountTwice) {
    Finger(FingerAction::Down, 1, 20, 20);
    ASSERT_TRUE(engine::PushMouseButtonEvent(true, 20, 20, /*fromTouch=*/true));
    auto frame = Frame();
    EXPECT_TRUE(frame.pointer.down);
    EXPECT_TRUE(frame.pointer.held);
    Finger(FingerAction::Down, 2, 40, 20);  // a second finger does not take the pointer
    ASSERT_TRUE(engine::PushMouseMotionEvent(40, 20, /*fromTouch=*/true));
    frame = Frame();
    EXPECT_FALSE(frame.pointer.down);
    // Still finger 1's place, row 20 flipped to 27; neither finger 2 nor the synthesised motion to
    // x 40 has moved it.
    EXPECT_EQ(frame.pointer.position, (engine::Vec2{20.0f, 27.0f}));
    // Lifting the first finger releases the pointer although the second is still down: the pointer
    // does not pass on to it.
    Finger(FingerAction::Up, 1, 20, 20);
    ASSERT_TRUE(engine::PushMouseButtonEvent(false, 20, 20, /*fromTouch=*/true));
    frame = Frame();
    EXPECT_TRUE(frame.pointer.up);
    EXPECT_FALSE(frame.pointer.held);
}

TEST_F(SdlInputTest, MouseDrivesThePointerAndAQuickClickIsHeldForItsFrame) {
    // Move, press and release all arrive before the frame is closed, so a translator that kept
    // only the final button state would lose the click.
    ASSERT_TRUE(engine::PushMouseMotionEvent(5, 6));
    ASSERT_TRUE(engine::PushMouseButtonEvent(true, 5, 6));
    ASSERT_TRUE(engine::PushMouseButtonEvent(false, 5, 6));
    const auto frame = Frame();
    EXPECT_TRUE(frame.pointer.down && frame.pointer.held && frame.pointer.up);
    EXPECT_EQ(frame.pointer.position, (engine::Vec2{5.0f, 41.0f}));
    EXPECT_TRUE(frame.touches.empty());
    EXPECT_FALSE(Frame().pointer.held);
}

// A frame can report one press and one release after it. A further press waits for the next frame,
// so that no click is lost when several arrive together.
TEST_F(SdlInputTest, PressesWithinOneFrameAreSpreadOverFramesOnePressEach) {
    struct PointerSeen {
        bool down, held, up;
    };
    struct Case {
        const char* name;
        std::vector<bool> buttons;  // true: the button goes down, false: up; all in one frame
        bool pressedBefore;         // the button was held from an earlier frame
        std::vector<PointerSeen> frames;
    };
    // In the last case seven events come at once. Frames one to three take a click each, frame
    // four takes the press that is left, and frame five shows it merely held. In the case before
    // it the release gets a frame of its own, since a press after a release cannot share its
    // frame.
    const Case cases[] = {
        {"one quick click", {true, false}, false, {{true, true, true}, {false, false, false}}},
        {"two quick clicks",
         {true, false, true, false},
         false,
         {{true, true, true}, {true, true, true}, {false, false, false}}},
        {"a release and a new press",
         {false, true},
         true,
         {{false, false, true}, {true, true, false}}},
        {"three clicks and a press",
         {true, false, true, false, true, false, true},
         false,
         {{true, true, true},
          {true, true, true},
          {true, true, true},
          {true, true, false},
          {false, true, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The earlier press needs its own Frame(), so that it is already held when the events
        // under test arrive.
        if (c.pressedBefore) {
            ASSERT_TRUE(engine::PushMouseButtonEvent(true, 5, 6));
            Frame();
        }
        for (bool down : c.buttons) {
            ASSERT_TRUE(engine::PushMouseButtonEvent(down, 5, 6));
        }
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i));
            const engine::PointerState p = Frame().pointer;
            EXPECT_EQ(p.down, c.frames[i].down);
            EXPECT_EQ(p.held, c.frames[i].held);
            EXPECT_EQ(p.up, c.frames[i].up);
        }
        // All cases share one translator, so a button still down is released here, or the next
        // case would begin with it held.
        if (Frame().pointer.held) {
            ASSERT_TRUE(engine::PushMouseButtonEvent(false, 5, 6));
            Frame();
        }
        // Nothing may still be waiting, or it would show up in the first frame of the next case.
        EXPECT_EQ(translator.DeferredEventCount(), 0);
    }
}

// If the move were applied in the frame of the press, a stroke would begin at x 30 instead of x 10
// and lose its start. The move is therefore held back one frame.
TEST_F(SdlInputTest, APressIsReportedWhereItWentDownAndItsFirstMoveInTheNextFrame) {
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas can capture nothing; Finger can be called from
        // them because it is static.
        void (*press)();  // a press at window (10, 20) and a move to (30, 20), in one frame
    };
    const Case cases[] = {
        {"the mouse",
         [] {
             ASSERT_TRUE(engine::PushMouseMotionEvent(10, 20));
             ASSERT_TRUE(engine::PushMouseButtonEvent(true, 10, 20));
             ASSERT_TRUE(engine::PushMouseMotionEvent(30, 20));
         }},
        {"the first finger",
         [] {
             Finger(FingerAction::Down, 1, 10, 20);
             Finger(FingerAction::Motion, 1, 30, 20);
         }},
    };
    const engine::Vec2 pressedAt{10.0f, 27.0f};
    const engine::Vec2 movedTo{30.0f, 27.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.press();
        auto frame = Frame();
        EXPECT_TRUE(frame.pointer.down && frame.pointer.held);
        EXPECT_EQ(frame.pointer.position, pressedAt);
        // For the mouse the list is empty and the loop checks nothing; for the finger the touch
        // must agree with the pointer.
        for (const engine::Touch& touch : frame.touches) {
            EXPECT_EQ(touch.phase, TouchPhase::Began);
            EXPECT_EQ(touch.position, pressedAt);
        }
        frame = Frame();
        EXPECT_TRUE(frame.pointer.held && !frame.pointer.down);
        EXPECT_EQ(frame.pointer.position, movedTo);
        for (const engine::Touch& touch : frame.touches) {
            EXPECT_EQ(touch.phase, TouchPhase::Moved);
            EXPECT_EQ(touch.position, movedTo);
        }
        // Both devices are released whichever one pressed, and two frames are run, so that a
        // held-back release is through before the count is checked.
        ASSERT_TRUE(engine::PushMouseButtonEvent(false, 30, 20));
        Finger(FingerAction::Up, 1, 30, 20);
        Frame();
        Frame();
        EXPECT_EQ(translator.DeferredEventCount(), 0);
    }
}

// A touch has one phase per frame, so its Began and Ended need two frames, while the pointer can
// show down and up in one. The touches thus end one frame behind the pointer.
TEST_F(SdlInputTest, TwoQuickTapsOfTheFirstFingerAreTwoPointerPresses) {
    Finger(FingerAction::Down, 1, 20, 20);
    Finger(FingerAction::Up, 1, 20, 20);
    Finger(FingerAction::Down, 1, 30, 20);
    Finger(FingerAction::Up, 1, 30, 20);
    auto frame = Frame();
    EXPECT_TRUE(frame.pointer.down && frame.pointer.up);
    ASSERT_EQ(frame.touches.size(), 1u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Began);
    frame = Frame();
    EXPECT_TRUE(frame.pointer.down && frame.pointer.up) << "the second tap has a frame of its own";
    EXPECT_EQ(frame.pointer.position, (engine::Vec2{30.0f, 27.0f}));
    // The end of the first tap and the start of the second share this frame, so one physical
    // finger is listed twice.
    ASSERT_EQ(frame.touches.size(), 2u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(frame.touches[1].phase, TouchPhase::Began);
    frame = Frame();
    ASSERT_EQ(frame.touches.size(), 1u);
    EXPECT_EQ(frame.touches[0].phase, TouchPhase::Ended);
    // The third frame only brings the end of the second touch; the pointer was finished in the
    // frame before.
    EXPECT_FALSE(frame.pointer.down || frame.pointer.held || frame.pointer.up);
}

TEST_F(SdlInputTest, EscapeAndTheBackKeyAreEscapeAndPIsP) {
    ASSERT_TRUE(engine::PushKeyEvent(engine::DeviceKey::AndroidBack, true));
    auto frame = Frame();
    EXPECT_EQ(frame.keysDown, std::vector<engine::Key>{engine::Key::Escape});
    // A release and a press of different keys fit into one frame. keysDown and keysUp report the
    // change, keysHeld what is down at the end.
    ASSERT_TRUE(engine::PushKeyEvent(engine::DeviceKey::AndroidBack, false));
    ASSERT_TRUE(engine::PushKeyEvent(engine::DeviceKey::P, true));
    frame = Frame();
    EXPECT_EQ(frame.keysUp, std::vector<engine::Key>{engine::Key::Escape});
    EXPECT_EQ(frame.keysDown, std::vector<engine::Key>{engine::Key::P});
    EXPECT_EQ(frame.keysHeld, std::vector<engine::Key>{engine::Key::P});
    // P has not been released, yet keysDown holds Escape alone: it lists only keys that went down
    // in this frame.
    ASSERT_TRUE(engine::PushKeyEvent(engine::DeviceKey::Escape, true));
    EXPECT_EQ(Frame().keysDown, std::vector<engine::Key>{engine::Key::Escape});
}

TEST_F(SdlInputTest, TwoFingersPaintTwoStrokes) {
    paint::CanvasSceneOptions options;
    options.width = kWidth;
    options.height = kHeight;
    paint::CanvasScene scene = paint::BuildCanvasScene(world, options);
    paint::Tiskora& engine = *scene.tiskora;
    // The scene has to run for a moment before the settings below are made and the first touch
    // arrives.
    runner.StepSeconds(0.2);  // the engine's start-up
    engine.drawMode = paint::DrawMode::Default;
    engine.brushSize = 2;
    engine.paintColor = {0, 0, 255, 255};
    engine.useAdditiveColors = false;
    engine.multitouchEnabled = true;
    engine.drawEnabled = true;

    // Finger 1 along window row 10, finger 2 along row 30, both from x 8 to x 56.
    Finger(FingerAction::Down, 11, 8.5f, 10.5f);
    Finger(FingerAction::Down, 22, 8.5f, 30.5f);
    runner.Step(Frame());
    // Both fingers advance four pixels per frame in turn, so events of the two strokes are
    // interleaved and must be told apart by finger id.
    for (float x = 12.5f; x <= 56.5f; x += 4.0f) {
        Finger(FingerAction::Motion, 11, x, 10.5f);
        Finger(FingerAction::Motion, 22, x, 30.5f);
        runner.Step(Frame());
    }
    Finger(FingerAction::Up, 11, 56.5f, 10.5f);
    Finger(FingerAction::Up, 22, 56.5f, 30.5f);
    runner.Step(Frame());
    runner.Step(Frame());

    // The pixels are four bytes each with the bottom row first, so the window row is flipped: (10,
    // 10) is pixel 10 + 37 * 64 = 2378, at byte 9512.
    auto blue = [&](int x, int windowY) {
        const int y = kHeight - 1 - windowY;
        const auto* p = &engine.pixels[static_cast<std::size_t>(x + y * kWidth) * 4];
        return p[0] == 0 && p[1] == 0 && p[2] == 255;
    };
    // x 10 and x 54 fall between two finger positions (8.5 and 12.5, 52.5 and 56.5), so they are
    // blue only if the samples are joined into a line. Row 20 lies midway between the strokes and
    // would be crossed if one finger's point were joined to the other's.
    for (int x : {10, 24, 40, 54}) {
        EXPECT_TRUE(blue(x, 10)) << "first stroke at x " << x;
        EXPECT_TRUE(blue(x, 30)) << "second stroke at x " << x;
        EXPECT_FALSE(blue(x, 20)) << "nothing between the strokes at x " << x;
    }
}

}  // namespace
