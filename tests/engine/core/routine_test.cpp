/*
 * Coroutines started on components are driven by a runner that steps the world frame by frame, and
 * their notes are compared as texts: b@2 means that step b ran in frame 2, and frame 0 is the time
 * before the first step. A routine runs inside StartRoutine up to its first wait; the world
 * resumes it once that wait is met. The tests cover each kind of wait and what ends a routine
 * early: a stop, a destroyed or inactive object, or an exception.
 */
#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace {

using engine::Routine;

// Records what its routines do, step by step, with the frame each step ran in.
class Stepper : public engine::Component {
  public:
    std::vector<std::string> steps;

    void Note(const std::string& what) {
        steps.push_back(what + "@" + std::to_string(GetWorld().Time().frameCount));
    }

    Routine Seconds(float s) {
        Note("begin");
        co_await engine::WaitSeconds{s};
        Note("end");
    }
    Routine NextFrame() {
        Note("a");
        co_await engine::WaitNextFrame{};
        Note("b");
        co_await engine::WaitNextFrame{};
        Note("c");
    }
    Routine EndOfFrame() {
        Note("before");
        co_await engine::WaitEndOfFrame{};
        Note("after");
    }
    Routine FixedStep() {
        Note("f0");
        co_await engine::WaitFixedStep{};
        Note("f1");
    }
    Routine Child() {
        Note("child");
        co_await engine::WaitNextFrame{};
        Note("child-done");
    }
    Routine Parent() {
        Note("parent");
        // The child runs up to its own wait without a frame passing, and the parent goes on in the
        // frame in which the child ends.
        co_await Child();
        Note("parent-done");
    }
    Routine Forever() {
        for (;;) {
            Note("tick");
            co_await engine::WaitNextFrame{};
        }
    }
    Routine StopsItself() {
        Note("one");
        // The stop includes the routine that calls it, but a running coroutine cannot be cut off
        // mid-step, so it ends at the co_await below.
        StopAllRoutines();
        co_await engine::WaitNextFrame{};
        Note("never");
    }
    // The name is taken by value so that the coroutine's own frame holds the text and it cannot
    // dangle once the caller has returned.
    Routine Greet(std::string name) {
        Note("hello " + name);
        co_return;
    }
    // Waits after the last note as well, so it ends one frame after that note.
    Routine Count(std::int32_t n) {
        for (std::int32_t i = 0; i < n; ++i) {
            Note("n" + std::to_string(i));
            co_await engine::WaitNextFrame{};
        }
    }
    // Listed as an operation to show that one returning void cannot be started as a routine.
    void NotARoutine() {}

    const engine::OperationTable& Operations() const override {
        static const auto table = engine::Operations<Stepper>()
                                      .Add("Greet", &Stepper::Greet)
                                      .Add("Count", &Stepper::Count)
                                      .Add("NotARoutine", &Stepper::NotARoutine)
                                      .Build();
        return table;
    }
};

// Starts a routine from its frame hook on the chosen frame.
class StartsInFrame : public Stepper {
  public:
    int startOnFrame = 1;
    void OnFrame() override {
        if (GetWorld().Time().frameCount == startOnFrame) {
            StartRoutine(EndOfFrame());
        }
    }
};

class RoutineTest : public fp::test::WorldTest {
  protected:
    // The initialiser can use world because the base class that holds it is constructed first.
    Stepper& stepper = world.CreateObject("stepper").AddComponent<Stepper>();
};

using Steps = std::vector<std::string>;

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    stepper.StartRoutine(stepper.NextFrame());
    EXPECT_EQ(stepper.steps, Steps{"a@0"});
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
    runner.Step();
    stepper.StartRoutine(stepper.NextFrame());
    runner.StepFrames(3);
    EXPECT_EQ(stepper.steps, (Steps{"a@1", "b@2", "c@3"}));
}

TEST_F(RoutineTest, SecondsFollowScaledGameTime) {
    runner.SetFrameSeconds(0.1f);
    stepper.StartRoutine(stepper.Seconds(0.25f));
    runner.StepFrames(2);
    // Two frames give 0.2 s, short of 0.25 s. The wait ends in the first frame that reaches its
    // time, not at the exact moment.
    EXPECT_EQ(stepper.steps.size(), 1u);
    runner.Step();  // 0.3 s
    EXPECT_EQ(stepper.steps, (Steps{"begin@0", "end@3"}));

    stepper.steps.clear();
    world.Time().timeScale = 0.5f;
    stepper.StartRoutine(stepper.Seconds(0.1f));
    runner.Step();  // 0.05 s of game time
    EXPECT_EQ(stepper.steps.size(), 1u);
    runner.Step();
    // At half speed each 0.1 s frame adds 0.05 s, so a wait of 0.1 s begun in frame 3 ends in
    // frame 5.
    EXPECT_EQ(stepper.steps, (Steps{"begin@3", "end@5"}));
}

