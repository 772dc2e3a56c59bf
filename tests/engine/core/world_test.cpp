/*
 * Checks the world's rules for component hooks, object lifetime, lookup, transforms, named
 * messages and scene changes. Most tests attach components that write each hook or message into a
 * list, act on the world, and compare the whole list, so a missing, extra or misplaced call fails
 * them. Hooks that belong to an action run inside that action, while start, frame and fixed hooks
 * wait for a step of the runner. The scene tests add the moment of the switch: at once, after a
 * number of frames, or when a held scene is released.
 */
#include <string>
#include <vector>

#include "engine/settings/memory_settings_store.hpp"
#include "support/world_fixture.hpp"

namespace {

using Events = std::vector<std::string>;

// Writes every hook it receives into a shared journal, prefixed with its label.
class Journal : public engine::Component {
  public:
    // The reference ties all journals of a test to one list, which makes the order between
    // components visible; that list must outlive the component.
    Journal(Events& events, std::string label) : events_(events), label_(std::move(label)) {}
    void OnCreate() override { events_.push_back(label_ + ".create"); }
    void OnStart() override { events_.push_back(label_ + ".start"); }
    void OnFrame() override { events_.push_back(label_ + ".frame"); }
    void OnFixedStep() override { events_.push_back(label_ + ".fixed"); }
    void OnSceneLoaded() override { events_.push_back(label_ + ".loaded"); }
    void OnDestroy() override { events_.push_back(label_ + ".destroy"); }

