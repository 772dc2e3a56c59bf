/*
 * Checks the animator's state machine and clip playback by stepping a small world and looking at
 * the result. The fixture puts an Animator and an EventLog on one popup object; clips scale that
 * object and call the log's operations by name, so the recorded calls show which events ran and
 * when. Some tests step the runner, which advances frame by frame, while others call Advance
 * directly to choose the time step themselves. Warnings and errors are read back from the
 * fixture's log.
 */
#include "engine/animation/animator.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "support/world_fixture.hpp"

namespace {

using engine::AnimatedProperty;
using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorParameterType;
using engine::AnimatorTransition;
using engine::ConditionMode;
using testing::ElementsAre;

// Records the operations animation events call, as a popup's menu component would receive them.
class EventLog : public engine::Component {
  public:
    // Animation events find their method by these strings, so a name given to ScaleClip must match
    // one added here. The table is static and therefore built once for all instances.
    const engine::OperationTable& Operations() const override {
        static const auto table = engine::Operations<EventLog>()
                                      .Add("MenuOpened", &EventLog::MenuOpened)
                                      .Add("MenuClosed", &EventLog::MenuClosed)
                                      .Add("Mark", &EventLog::Mark)
                                      .Build();
        return table;
    }
    void MenuOpened() { calls.push_back("MenuOpened@" + Now()); }
    void MenuClosed() {
        calls.push_back("MenuClosed@" + Now());
        // Runs inside the event call, so the object goes inactive while the animator is still
        // handling its clip. The flag lets one test switch this on without affecting the others.
        if (deactivateOnClose) {
            Object().SetActive(false);  // the popup hides itself when closed
        }
    }
    void Mark(int n) { calls.push_back("Mark" + std::to_string(n)); }
    std::string Now() const {
        // Turns seconds into a frame number at 60 frames a second. Adding 0.5 before the cast
        // rounds to nearest, so a time that falls slightly short of 31 / 60 still gives 31 and not
        // 30.
        return std::to_string(static_cast<int>(GetWorld().Time().time * 60.0 + 0.5));  // frame
    }
    std::vector<std::string> calls;
    bool deactivateOnClose = false;
};

// Makes a clip that scales x and y together from one value to the other and calls endEvent at its
// last key. The empty curve path means the animator's own object, and the event carries no
// argument.
std::shared_ptr<AnimationClip> ScaleClip(const char* name, float from, float to, float length,
                                         const char* endEvent) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    for (auto property : {AnimatedProperty::LocalScaleX, AnimatedProperty::LocalScaleY}) {
        clip->curves.push_back({"", property, {{0.0f, from}, {length, to}}});
    }
    clip->events.push_back({length, endEvent, {}});
    return clip;
}

class AnimatorTest : public fp::test::WorldTest {
  protected:
    // Only popup can be set in the initializer list, being a reference; the two pointers are
    // filled once the components exist. The objects belong to the world, so the fixture frees
    // nothing.
    AnimatorTest() : popup(world.CreateObject("PopUpOptions")) {
        events = &popup.AddComponent<EventLog>();
        animator = &popup.AddComponent<Animator>();
    }
    // Closed (idle) → Open on "tOpen", → Close on "tClose", from any state. 30 frames to open.
    void BuildPopup() {
        // Parameters and states are added before the transitions that refer to them by name. The
        // first state added, Closed, is the one the machine starts in; it has no clip and so
        // leaves the scale alone.
        animator->AddParameter("tOpen", AnimatorParameterType::Trigger);
        animator->AddParameter("tClose", AnimatorParameterType::Trigger);
        animator->AddState({"Closed", nullptr});
        animator->AddState({"Open", ScaleClip("PopupOpen", 0.0f, 1.0f, 0.5f, "MenuOpened")});
        animator->AddState({"Close", ScaleClip("PopupClose", 1.0f, 0.0f, 0.25f, "MenuClosed")});
        animator->AddTransition({"", "Open", {{"tOpen"}}});
        animator->AddTransition({"", "Close", {{"tClose"}}});
    }
    engine::SceneObject& popup;
    EventLog* events = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, PopupOpensAndClosesWithEventsOnceAtTheirTime) {
    BuildPopup();
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Closed");
    animator->SetTrigger("tOpen");
    animator->ResetTrigger("tClose");
    runner.Step();  // frame 2: the transition is taken and the trigger consumed
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("tOpen"));
    // The step that takes the transition already counts as the first frame of the clip. Frame 16
    // is thus 15 frames or 0.25 s in, half of the 0.5 s clip, which gives scale 0.5; the clip ends
    // 30 frames in, at frame 31.
    runner.StepFrames(14);  // frame 16: 15 frames into the clip
    EXPECT_NEAR(popup.localScale.x, 0.5f, 0.01f);
    EXPECT_TRUE(events->calls.empty());
    runner.StepFrames(30);
    EXPECT_THAT(events->calls, ElementsAre("MenuOpened@31"));  // once, when the clip ends
    EXPECT_EQ(popup.localScale.y, 1.0f);

    events->deactivateOnClose = true;
    animator->SetTrigger("tClose");
    // The trigger is set after frame 46, so the 0.25 s close clip covers frames 47 to 61 and its
    // event comes at 61. The remaining frames show that it does not come again.
    runner.StepFrames(30);
    EXPECT_THAT(events->calls, ElementsAre("MenuOpened@31", "MenuClosed@61"));
    EXPECT_FALSE(popup.ActiveSelf());

    // Shown again: the machine kept its state; the trigger opens it once more.
    popup.SetActive(true);
    animator->SetTrigger("tOpen");
    // Thirty frames are exactly the length of the open clip, so its event must fall on the last of
    // them; that is why the final entry is compared with the current frame.
    runner.StepFrames(30);
    EXPECT_EQ(events->calls.size(), 3u);
    EXPECT_EQ(events->calls.back(), "MenuOpened@" + events->Now());
}