TEST_F(RoutineTest, ZeroSecondsStillWaitsForTheNextFrame) {
    stepper.StartRoutine(stepper.Seconds(0.0f));
    // The wait is met from the start, yet the routine must not run on inside StartRoutine.
    EXPECT_EQ(stepper.steps.size(), 1u);
    runner.Step();
    EXPECT_EQ(stepper.steps, (Steps{"begin@0", "end@1"}));
}

TEST(RoutineFrameTest, StartedInAFrameAndWaitingForItsEndTakesTwoStepsInThatFrame) {
    engine::World world;
    world.SetLogToStderr(false);
    auto& c = world.CreateObject("c").AddComponent<StartsInFrame>();
    c.startOnFrame = 2;
    std::vector<std::string> seenByRender;
    // The hook copies the steps at render time, which separates what ran before rendering from
    // what ran after it in the same frame.
    world.renderHook = [&](engine::World&) { seenByRender = c.steps; };
    engine::HeadlessRunner runner(world);
    runner.StepFrames(2);
    EXPECT_EQ(seenByRender, Steps{"before@2"});  // the second step waits until after rendering
    EXPECT_EQ(c.steps, (Steps{"before@2", "after@2"}));
}

TEST_F(RoutineTest, FixedStepWaitsForTheNextFixedStep) {
    runner.SetFrameSeconds(0.01f);  // a fixed step every second frame
    stepper.StartRoutine(stepper.FixedStep());
    runner.Step();
    EXPECT_EQ(stepper.steps.size(), 1u);
    runner.Step();
    EXPECT_EQ(stepper.steps, (Steps{"f0@0", "f1@2"}));
}

TEST_F(RoutineTest, AwaitingAChildResumesWhenTheChildEnds) {
    stepper.StartRoutine(stepper.Parent());
    EXPECT_EQ(stepper.steps, (Steps{"parent@0", "child@0"}));
    runner.Step();
    EXPECT_EQ(stepper.steps, (Steps{"parent@0", "child@0", "child-done@1", "parent-done@1"}));
}

TEST_F(RoutineTest, WaitRoutineWaitsForAnotherStartedRoutine) {
    // Count(2) notes in frames 0 and 1 and returns in frame 2, so the waiter resumes in frame 2
    // too.
    const engine::RoutineHandle counting = stepper.StartRoutine(stepper.Count(2));
    struct Waiter : engine::Component {
        std::vector<std::int64_t> doneAt;
        Routine Wait(engine::RoutineHandle other) {
            co_await engine::WaitRoutine{other};
            doneAt.push_back(GetWorld().Time().frameCount);
        }
    };
    auto& waiter = world.CreateObject("waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Wait(counting));
    runner.StepFrames(3);
    EXPECT_FALSE(counting.IsRunning());
    EXPECT_EQ(waiter.doneAt, std::vector<std::int64_t>{2});
}

TEST_F(RoutineTest, StopAllEndsEveryRoutineOfTheComponentOnly) {
    auto& other = world.CreateObject("other").AddComponent<Stepper>();
    stepper.StartRoutine(stepper.Forever());
    stepper.StartRoutine(stepper.NextFrame());
    other.StartRoutine(other.Forever());
    EXPECT_EQ(stepper.RunningRoutineCount(), 2);
    stepper.StopAllRoutines();
    EXPECT_EQ(stepper.RunningRoutineCount(), 0);
    runner.StepFrames(2);
    // Both notes were made inside StartRoutine, before the stop; the two stepped frames add none.
    EXPECT_EQ(stepper.steps, (Steps{"tick@0", "a@0"}));
    EXPECT_EQ(other.steps, (Steps{"tick@0", "tick@1", "tick@2"}));
}

TEST_F(RoutineTest, StopAllFromInsideARoutineEndsItAtItsNextWait) {
    stepper.StartRoutine(stepper.StopsItself());
    runner.StepFrames(2);
    EXPECT_EQ(stepper.steps, Steps{"one@0"});
    EXPECT_EQ(stepper.RunningRoutineCount(), 0);
}

TEST_F(RoutineTest, StartByNameWithAnArgument) {
    // Greet has already finished here, so IsRunning could not show that it started. A state that
    // can still be locked does.
    EXPECT_TRUE(stepper.StartRoutine("Greet", std::string("Ana")).State().lock() != nullptr);
    stepper.StartRoutine("Count", std::int32_t{2});
    runner.StepFrames(2);
    EXPECT_EQ(stepper.steps, (Steps{"hello Ana@0", "n0@0", "n1@1"}));
}

TEST_F(RoutineTest, StartByNameErrorsAreLoggedAndStartNothing) {
    struct Case {
        const char* name;
        engine::Argument argument;
        const char* logged;
    };
    // A start by name fails in three ways here: the name is unknown, the argument is of the wrong
    // kind, or the operation is no routine.
    const Case cases[] = {
        {"Missing", {}, "No routine 'Missing'"},
        {"Greet", std::int32_t{3}, "takes text, not integer"},
        {"NotARoutine", {}, "is not a routine"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        // A failed start still returns a handle that can be asked, and it reads as not running.
        EXPECT_FALSE(stepper.StartRoutine(c.name, c.argument).IsRunning());
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.logged));
    }
    EXPECT_TRUE(stepper.steps.empty());
}