  private:
    Events& events_;
    std::string label_;
};

// Adds nothing to Journal but a type of its own, so that a hook order can be set for it alone
// while lookups for Journal still find it.
class Early : public Journal {
    using Journal::Journal;
};

// The journal outlives the world, whose destruction still writes destroy hooks into it.
struct EventsFirst {
    Events events;
};

// Bases are constructed in the order listed and destroyed in reverse, so EventsFirst has to come
// first for the list to outlive the world.
class WorldHooksTest : public EventsFirst, public fp::test::WorldTest {
  protected:
    // No fixed steps unless a test asks for them, so that journals show frames only.
    void SetUp() override { world.Time().fixedDeltaTime = 1000.0f; }
};

TEST_F(WorldHooksTest, CreateAtOnceStartBeforeTheFirstFrameThenFrames) {
    world.CreateObject("a").AddComponent<Journal>(events, "a");
    // The create hook has run before AddComponent returned, without any step.
    EXPECT_EQ(events, Events{"a.create"});
    runner.Step();
    EXPECT_EQ(events, (Events{"a.create", "a.start", "a.frame"}));
}

TEST_F(WorldHooksTest, AComponentOnAnInactiveObjectIsCreatedWhenTheObjectFirstBecomesActive) {
    engine::SceneObject& parent = world.CreateObject("parent");
    parent.SetActive(false);
    // The child itself is active; its inactive parent alone holds the create hook back.
    world.CreateObject("child", &parent).AddComponent<Journal>(events, "c");
    runner.Step();
    EXPECT_TRUE(events.empty());
    parent.SetActive(true);
    EXPECT_EQ(events, Events{"c.create"});
    // Switching off and on again before the first frame must not repeat the create hook, nor lose
    // or double the start hook that is still due.
    parent.SetActive(false);
    parent.SetActive(true);
    runner.Step();
    EXPECT_EQ(events, (Events{"c.create", "c.start", "c.frame"}));
}

TEST_F(WorldHooksTest, DisabledComponentsGetNoFrameHooks) {
    auto& j = world.CreateObject("a").AddComponent<Journal>(events, "a");
    // Create has already run, but disabling before the first step holds back the start hook as
    // well as the frame hook.
    j.SetEnabled(false);
    runner.Step();
    EXPECT_EQ(events, Events{"a.create"});
}

TEST_F(WorldHooksTest, HookOrderIsSetPerTypeThenCreationOrder) {
    // Lower values run first. The order -10 puts Early ahead of the plain journals and 10 puts it
    // behind them, while "a" and "c", which have no order set, keep their order of creation.
    world.SetHookOrder<Early>(-10);
    world.CreateObject("a").AddComponent<Journal>(events, "a");
    world.CreateObject("b").AddComponent<Early>(events, "b");
    world.CreateObject("c").AddComponent<Journal>(events, "c");
    events.clear();
    runner.Step();
    // All start hooks finish before the first frame hook, so a component can rely on the others
    // having started.
    EXPECT_EQ(events, (Events{"b.start", "a.start", "c.start", "b.frame", "a.frame", "c.frame"}));

    world.SetHookOrder<Early>(10);  // changing it later re-sorts the live components
    events.clear();
    runner.Step();
    EXPECT_EQ(events, (Events{"a.frame", "c.frame", "b.frame"}));
}

TEST_F(WorldHooksTest, FixedStepsFollowTheAccumulator) {
    world.CreateObject("a").AddComponent<Journal>(events, "a");
    world.Time().fixedDeltaTime = 0.02f;
    // Empties the list after counting, so each call reports only the steps since the previous one.
    auto countFixed = [&] {
        const auto n = std::count(events.begin(), events.end(), "a.fixed");
        events.clear();
        return n;
    };
    runner.SetFrameSeconds(0.05f);  // 2.5 steps a frame
    runner.Step();
    // The first frame brings 0.05 s: two steps of 0.02 s use 0.04 s and leave 0.01 s. The second
    // frame raises that to 0.06 s, which gives exactly three steps and leaves nothing.
    EXPECT_EQ(countFixed(), 2);
    runner.Step();
    EXPECT_EQ(countFixed(), 3);
    runner.SetFrameSeconds(0.02f);
    runner.StepFrames(50);
    EXPECT_EQ(countFixed(), 50);  // exactly one per 0.02 s frame despite float rounding
    // The step length may change while running: the next 0.02 s frame holds two steps of 0.01 s.
    world.Time().fixedDeltaTime = 0.01f;
    runner.Step();
    EXPECT_EQ(countFixed(), 2);
}

TEST_F(WorldHooksTest, DestroyRunsDestroyHooksForTheWholeSubtreeAndHandlesReadAsGone) {
    engine::SceneObject& parent = world.CreateObject("parent");
    engine::SceneObject& child = world.CreateObject("child", &parent);
    auto& j = child.AddComponent<Journal>(events, "c");
    const engine::Ref<engine::SceneObject> childRef(child);
    const engine::Ref<Journal> componentRef(j);
    ASSERT_TRUE(childRef);
    world.Destroy(parent);
    // Only the child carries a journal, so its destroy hook shows that destroying the parent
    // reached down the tree, and did so before Destroy returned.
    EXPECT_EQ(events, (Events{"c.create", "c.destroy"}));
    // The handles read as gone at once, although the memory is released only in the next step.
    EXPECT_TRUE(childRef.IsGone());
    EXPECT_TRUE(componentRef.IsGone());
    EXPECT_EQ(world.FindObject("child"), nullptr);
    runner.Step();  // memory is released here; the handles stay safe
    EXPECT_EQ(childRef.Get(), nullptr);
}

TEST_F(WorldHooksTest, DestroyingOneComponentKeepsItsObject) {
    engine::SceneObject& o = world.CreateObject("o");
    auto& a = o.AddComponent<Journal>(events, "a");
    o.AddComponent<Early>(events, "b");
    world.Destroy(a);
    // A lookup for Journal also matches the derived Early, so both calls return "b" once "a" is
    // gone.
    EXPECT_EQ(o.GetComponent<Journal>(), o.GetComponent<Early>());  // only b is left
    runner.Step();
    // "a" was destroyed before its first frame and so never received a start hook.
    EXPECT_EQ(events, (Events{"a.create", "b.create", "a.destroy", "b.start", "b.frame"}));
}

TEST_F(WorldHooksTest, AHookThatDestroysALaterComponentStopsItsHooksThisFrame) {
    struct Killer : engine::Component {
        // A handle instead of a pointer: once the victim is destroyed, Get returns null and later
        // frames do nothing.
        engine::Ref<engine::SceneObject> victim;
        void OnFrame() override {
            if (auto* v = victim.Get()) {
                GetWorld().Destroy(*v);
            }
        }
    };
    auto& killer = world.CreateObject("killer").AddComponent<Killer>();
    engine::SceneObject& victim = world.CreateObject("victim");
    victim.AddComponent<Journal>(events, "v");
    runner.Step();  // both start; the killer's frame hook runs first
    // Set only after the first step, so that the victim has started and would normally receive a
    // frame hook in the next one.
    killer.victim = engine::Ref<engine::SceneObject>(victim);
    events.clear();
    runner.Step();
    // The missing "v.frame" is the point: the victim was still due in this frame when the killer's
    // hook destroyed it.
    EXPECT_EQ(events, Events{"v.destroy"});
}

TEST_F(WorldHooksTest, FindByNameAndPath) {
    engine::SceneObject& canvas = world.CreateObject("Canvas");
    engine::SceneObject& popups = world.CreateObject("PopUps", &canvas);
    engine::SceneObject& rate = world.CreateObject("PopUpRate", &popups);
    engine::SceneObject& hidden = world.CreateObject("Hidden");
    hidden.SetActive(false);
    // A plain name is found at any depth, FindPath starts at a root, and FindChild takes a path
    // relative to its object.
    EXPECT_EQ(world.FindObject("PopUpRate"), &rate);
    EXPECT_EQ(world.FindPath("Canvas/PopUps/PopUpRate"), &rate);
    EXPECT_EQ(canvas.FindChild("PopUps/PopUpRate"), &rate);
    EXPECT_EQ(world.FindPath("PopUps/PopUpRate"), nullptr);  // a path starts at a root
    // The ordinary search skips inactive objects; finding them needs the separate call below.
    EXPECT_EQ(world.FindObject("Hidden"), nullptr);
    EXPECT_EQ(world.FindObjectIncludingInactive("Hidden"), &hidden);
    EXPECT_EQ(world.FindPath("Canvas/Missing"), nullptr);
}

TEST_F(WorldHooksTest, WorldPositionAndScaleThroughParents) {
    engine::SceneObject& root = world.CreateObject("root");
    root.localPosition = {10, 20, 0};
    root.localScale = {2, 2, 1};
    engine::SceneObject& child = world.CreateObject("child", &root);
    child.localPosition = {1, 1, 5};
    child.localScale = {3, 1, 1};
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 * 1 = 12, 20 + 2 * 1 = 22 and 0 + 1 * 5 = 5. Scales multiply per axis, so x is 2 * 3 = 6.
    EXPECT_EQ(child.Position(), (engine::Vec3{12, 22, 5}));
    EXPECT_EQ(child.LossyScale(), (engine::Vec3{6, 2, 1}));
    child.SetPosition({0, 0, 0});
    // Setting a world position solves the same sum for the local one: (0 - 10) / 2 = -5 and (0 -
    // 20) / 2 = -10.
    EXPECT_EQ(child.localPosition, (engine::Vec3{-5, -10, 0}));
    // For a root the local position is the world position, so staying in place means replacing
    // (-5, -10, 0) by zero.
    child.SetParent(nullptr, /*keepWorldPosition=*/true);
    EXPECT_EQ(child.Position(), (engine::Vec3{0, 0, 0}));
}

// ---- named messages ------------------------------------------------------------------------

class Receiver : public engine::Component {
  public:
    std::vector<std::string> got;
    void Ping() { got.push_back("ping"); }
    void Say(const std::string& text) { got.push_back("say " + text); }
    void Number(std::int32_t n) { got.push_back("n " + std::to_string(n)); }
    void Scale(float f) { got.push_back("f " + std::to_string(f)); }
    void Flag(bool b) { got.push_back(b ? "yes" : "no"); }
    // Takes a plain pointer although the message carries a Ref, so the binding has to resolve the
    // handle before the call.
    void Target(engine::SceneObject* o) { got.push_back(o ? "obj " + o->Name() : "obj none"); }
    // A coroutine: the text is added only after the wait, which lets a test tell a started routine
    // from one that has finished.
    engine::Routine Later() {
        co_await engine::WaitNextFrame{};
        got.push_back("later");
    }
    // One static table serves both receivers. The parameter types of the bound methods decide
    // which arguments a message may carry, and Later is bound in the same way as the plain
    // methods.
    const engine::OperationTable& Operations() const override {
        static const auto table = engine::Operations<Receiver>()
                                      .Add("Ping", &Receiver::Ping)
                                      .Add("Say", &Receiver::Say)
                                      .Add("Number", &Receiver::Number)
                                      .Add("Scale", &Receiver::Scale)
                                      .Add("Flag", &Receiver::Flag)
                                      .Add("Target", &Receiver::Target)
                                      .Add("Later", &Receiver::Later)
                                      .Build();
        return table;
    }
};

class MessageTest : public fp::test::WorldTest {
  protected:
    // The two receivers sit on one object, so a message to it should reach both. The object must
    // be declared first because the receivers are initialised from it.
    engine::SceneObject& target = world.CreateObject("target");
    Receiver& first = target.AddComponent<Receiver>();
    Receiver& second = target.AddComponent<Receiver>();
};

TEST_F(MessageTest, EveryComponentWithTheOperationRunsIt) {
    // The return value counts the components that ran the operation.
    EXPECT_EQ(target.SendMessage("Ping"), 2);
    EXPECT_EQ(first.got, std::vector<std::string>{"ping"});
    EXPECT_EQ(second.got, std::vector<std::string>{"ping"});
}

TEST_F(MessageTest, ArgumentsOfEachKindArrive) {
    target.SendMessage("Say", std::string("music"));
    target.SendMessage("Number", std::int32_t{3});
    target.SendMessage("Scale", 0.5f);
    target.SendMessage("Scale", std::int32_t{2});  // an integer serves a float parameter
    target.SendMessage("Flag", true);
    target.SendMessage("Target", engine::Ref<engine::SceneObject>(target));
    EXPECT_EQ(first.got, (std::vector<std::string>{"say music", "n 3", "f 0.500000", "f 2.000000",
                                                   "yes", "obj target"}));
}

// A name that nobody handles gives zero and leaves the log empty, unlike a known name with a wrong
// argument.
TEST_F(MessageTest, NoReceiverIsNoError) {
    engine::SceneObject& empty = world.CreateObject("empty");
    EXPECT_EQ(empty.SendMessage("CleaningAnimationFinised"), 0);
    EXPECT_EQ(target.SendMessage("Unknown"), 0);
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(MessageTest, AMismatchedArgumentIsLoggedAndNotRun) {
    EXPECT_EQ(target.SendMessage("Number", std::string("three")), 0);
    EXPECT_TRUE(first.got.empty());
    // Each of the two receivers refuses the text and logs its own error, while the returned count
    // stays at zero.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Message 'Number'"), 2);
}

TEST_F(MessageTest, ARoutineOperationStartsAsARoutine) {
    target.SendMessage("Later");
    // The routine has been started but is waiting for the next frame; the step below resumes it.
    EXPECT_TRUE(first.got.empty());
    runner.Step();
    EXPECT_EQ(first.got, std::vector<std::string>{"later"});
}

// ---- scenes --------------------------------------------------------------------------------

class SceneTest : public EventsFirst, public fp::test::WorldTest {
  protected:
    // Registering only stores the builders. The objects come into being when a scene is loaded,
    // and the journals then write into this fixture's list.
    void SetUp() override {
        world.RegisterScene("One", [this](engine::World& w) {
            w.CreateObject("one").AddComponent<Journal>(events, "one");
        });
        world.RegisterScene("Two", [this](engine::World& w) {
            w.CreateObject("two-a").AddComponent<Journal>(events, "two-a");
            w.CreateObject("two-b").AddComponent<Journal>(events, "two-b");
        });
    }
};

TEST_F(SceneTest, LoadReplacesObjectsExceptSurvivorsAndRunsCreateThenLoadedHooks) {
    ASSERT_TRUE(world.LoadScene("One"));
    engine::SceneObject& keeper = world.CreateObject("keeper");
    keeper.AddComponent<Journal>(events, "keep");
    engine::SceneObject& keptChild = world.CreateObject("kept-child", &keeper);
    // Survival belongs to a whole tree, so marking the child keeps its parent and the parent's
    // journal as well.
    world.MarkSurvivesSceneChange(keptChild);  // marks its root
    runner.Step();
    events.clear();

    ASSERT_TRUE(world.LoadScene("Two"));
    // The old scene is destroyed first, then the new objects get their create hooks, and only then
    // does everyone hear that the scene is loaded. The survivor is neither destroyed nor created
    // again, but it does get the loaded hook, ahead of the newer objects.
    EXPECT_EQ(events, (Events{"one.destroy", "two-a.create", "two-b.create", "keep.loaded",
                              "two-a.loaded", "two-b.loaded"}));
    EXPECT_EQ(world.LastLoadedSceneName(), "Two");
    EXPECT_EQ(world.FindObject("one"), nullptr);
    EXPECT_NE(world.FindObject("kept-child"), nullptr);
}

TEST_F(SceneTest, CreationHooksSeeTheWholeNewScene) {
    struct Finder : engine::Component {
        bool found = false;
        // Looks for an object that the builder adds after this component. It is found only because
        // create hooks wait until the builder has returned, whereas outside a scene load they run
        // inside AddComponent.
        void OnCreate() override { found = GetWorld().FindObject("later") != nullptr; }
    };
    Finder* finder = nullptr;
    world.RegisterScene("Find", [&](engine::World& w) {
        finder = &w.CreateObject("first").AddComponent<Finder>();
        w.CreateObject("later");
    });
    world.LoadScene("Find");
    ASSERT_NE(finder, nullptr);
    EXPECT_TRUE(finder->found);
}

// An unknown name is reported through the result, not by an exception: directly as a false status
// that names the scene, or in the background as a load that is already done and has failed.
TEST_F(SceneTest, UnknownScenesAreErrorsTheCallerSees) {
    const engine::SceneLoadStatus status = world.LoadScene("Nowhere");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("Nowhere"), std::string::npos);
    const auto load = world.LoadSceneAsync("Nowhere");
    EXPECT_TRUE(load->IsDone());
    EXPECT_TRUE(load->Failed());
}

TEST_F(SceneTest, BackgroundLoadAdvancesProgressOverFramesThenSwitches) {
    world.LoadScene("One");
    // Spreads the load over four frames, so each step adds a quarter and the fourth one makes the
    // switch. Quarters are exact in binary, which is why the progress can be compared for
    // equality.
    world.backgroundLoadFrames = 4;
    const auto load = world.LoadSceneAsync("Two");
    std::vector<float> progress;
    for (int i = 0; i < 3; ++i) {
        runner.Step();
        progress.push_back(load->Progress());
        EXPECT_FALSE(load->IsDone());
        // The old scene stays in play for as long as the load is running.
        EXPECT_NE(world.FindObject("one"), nullptr);
    }
    EXPECT_EQ(progress, (std::vector<float>{0.25f, 0.5f, 0.75f}));
    runner.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_EQ(load->Progress(), 1.0f);
    EXPECT_EQ(world.FindObject("one"), nullptr);
    EXPECT_NE(world.FindObject("two-a"), nullptr);
    EXPECT_EQ(world.LastLoadedSceneName(), "Two");
}

// Asks for a scene from its frame hook once, as a button's click handler does.
class AsksForScene : public engine::Component {
  public:
    explicit AsksForScene(std::string scene) : scene_(std::move(scene)) {}
    void OnFrame() override {
        // Without the flag the component would ask again in every frame for as long as the scene
        // it waits for is held.
        if (!asked_) {
            asked_ = true;
            EXPECT_TRUE(GetWorld().LoadScene(scene_));
        }
    }

