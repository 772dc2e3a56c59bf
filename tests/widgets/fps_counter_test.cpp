/*
 * Checks the frame rate text and colour of FPS_Counter by running frames of a known length and
 * reading the Text beside it. The counter gathers the rates of the frames over half a second and
 * then writes their mean, so the tests step just past a period before they look. The static
 * ColorFor and TextFor are checked on their own, and a last test covers the overlay that
 * ShowFrameRate adds to a world.
 */
#include "widgets/fps_counter.hpp"

#include <gtest/gtest.h>

#include "support/world_fixture.hpp"

namespace {

using widgets::FPS_Counter;

class FpsCounterTest : public fp::test::WorldTest {
  protected:
    FpsCounterTest() {
        engine::SceneObject& object = world.CreateObject("FPS");
        text = &object.AddComponent<engine::Text>();
        counter = &object.AddComponent<FPS_Counter>();
    }
    engine::Text* text = nullptr;
    FPS_Counter* counter = nullptr;
};

TEST_F(FpsCounterTest, ASteadySixtyShowsGreenAfterEachHalfSecond) {
    runner.StepFrames(29);
    EXPECT_EQ(text->text, "") << "nothing before the first half second";
    // 29 frames last 0.483 s and 31 last 0.517 s; the spare frame allows for rounding in the
    // summed time.
    runner.StepFrames(2);
    EXPECT_EQ(text->text, "60.00 FPS");
    EXPECT_EQ(text->color, FPS_Counter::ColorFor(60.0f));
    EXPECT_EQ(text->color, (engine::ColorF{0.0f, 1.0f, 0.0f, 1.0f}));
    // Emptied so that the next check passes only if the second period writes the text anew.
    text->text.clear();
    runner.StepFrames(31);
    EXPECT_EQ(text->text, "60.00 FPS");
}

// The four pairs of frames last 0.533 s, just past one period. Each pair has rates of 10 and 30,
// hence the mean of 20. With a time scale of 0.5 a steady 60 then shows as 30.
TEST_F(FpsCounterTest, TheRateIsTheMeanOfThePerFrameRatesTimesTheTimeScale) {
    // Frames of 1/10 s and 1/30 s: the mean rate is 20, not frames over time (15).
    for (int i = 0; i < 4; ++i) {
        runner.SetFrameSeconds(0.1f);
        runner.Step();
        runner.SetFrameSeconds(1.0f / 30.0f);
        runner.Step();
    }
    EXPECT_EQ(text->text, "20.00 FPS");
    EXPECT_EQ(text->color, FPS_Counter::ColorFor(20.0f));

    world.Time().timeScale = 0.5f;
    runner.SetFrameSeconds(1.0f / 60.0f);
    runner.StepFrames(31);
    EXPECT_EQ(text->text, "30.00 FPS");
    world.Time().timeScale = 0.0f;
    runner.StepFrames(62);  // the second period is wholly paused
    EXPECT_EQ(text->text, "0.00 FPS") << "a paused game shows no rate, not a division by zero";
}

// A frame of zero length has no finite rate, so it must change neither the count nor the sum.
TEST_F(FpsCounterTest, AFrameOfNoTimeIsNotCounted) {
    runner.SetFrameSeconds(0.0f);
    runner.StepFrames(5);
    EXPECT_EQ(counter->frames, 0);
    EXPECT_EQ(counter->accum, 0.0f);
}

TEST(FpsCounterColours, ThresholdsAt15And25) {
    const engine::ColorF red{1.0f, 0.0f, 0.0f, 1.0f};
    const engine::ColorF green{0.0f, 1.0f, 0.0f, 1.0f};
    // Yellow's exact value is not fixed here but taken from the code; the two checks that follow
    // make sure the three colours can be told apart.
    const engine::ColorF yellow = FPS_Counter::ColorFor(20.0f);
    EXPECT_NE(yellow, red);
    EXPECT_NE(yellow, green);
    struct Case {
        float rate;
        engine::ColorF color;
    };
    // Both thresholds belong to the upper colour: 15 is already yellow and 25 already green.
    const Case cases[] = {{10.0f, red},     {14.99f, red},  {15.0f, yellow},
                          {24.99f, yellow}, {25.0f, green}, {120.0f, green}};
    for (const Case& c : cases) {
        EXPECT_EQ(FPS_Counter::ColorFor(c.rate), c.color) << c.rate;
    }
    // Two decimals, rounded and padded: 59.999 becomes 60.00 and 7.5 becomes 7.50.
    EXPECT_EQ(FPS_Counter::TextFor(59.999f), "60.00 FPS");
    EXPECT_EQ(FPS_Counter::TextFor(7.5f), "7.50 FPS");
}

}  // namespace

#include "widgets/frame_rate_overlay.hpp"

namespace {

TEST(FrameRateOverlay, ShowsInTheTopLeftCornerAcrossScenes) {
    engine::World world;
    world.SetLogToStderr(false);
    engine::HeadlessRunner runner(world);
    world.SetScreen({1280, 800});
    widgets::FPS_Counter& counter = widgets::ShowFrameRate(world);
    world.RegisterScene("Next", [](engine::World&) {});
    // The overlay is made before the scene change, so finding the same counter afterwards shows
    // that it outlives the scene.
    ASSERT_TRUE(world.LoadScene("Next"));
    runner.StepFrames(31);
    engine::SceneObject* fps = world.FindPath("FrameRate/FPS");
    ASSERT_NE(fps, nullptr);
    EXPECT_EQ(fps->GetComponent<widgets::FPS_Counter>(), &counter);
    EXPECT_EQ(fps->GetComponent<engine::Text>()->text, "60.00 FPS");
    // World y grows upwards, so a corner near the top of a screen 800 high has a y above 700.
    const auto corners = fps->GetComponent<engine::WidgetRect>()->GetWorldCorners();
    EXPECT_LT(corners[1].x, 100.0f);  // top-left corner near the screen's
    EXPECT_GT(corners[1].y, 700.0f);
}

}  // namespace