TEST_F(RoutineTest, RoutinesOfADestroyedComponentNeverResume) {
    stepper.StartRoutine(stepper.Forever());
    runner.Step();
    // The Ref and the step count are taken before the destroy, because stepper is a plain
    // reference and must not be used after it.
    const engine::Ref<Stepper> handle(stepper);
    const std::size_t before = stepper.steps.size();
    world.Destroy(stepper.Object());
    runner.StepFrames(3);  // would touch freed memory if it resumed (ASan)
    EXPECT_TRUE(handle.IsGone());
    EXPECT_EQ(world.Routines().RunningCount(), 0);
    EXPECT_GT(before, 0u);
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnObjectEndsSafely) {
    struct SelfDestroyer : engine::Component {
        explicit SelfDestroyer(int& after) : after_(after) {}
        // Refers to a counter in the test, which can still be read once the component and its own
        // touched field are gone.
        int& after_;
        int touched = 0;
        Routine Run() {
            co_await engine::WaitNextFrame{};
            GetWorld().Destroy(Object());
            ++touched;  // still safe: the component lives until the routine reaches its wait
            ++after_;
            co_await engine::WaitNextFrame{};
            ++after_;
        }
    };
    int after = 0;
    auto& c = world.CreateObject("c").AddComponent<SelfDestroyer>(after);
    c.StartRoutine(c.Run());
    runner.Step();
    EXPECT_EQ(after, 1);
    runner.StepFrames(2);
    // The count behind the second wait must stay out however many frames pass, since the routine
    // ended at that wait.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, DeactivatingTheObjectStopsItsRoutinesAndAnInactiveObjectStartsNone) {
    stepper.StartRoutine(stepper.Forever());
    stepper.Object().SetActive(false);
    runner.Step();
    EXPECT_EQ(stepper.steps, Steps{"tick@0"});
    // The refusal is logged as a warning, not an error, and the handle reads as not running.
    EXPECT_FALSE(stepper.StartRoutine(stepper.Forever()).IsRunning());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "inactive"));
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
    struct Thrower : engine::Component {
        Routine Run() {
            co_await engine::WaitNextFrame{};
            // Thrown after a wait, so it rises while runner.Step() is resuming the routine; the
            // step has to log it and not let it escape to the test.
            throw std::runtime_error("boom");
        }
    };
    auto& c = world.CreateObject("t").AddComponent<Thrower>();
    c.StartRoutine(c.Run());
    runner.Step();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_EQ(world.Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, WaitSceneLoadResumesAfterTheBackgroundSwitch) {
    world.RegisterScene("Next", [](engine::World& w) { w.CreateObject("new"); });
    // Without the mark, the scene switch would destroy this object together with the Loader added
    // to it below, and nothing would be left to resume.
    world.MarkSurvivesSceneChange(stepper.Object());
    // Frames 1 to 3 advance the load and the switch comes late in frame 3, so the waiting routine
    // resumes in frame 4.
    world.backgroundLoadFrames = 3;
    struct Loader : engine::Component {
        std::vector<std::int64_t> resumedAt;
        // The coroutine keeps its own shared_ptr, so the load stays alive while the routine waits
        // for it.
        Routine Run(std::shared_ptr<engine::SceneLoad> load) {
            co_await engine::WaitSceneLoad{load};
            resumedAt.push_back(GetWorld().Time().frameCount);
        }
    };
    auto& loader = stepper.Object().AddComponent<Loader>();
    auto load = world.LoadSceneAsync("Next");
    loader.StartRoutine(loader.Run(load));
    runner.StepFrames(3);
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(loader.resumedAt.empty());  // the switch happened after this frame's routines
    runner.Step();
    EXPECT_EQ(loader.resumedAt, std::vector<std::int64_t>{4});
}

}  // namespace