  private:
    std::string scene_;
    bool asked_ = false;
};

TEST_F(SceneTest, ASceneWhoseFilesAreOnTheirWayWaitsForThemHoweverItIsAskedFor) {
    enum class Ask { AtOnce, InAFrame, InTheBackground };
    // All three ways share one world, so each pass first lifts the hold of the pass before and
    // goes back to scene "One".
    for (const Ask ask : {Ask::AtOnce, Ask::InAFrame, Ask::InTheBackground}) {
        SCOPED_TRACE(static_cast<int>(ask));
        world.ReleaseHeldScenes();
        ASSERT_TRUE(world.LoadScene("One"));
        world.HoldScenes({"Two"});
        world.backgroundLoadFrames = 2;
        std::shared_ptr<engine::SceneLoad> load;
        switch (ask) {
            case Ask::AtOnce:
                // The call succeeds although the scene is held: the request is accepted and
                // carried out later.
                ASSERT_TRUE(world.LoadScene("Two"));
                break;
            case Ask::InAFrame:
                world.CreateObject("asker").AddComponent<AsksForScene>("Two");
                break;
            case Ask::InTheBackground:
                load = world.LoadSceneAsync("Two");
                break;
        }
        // Ten frames are well beyond the two a background load needs, so it is only the hold that
        // keeps the scene waiting.
        for (int frame = 0; frame < 10; ++frame) {
            runner.Step();
        }
        EXPECT_NE(world.FindObject("one"), nullptr) << "the scene in play goes on";
        EXPECT_EQ(world.FindObject("two-a"), nullptr);
        // Only the background request returns a load to watch; for the other two the pointer stays
        // null.
        if (load) {
            EXPECT_FALSE(load->IsDone());
            EXPECT_LT(load->Progress(), 1.0f);
        }
        // Nothing to do but wait for the files: a sleeping loop may sleep.
        EXPECT_GT(world.SecondsUntilNextWork(), 0.0);

        world.ReleaseHeldScenes();
        // A single step after the release is enough for the switch, whichever way the scene was
        // asked for.
        runner.Step();
        EXPECT_EQ(world.FindObject("one"), nullptr);
        EXPECT_NE(world.FindObject("two-a"), nullptr);
        EXPECT_EQ(world.LastLoadedSceneName(), "Two");
        if (load) {
            EXPECT_TRUE(load->IsDone());
            EXPECT_FALSE(load->Failed());
        }
    }
}

TEST_F(SceneTest, AHeldSceneIsReadOnlyOnceItsFilesHaveCome) {
    // A scene file reads the pictures it names when it is prepared.
    bool filesIn = false;
    int reads = 0;
    // Runs before the builder and can refuse the scene. Counting its calls shows when the files
    // are read, and filesIn decides whether they are found.
    const auto prepare = [&](engine::World&) -> engine::SceneLoadStatus {
        ++reads;
        return filesIn ? engine::SceneLoadStatus{} : engine::SceneLoadStatus{false, "no brush.png"};
    };
    world.RegisterScene(
        "Painting", [](engine::World& w) { w.CreateObject("painting"); }, prepare);
    world.RegisterScene(
        "Broken", [](engine::World& w) { w.CreateObject("broken"); }, prepare);
    ASSERT_TRUE(world.LoadScene("One"));
    world.HoldScenes({"Painting"});
    world.CreateObject("asker").AddComponent<AsksForScene>("Painting");
    runner.Step();
    runner.Step();
    // The request was made during the first step, yet nothing has been read: preparing too early
    // would fail on files that have not arrived.
    EXPECT_EQ(reads, 0);
    EXPECT_NE(world.FindObject("one"), nullptr);

    filesIn = true;
    world.ReleaseHeldScenes();
    runner.Step();
    // Exactly one read, made after the release; the waiting frames caused none.
    EXPECT_EQ(reads, 1);
    EXPECT_NE(world.FindObject("painting"), nullptr);

    // A fault found at the switch is logged, and the scene in play stays.
    filesIn = false;
    world.HoldScenes({"Broken"});
    // Accepted because the scene is held and therefore not prepared yet. The missing file shows up
    // only at the switch, too late for this return value, so it goes to the log.
    ASSERT_TRUE(world.LoadScene("Broken"));
    world.ReleaseHeldScenes();
    runner.Step();
    EXPECT_NE(world.FindObject("painting"), nullptr);
    EXPECT_EQ(world.FindObject("broken"), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no brush.png"));
}

TEST_F(SceneTest, HeldScenesLeaveTheOthersAndBrokenNamesAsTheyWere) {
    // Holding one scene must not delay another: "One" still loads within the call.
    world.HoldScenes({"Two"});
    ASSERT_TRUE(world.LoadScene("One"));
    EXPECT_NE(world.FindObject("one"), nullptr);
    EXPECT_FALSE(world.LoadScene("Nowhere"));
    // Holding a name does not make it known. The request must still fail at once instead of
    // waiting for a scene that nobody registered.
    world.HoldScenes({"Nowhere"});
    EXPECT_FALSE(world.LoadScene("Nowhere"));
}

TEST_F(SceneTest, ShutdownSavesSettingsThatWereSetButNotSaved) {
    auto store = std::make_unique<engine::MemorySettingsStore>();
    // Taken before the move; the world owns the store from then on, and the reference stays usable
    // because the store remains in place after Shutdown.
    engine::MemorySettingsStore& settings = *store;
    world.SetSettings(std::move(store));
    world.Settings().SetInt("SoundOn", 0);
    world.Shutdown();
    EXPECT_EQ(settings.SaveCount(), 1);
    // The default of 1 differs from the stored 0, so a value that was never saved would fail the
    // check.
    EXPECT_EQ(settings.SavedValues().GetInt("SoundOn", 1), 0);
}

// RequestQuit only raises a flag on the world; acting on it is left to whoever reads
// QuitRequested.
TEST_F(SceneTest, QuitIsARequestTheBackendReads) {
    EXPECT_FALSE(world.QuitRequested());
    world.RequestQuit();
    EXPECT_TRUE(world.QuitRequested());
}

}  // namespace