TEST_F(AnimatorTest, TriggersWaitForATransitionAndAreConsumedOnce) {
    BuildPopup();
    animator->AddParameter("Unused", AnimatorParameterType::Trigger);
    animator->SetTrigger("Unused");  // no transition uses it: it stays set
    animator->SetTrigger("tOpen");
    animator->SetTrigger("tOpen");  // setting twice is still one trigger
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(animator->IsTriggerSet("tOpen"));
    EXPECT_TRUE(animator->IsTriggerSet("Unused"));
    // Forty frames outlast the 30-frame clip, so a second start caused by a leftover trigger would
    // have shown up as another event or a missing one.
    runner.StepFrames(40);
    EXPECT_EQ(events->calls.size(), 1u);  // the clip was not restarted by a stale trigger

    // Set and reset happen between two steps, so the machine never sees the trigger and no close
    // transition is taken.
    animator->SetTrigger("tClose");
    animator->ResetTrigger("tClose");
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Open");

    animator->SetTrigger("NoSuchTrigger");
    animator->SetBool("tOpen", true);  // a trigger is not a bool
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "NoSuchTrigger"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "bool parameter 'tOpen'"));
}

TEST_F(AnimatorTest, ButtonPressFollowsTheBoolAndHighlightReturnsByExitTime) {
    animator->AddParameter("bPointerIn", AnimatorParameterType::Bool);
    animator->AddParameter("Highlighted", AnimatorParameterType::Trigger);
    animator->AddState({"Normal", ScaleClip("Normal", 1.0f, 1.0f, 0.1f, "Mark")});
    animator->AddState({"Pressed", ScaleClip("Pressed", 1.0f, 0.9f, 0.1f, "Mark")});
    animator->AddState({"Highlighted", ScaleClip("Highlighted", 1.0f, 1.1f, 0.2f, "Mark")});
    animator->AddTransition({"Normal", "Pressed", {{"bPointerIn", ConditionMode::If}}});
    animator->AddTransition({"Pressed", "Normal", {{"bPointerIn", ConditionMode::IfNot}}});
    animator->AddTransition({"", "Highlighted", {{"Highlighted"}}});
    // The last two values turn on the exit time and set it to 1.0, one full pass of the clip. With
    // no conditions, time alone brings Highlighted back to Normal.
    AnimatorTransition back{"Highlighted", "Normal", {}, true, 1.0f};
    animator->AddTransition(back);
    animator->AddTransition({"Normal", "Pressed", {}});  // neither condition nor exit time
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "neither a condition nor an exit time"));

    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Normal");
    animator->SetBool("bPointerIn", true);
    runner.Step();
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");
    // The Pressed clip lasts 0.1 s or 6 frames, so after ten more the scale must be holding the
    // last key, 0.9.
    runner.StepFrames(10);
    EXPECT_EQ(animator->CurrentStateName(), "Pressed");  // a bool is not consumed
    EXPECT_NEAR(popup.localScale.x, 0.9f, 1e-5f);
    // Clearing the bool opens the way from Pressed to Normal in the same step in which the trigger
    // opens the way to Highlighted, so the two compete. It also keeps the later return to Normal
    // from going straight on to Pressed.
    animator->SetBool("bPointerIn", false);
    animator->SetTrigger("Highlighted");
    runner.Step();  // the any-state transition is tried first
    EXPECT_EQ(animator->CurrentStateName(), "Highlighted");
    // The 0.2 s clip is 12 frames and the entering step was the first, so 11 more only just reach
    // its end; two further frames give the exit time room to take effect.
    runner.StepFrames(11);
    EXPECT_EQ(animator->CurrentStateName(), "Highlighted");
    runner.StepFrames(2);
    EXPECT_EQ(animator->CurrentStateName(), "Normal");
    // "Mark" needs an integer, the clips pass none: reported, not crashed.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Mark"));
}

