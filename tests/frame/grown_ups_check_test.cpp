/*
 * Drives the grown-ups' check through the actions that wait for it: opening a link, calling a host
 * page and showing the privacy page. Each test asks, reads which ring was drawn as the target,
 * then presses a ring and lets frames pass. The outcome is read from the URLs recorded by the
 * platform or from the log, since a test world has no host. The hold time advances only with the
 * stepped frames, so the order of ask, press and step matters.
 */
#include "frame/grown_ups_check.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "frame_fixture.hpp"
#include "host/ads_manager.hpp"

namespace {

using fp::test::FrameTest;
using frame::GrownUpsCheck;

// The scene is loaded in the constructor, so each test starts on a home screen with a closed check
// and four rings.
class GrownUpsCheckTest : public FrameTest {
  protected:
    GrownUpsCheckTest() {
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpGrownUps"});
            engine::SceneObject* popup = screen.popUps->FindChild("PopUpGrownUps");
            check = &popup->AddComponent<GrownUpsCheck>();
            instruction = &w.CreateObject("Instruction", popup).AddComponent<engine::Text>();
            check->instruction = instruction;
            for (const char* colour : {"red", "blue", "yellow", "green"}) {
                engine::SceneObject& ring = w.CreateObject(colour, popup);
                // Kept in the same order as the rings, so the target's index also finds its fill.
                fills.push_back(&w.CreateObject("Fill", &ring));
                check->rings.emplace_back(&ring);
                check->ringNames.emplace_back(colour);
            }
        });
        // ASSERT macros return from the function and cannot be used in a constructor, hence EXPECT
        // here.
        EXPECT_TRUE(world.LoadScene("HomeScene"));
        // Two seconds take the test past the input block of the first home visit, which lasts 1.6
        // s.
        runner.StepSeconds(2.0);
    }

    // Adding one modulo four gives a different ring for each target; target 3 wraps round to 0.
    int WrongRing() const { return (check->TargetRing() + 1) % 4; }

    Screen screen;
    GrownUpsCheck* check = nullptr;
    engine::Text* instruction = nullptr;
    std::vector<engine::SceneObject*> fills;
};

TEST_F(GrownUpsCheckTest, HoldingTheNamedCircleForTwoSecondsOpensTheLink) {
    frame::OpenLinkAfterGrownUpsCheck(world, "https://example.org/privacy");
    ASSERT_TRUE(check->IsAsking());
    EXPECT_TRUE(check->Object().ActiveSelf());
    const std::string colour = check->ringNames[static_cast<std::size_t>(check->TargetRing())];
    std::string upper;
    for (char c : colour) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    EXPECT_NE(instruction->text.find(upper), std::string::npos) << instruction->text;
    // Called by hand to mark the end of the opening animation.
    check->Object().GetComponent<frame::Menu>()->MenuOpened();

    check->RingPressed(check->TargetRing());
    runner.StepSeconds(1.0);
    // One second of the two gives a progress of 0.5, and the fill's scale follows the same value.
    // The tolerance allows for whole frames; the next 1.05 s bring the hold to 2.05 s and open the
    // link.
    EXPECT_NEAR(check->HoldProgress(), 0.5f, 0.05f);
    EXPECT_NEAR(fills[static_cast<std::size_t>(check->TargetRing())]->localScale.x, 0.5f, 0.05f);
    EXPECT_TRUE(platform->openedUrls.empty());
    runner.StepSeconds(1.05);
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{"https://example.org/privacy"});
    EXPECT_FALSE(check->IsAsking());
}

// Two holds of 1.5 s add up to 3 s, so the link would open if the first one were still counted.
// Releasing must set both the progress and the drawn fill to zero at once.
TEST_F(GrownUpsCheckTest, LettingGoEarlyEmptiesTheCircle) {
    frame::OpenLinkAfterGrownUpsCheck(world, "https://example.org");
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(1.5);
    check->RingReleased(check->TargetRing());
    EXPECT_EQ(check->HoldProgress(), 0.0f);
    EXPECT_EQ(fills[static_cast<std::size_t>(check->TargetRing())]->localScale.x, 0.0f);
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(1.5);
    EXPECT_TRUE(platform->openedUrls.empty()) << "the hold starts again from nothing";
}

TEST_F(GrownUpsCheckTest, AnotherCircleClosesTheCheckWithoutLeaving) {
    frame::OpenLinkAfterGrownUpsCheck(world, "https://example.org");
    check->RingPressed(WrongRing());
    EXPECT_FALSE(check->IsAsking());
    // The right circle is pressed after the wrong one to show that a closed check no longer takes
    // a hold.
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(3.0);
    EXPECT_TRUE(platform->openedUrls.empty());
}

TEST_F(GrownUpsCheckTest, TheNamedCircleChangesFromOneAskToTheNext) {
    std::set<int> targets;
    // A single ask may name the same circle as the one before, so the test gathers the targets of
    // 40 asks and wants at least two different ones. Cancel() and MenuClosed() finish each round,
    // so the next ask starts from a closed popup.
    for (int i = 0; i < 40; ++i) {
        frame::OpenLinkAfterGrownUpsCheck(world, "https://example.org");
        targets.insert(check->TargetRing());
        check->Cancel();
        check->Object().GetComponent<frame::Menu>()->MenuClosed();
    }
    EXPECT_GT(targets.size(), 1u);
}

TEST_F(GrownUpsCheckTest, WithoutACheckOnTheScreenTheLinkStaysClosed) {
    world.Destroy(check->Object());
    // The frame lets the destruction take effect before the link is asked for. `check` must not be
    // used from here on.
    runner.Step();
    frame::OpenLinkAfterGrownUpsCheck(world, "https://example.org");
    EXPECT_TRUE(platform->openedUrls.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "stays closed"));
}

TEST_F(GrownUpsCheckTest, AHostPageWaitsForTheCheckToo) {
    check->CallHostPage("moreGame");
    EXPECT_TRUE(check->IsAsking());
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(2.05);
    // No host in a test World: the call fails and is logged, the game goes on.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "moreGame"));
}

// Without a page of the ads facade the host shows the game's own bundled page ("yinsi"); either
// waits for the check.
TEST_F(GrownUpsCheckTest, ThePrivacyPageWaitsForTheCheck) {
    auto& ads = world.CreateObject("AdsManager").AddComponent<host::AdsManager>();
    screen.manager->OpenPrivacyPolicyLink();
    ASSERT_TRUE(check->IsAsking());
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(2.05);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "yinsi")) << "no host in a test World";
    EXPECT_TRUE(platform->openedUrls.empty());

    // With a link set, the same menu call opens the URL through the platform instead of the host's
    // page. The check has to be passed again, because passing it once covers one request only.
    ads.privacyPolicyLink = "https://example.org/privacy";
    screen.manager->OpenPrivacyPolicyLink();
    ASSERT_TRUE(check->IsAsking());
    check->RingPressed(check->TargetRing());
    runner.StepSeconds(2.05);
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{"https://example.org/privacy"});
}

}  // namespace
