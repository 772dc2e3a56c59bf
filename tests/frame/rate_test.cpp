/*
 * Tests the rate popup: which stars light up, when the answer is saved, and that the store page
 * opens only after the grown-ups check. The fixture opens the popup on a home screen, and a test
 * then presses a star or declines, lets time pass and reads the stars, the settings store and the
 * opened links. The answer is kept both in a process-wide field and in the settings, and the last
 * test separates the two by resetting the first.
 */
#include "frame/rate.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "frame/grown_ups_check.hpp"
#include "frame_fixture.hpp"

namespace {

using fp::test::FrameTest;
using frame::GrownUpsCheck;
using frame::Rate;

constexpr const char* kStore = "https://play.example/store/fingerpaint";

class RateTest : public FrameTest {
  protected:
    RateTest() {
        world.RegisterScene("HomeScene", [this](engine::World& w) {
            screen = BuildScreen(w, {"PopUpRate", "PopUpGrownUps"});
            engine::SceneObject* popup = screen.popUps->FindChild("PopUpRate");
            rate = &popup->AddComponent<Rate>();
            rate->rateUrlAndroid = kStore;
            engine::SceneObject* holder = &w.CreateObject("AnimationHolder", popup);
            engine::SceneObject* body = &w.CreateObject("Body", holder);
            engine::SceneObject* content = &w.CreateObject("ContentHolder", body);
            engine::SceneObject* stars = &w.CreateObject("StarsHolder", content);
            // The names count from 1 and LitStars looks them up by the same path. Each star starts
            // hidden, so an active one was lit by a press.
            for (int i = 1; i <= 5; ++i) {
                engine::SceneObject& bg = w.CreateObject("StarBG" + std::to_string(i), stars);
                engine::SceneObject& star = w.CreateObject("Star" + std::to_string(i), &bg);
                star.AddComponent<engine::Image>();
                star.SetActive(false);
            }
            engine::SceneObject* checkObject = screen.popUps->FindChild("PopUpGrownUps");
            check = &checkObject->AddComponent<GrownUpsCheck>();
            for (const char* colour : {"red", "blue", "yellow"}) {
                engine::SceneObject& ring = w.CreateObject(colour, checkObject);
                w.CreateObject("Fill", &ring);
                check->rings.emplace_back(&ring);
                check->ringNames.emplace_back(colour);
            }
        });
        EXPECT_TRUE(world.LoadScene("HomeScene"));
        frame::EscapeButtonManager::AddEscapeButonFunction("ExitGame");
        // Past the first home visit. No start count is stored, so the prompt doesn't come up by
        // itself and the next line opens it.
        runner.StepSeconds(2.0);
        screen.manager->ShowPopUpMenu(screen.popUps->FindChild("PopUpRate"));
        runner.Step();  // the popup's start hook takes the store page
        settings->Save();
        // Taken last, as the baseline against which the tests count the saves that a press causes.
        saves = settings->SaveCount();
    }

    // Index 0 is star 1, so a press on star 3 gives three times true, then twice false.
    std::vector<bool> LitStars() const {
        std::vector<bool> lit;
        for (int i = 1; i <= 5; ++i) {
            const std::string path =
                "PopUpRate/AnimationHolder/Body/ContentHolder/StarsHolder/StarBG" +
                std::to_string(i) + "/Star" + std::to_string(i);
            lit.push_back(screen.popUps->FindChild(path)->ActiveSelf());
        }
        return lit;
    }
    // Has to follow a press that raised the question, because the target is chosen then. The extra
    // 0.05 s carries the hold past its two seconds.
    void PassTheCheck() {
        check->RingPressed(check->TargetRing());
        runner.StepSeconds(2.05);
    }