TEST_F(AnimatorTest, EventsFireOncePerPassWhateverTheFrameLength) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Pulse";
    // The clip has no curves whose keys could show how long it is, so the length is given
    // outright.
    clip->length = 1.0f;
    clip->loop = true;
    clip->events = {{0.0f, "Mark", std::int32_t{0}}, {0.25f, "Mark", std::int32_t{25}}};
    animator->AddState({"Pulse", clip});
    struct Case {
        const char* name;
        float frame;
        int frames;
    };
    // Both cases add up to 2.5 s, since 150 / 60 = 2.5. That lies well between the events at 2.25
    // and 3, so rounding in the summed small steps cannot change the list.
    const Case cases[] = {{"small frames", 1.0f / 60.0f, 150}, {"one long step", 2.5f, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared before Play, so that the event at time 0 is counted whether entering the state
        // or the first Advance runs it.
        events->calls.clear();
        animator->Play("Pulse");
        for (int i = 0; i < c.frames; ++i) {
            animator->Advance(c.frame);
        }
        // Entered at 0, then passes at 1 and 2: 0, 0.25, 1, 1.25, 2, 2.25.
        EXPECT_THAT(events->calls,
                    ElementsAre("Mark0", "Mark25", "Mark0", "Mark25", "Mark0", "Mark25"));
    }
    // A clip that does not loop runs its events once and then holds its last frame.
    clip->loop = false;
    events->calls.clear();
    animator->Play("Pulse");
    // One step goes far past the 1 s end and must still run both events; the second step starts
    // beyond the end and must add none.
    animator->Advance(5.0f);
    animator->Advance(5.0f);
    EXPECT_THAT(events->calls, ElementsAre("Mark0", "Mark25"));
}

TEST_F(AnimatorTest, PlayJumpsToAStateAndClipsDriveWidgetProperties) {
    engine::SceneObject& body = world.CreateObject("Body", &popup);
    engine::SceneObject& star = world.CreateObject("Star", &body);
    auto& image = star.AddComponent<engine::Image>();
    auto& group = body.AddComponent<engine::CanvasGroup>();
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "RateOpen";
    clip->curves = {
        {"Body", AnimatedProperty::CanvasGroupAlpha, {{0.0f, 0.0f}, {1.0f, 1.0f}}},
        {"Body/Star", AnimatedProperty::ColorA, {{0.0f, 0.0f}, {1.0f, 0.5f}}},
        {"Body/Star", AnimatedProperty::Active, {{0.0f, 0.0f}, {0.5f, 1.0f}}},
        {"Body", AnimatedProperty::LocalPositionY, {{0.0f, -100.0f}, {1.0f, 0.0f}}},
        {"Missing/Child", AnimatedProperty::LocalScaleX, {{0.0f, 3.0f}}},
    };
    animator->AddState({"Idle", nullptr});
    animator->AddState({"Open", clip});
    animator->Play("Open");
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_FALSE(star.ActiveSelf());  // sampled at once, at time 0
    EXPECT_EQ(group.alpha, 0.0f);
    // At 0.25 s alpha is 0.25 and y is -100 + 0.25 * 100 = -75. The next step reaches 0.75 s,
    // where the star's alpha is 0.75 * 0.5 = 0.375 and its Active key at 0.5 s has passed. The
    // curve for Missing/Child finds no object and must not disturb the others.
    animator->Advance(0.25f);
    EXPECT_FALSE(star.ActiveSelf());  // held until its next key, never blended
    EXPECT_FLOAT_EQ(group.alpha, 0.25f);
    EXPECT_FLOAT_EQ(body.localPosition.y, -75.0f);
    animator->Advance(0.5f);
    EXPECT_TRUE(star.ActiveSelf());
    EXPECT_FLOAT_EQ(image.color.a, 0.375f);
    animator->Advance(1.0f);
    EXPECT_FLOAT_EQ(group.alpha, 1.0f);
    // The steps sum to 1.75 s on a 1 s clip: normalized time runs on past 1 although the sampled
    // values stay at the last key.
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 1.75f);

    animator->Play("NoSuchState");
    EXPECT_EQ(animator->CurrentStateName(), "Open");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no state 'NoSuchState'"));
    // By name, as a button binding or a message would.
    EXPECT_EQ(popup.SendMessage("Play", std::string("Idle")), 1);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

}  // namespace
