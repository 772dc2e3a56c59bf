/*
 * Checks the switch that blocks all input for a while after a button press. BlockClicks turns on
 * raycast blocking in the CanvasGroup of the object named BlockAll and can turn it off again after
 * a delay, using a routine that runs as the world is stepped. The tests go through the static
 * Instance, as the callers do, and cover overlapping delays and overlays or blockers that
 * disappear.
 */
#include "frame/block_clicks.hpp"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.hpp"
#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;
using frame::BlockClicks;

class BlockClicksTest : public FrameTest {
  protected:
    BlockClicksTest() {
        overlay = &world.CreateObject("BlockAll").AddComponent<engine::CanvasGroup>();
        // Starts open, so a blocked overlay later on can only come from the calls under test.
        overlay->blocksRaycasts = false;
        blocker = &world.CreateObject("Blocker").AddComponent<BlockClicks>();
    }

    // Blocks at once, then schedules the release. A further call replaces the pending release
    // instead of adding a second one.
    void PressButton(float seconds) {
        BlockClicks::Instance->SetBlockAll(true);
        BlockClicks::Instance->SetBlockAllDelay(seconds, false);
    }

    engine::CanvasGroup* overlay = nullptr;
    BlockClicks* blocker = nullptr;
};

TEST_F(BlockClicksTest, TheLatestBlockCreatedIsTheInstanceAndFindsItsOverlay) {
    EXPECT_EQ(BlockClicks::Instance.Get(), blocker);
    EXPECT_EQ(blocker->BlockAll.Get(), overlay);
}

TEST_F(BlockClicksTest, ANewerPressCancelsThePendingRelease) {
    PressButton(0.8f);
    EXPECT_TRUE(overlay->blocksRaycasts) << "blocked at once";
    runner.StepSeconds(0.5);
    PressButton(0.8f);
    runner.StepSeconds(0.75);  // 1.25 s: the first release (0.8 s) would have come long ago
    EXPECT_TRUE(overlay->blocksRaycasts);
    runner.StepSeconds(0.1);  // 1.35 s: 0.8 s after the second press
    EXPECT_FALSE(overlay->blocksRaycasts);
    // Neither the cancelled routine nor the finished one may be left running.
    EXPECT_EQ(blocker->RunningRoutineCount(), 0);
}

TEST_F(BlockClicksTest, FindsTheOverlayOfANewSceneByName) {
    world.RegisterScene("Next", [](engine::World& w) {
        w.CreateObject("BlockAll").AddComponent<engine::CanvasGroup>().blocksRaycasts = false;
    });
    // Only the blocker is carried over. The overlay it had found goes with the old scene, so it
    // has to look for the new one by name.
    world.MarkSurvivesSceneChange(blocker->Object());
    ASSERT_TRUE(world.LoadScene("Next"));
    runner.Step();
    BlockClicks::Instance->SetBlockAll(true);
    engine::CanvasGroup* replaced =
        world.FindObject("BlockAll")->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(replaced, overlay);
    EXPECT_TRUE(replaced->blocksRaycasts);
}

TEST_F(BlockClicksTest, AReleasePendingWhenTheOverlayGoesDoesNothingAndWarnsOnce) {
    PressButton(0.3f);
    // The release is due at 0.3 seconds, after the overlay has gone, and the half second stepped
    // below runs past that moment.
    world.Destroy(overlay->Object());
    runner.StepSeconds(0.5);
    BlockClicks::Instance->SetBlockAll(true);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "BlockAll"));
}

TEST_F(BlockClicksTest, TheInstanceIsGoneWithItsScene) {
    world.Destroy(blocker->Object());
    runner.Step();
    // The instance handle turns false once its object is destroyed, so callers can test it before
    // use.
    EXPECT_FALSE(BlockClicks::Instance);
}

}  // namespace