    Screen screen;
    Rate* rate = nullptr;
    GrownUpsCheck* check = nullptr;
    int saves = 0;
};

TEST_F(RateTest, StarThreeLightsThreeStarsAsksAGrownUpAndClosesThePopup) {
    rate->RateClicked(3);
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, true, false, false}));
    EXPECT_EQ(Rate::alreadyRated, 1);
    EXPECT_EQ(settings->SavedValues().GetInt("alreadyRated", 0), 1);
    EXPECT_EQ(settings->SaveCount(), saves + 1);
    EXPECT_TRUE(platform->openedUrls.empty()) << "the store page waits for a grown-up";
    EXPECT_TRUE(check->IsAsking());

    runner.StepSeconds(0.45);
    EXPECT_EQ(settings->SaveCount(), saves + 1);
    runner.StepSeconds(0.1);  // 0.5 s: the rate popup closes (and pops the top entry)
    // Three entries were there: "ExitGame", the rate popup's and the one pushed when the check
    // opened. Closing pops the top one, which leaves two.
    EXPECT_EQ(Stack().size(), 2u);
    runner.StepSeconds(0.5);
    EXPECT_EQ(settings->SaveCount(), saves + 2) << "saved again 0.5 s and a frame later";

    PassTheCheck();
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{kStore});
}

// The star pressed and how many should be lit. Star 3 is missing from the list below because the
// test above covers it.
struct StarPress {
    int number;
    int lit;
};

class RateStars : public RateTest, public ::testing::WithParamInterface<StarPress> {};

TEST_P(RateStars, EveryStarLightsItselfAndThoseBeforeAndLeadsToTheSameStorePage) {
    rate->RateClicked(GetParam().number);
    std::vector<bool> expected(5, false);
    for (int i = 0; i < GetParam().lit; ++i) {
        expected[static_cast<std::size_t>(i)] = true;
    }
    EXPECT_EQ(LitStars(), expected);
    PassTheCheck();
    EXPECT_EQ(platform->openedUrls, std::vector<std::string>{kStore});
}

INSTANTIATE_TEST_SUITE_P(Stars, RateStars,
                         ::testing::Values(StarPress{1, 1}, StarPress{2, 2}, StarPress{4, 4},
                                           StarPress{5, 5}));

TEST_F(RateTest, ASecondStarPressIsIgnored) {
    rate->RateClicked(2);
    rate->RateClicked(5);
    EXPECT_EQ(LitStars(), (std::vector<bool>{true, true, false, false, false}));
}

TEST_F(RateTest, AStarNumberOutOfRangeLightsNothingOpensNothingButStillCountsAsAnswered) {
    for (int number : {0, 6, -1}) {
        // Clears the mark of the round before; otherwise the presses on 6 and -1 would be ignored
        // like any second press.
        rate->rateClicked = false;
        rate->RateClicked(number);
        EXPECT_EQ(LitStars(), std::vector<bool>(5, false));
        EXPECT_FALSE(check->IsAsking());
        EXPECT_EQ(settings->SavedValues().GetInt("alreadyRated", 0), 1);
        runner.Step();
        runner.Step();
    }
    // Three presses with two saves each, one at once and one within the two steps. With a valid
    // star the second save comes only after the popup has closed.
    EXPECT_EQ(settings->SaveCount(), saves + 6);
    EXPECT_TRUE(screen.popUps->FindChild("PopUpRate")->ActiveSelf()) << "the popup stays";
}

// Declining stores the same 1 as a star press, so both count as answered. Closing pops the popup's
// entry and leaves the screen's.
TEST_F(RateTest, NoThanksSavesTheAnswerAndClosesThePopup) {
    rate->NoThanks();
    EXPECT_EQ(Rate::alreadyRated, 1);
    EXPECT_EQ(settings->SavedValues().GetInt("alreadyRated", 0), 1);
    EXPECT_EQ(Stack(), std::vector<std::string>{"ExitGame"});
    EXPECT_TRUE(platform->openedUrls.empty());
}

TEST_F(RateTest, AnAnsweredPromptNeverComesBackInALaterRun) {
    rate->NoThanks();
    settings->SetInt("appStartedNumber", 12);
    // Clears the process-wide fields and brings back the first-visit flag, so the decision is made
    // anew. The settings store is untouched, so the answer can only come from there.
    fp::test::ResetFrameProcessState();  // a new run of the game
    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.StepSeconds(2.0);
    EXPECT_FALSE(screen.popUps->FindChild("PopUpRate")->ActiveSelf());
    // Twelve starts would be enough for the prompt, and showing it would have set the counter to
    // 0.
    EXPECT_EQ(settings->GetInt("appStartedNumber", -1), 12);
}

}  // namespace
