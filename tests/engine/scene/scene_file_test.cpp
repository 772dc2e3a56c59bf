/*
 * Builds scenes from JSON and checks the objects, fields, references and click bindings that
 * result, along with the messages that broken files give. The fixture registers Probe and points
 * the assets at its own folder; a test then writes files under scenes/ and loads them by name, or
 * hands the text straight to SceneFile::Parse. Stepping the runner plays frames, which matters for
 * the later tests: a scene asked for inside a frame replaces the old one only at the switching
 * point, whereas a broken one is reported in the return value at once.
 */
#include "engine/scene/scene_file.hpp"

#include <gtest/gtest.h>

#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_rect.hpp"
#include "scene_test_types.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {
namespace {

class SceneFileTest : public WorldTest {
  protected:
    // Both steps must come before any scene is read: the JSON names "Probe" as a component type,
    // and scene files are looked up below the asset root. `folder` is a member, so it is already
    // built when this body runs.
    SceneFileTest() {
        world.Components().Register<Probe>("Probe");
        world.Assets().SetRoot(folder.Root());
    }

    // Splits at the first slash: "Canvas/Red/Label" looks up the root "Canvas" and then its child
    // path "Red/Label". The path must name an existing object. The checks are EXPECT because
    // ASSERT cannot be used in a function that returns a value.
    engine::SceneObject& Find(std::string_view path) {
        const std::size_t slash = path.find('/');
        // Inactive roots count too. Without a slash, substr takes the whole path as the root's
        // name.
        engine::SceneObject* root = world.FindObjectIncludingInactive(path.substr(0, slash));
        EXPECT_NE(root, nullptr) << path;
        engine::SceneObject* found =
            slash == std::string_view::npos ? root : root->FindChild(path.substr(slash + 1));
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    SceneFolder folder;
};

// Red overrides parts of the template, while Blue takes it as it is but inactive. The references
// run both ways: the template's button targets Controller, which comes later in the file, and
// Controller points back to Red and Blue, so they cannot all be resolved in file order.
constexpr const char* kMenu = R"({
  "templates": {
    "Swatch": { "tag": "BUTTON",
                "rect": {"sizeDelta": [96, 96]},
                "components": [ {"type": "Image", "color": [1, 1, 1, 1]},
                                {"type": "Button", "onClick": [
                                  {"target": "Controller", "component": "Probe",
                                   "operation": "Count"}]} ],
                "children": [ {"name": "Label", "components": [{"type": "Text", "text": "?"}]} ] }
  },
  "objects": [
    { "name": "Canvas", "layer": 5, "components": [ {"type": "RootCanvas"} ],
      "children": [
        { "name": "Red", "template": "Swatch",
          "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [60, -60]},
          "components": [ {"type": "Image", "color": [1, 0, 0, 1]} ],
          "children": [ {"name": "Label", "components": [{"type": "Text", "text": "red"}]} ] },
        { "name": "Blue", "template": "Swatch", "active": false }
      ] },
    { "name": "Controller", "position": [1, 2, 3],
      "components": [ {"type": "Probe", "flag": true, "count": 7, "threshold": 200,
                       "speed": 2, "label": "hi", "paint": [10, 20, 30, 255],
                       "tint": [0.5, 0.25, 1, 1], "size": [3, 4], "offset": [1, 2, 3],
                       "mood": "Wild", "steps": [1, 2, 3], "other": {"object": "Canvas/Red"},
                       "picture": {"object": "Canvas/Blue", "component": "Image"},
                       "mask": [8, 9]} ] }
  ]
})";

TEST_F(SceneFileTest, BuildsTheTreeWithTemplatesFieldsAndReferences) {
    folder.Write("scenes/Menu.json", kMenu);
    // The second LoadScene is evaluated only when the first one failed, to put its error into the
    // message.
    ASSERT_TRUE(world.LoadScene("Menu")) << world.LoadScene("Menu").error;
    runner.Step();

    engine::SceneObject& red = Find("Canvas/Red");
    EXPECT_EQ(red.tag, "BUTTON");  // from the template
    EXPECT_EQ(Find("Canvas").layer, 5);
    const auto* rect = red.GetComponent<engine::WidgetRect>();
    ASSERT_NE(rect, nullptr);
    // Red's own rect gives the anchors and the position but no size, so the 96 x 96 shows that a
    // rect is merged key by key and not replaced.
    EXPECT_EQ(rect->SizeDelta(), (engine::Vec2{96, 96}));  // the template's, merged
    EXPECT_EQ(rect->AnchorMin(), (engine::Vec2{0, 1}));
    EXPECT_EQ(rect->AnchoredPosition(), (engine::Vec2{60, -60}));
    // Green is 1 in the template's Image and 0 in Red's, so 0 means the object's entry won.
    EXPECT_FLOAT_EQ(red.GetComponent<engine::Image>()->color.g, 0.0f);  // overridden
    // The child is matched by name: Red's Label changes the template's Label, while Blue, which
    // says nothing about it, keeps "?".
    EXPECT_EQ(Find("Canvas/Red/Label").GetComponent<engine::Text>()->text, "red");
    EXPECT_EQ(Find("Canvas/Blue/Label").GetComponent<engine::Text>()->text, "?");
    EXPECT_FALSE(Find("Canvas/Blue").ActiveSelf());
    // The file lists only RootCanvas for this object, so the rect has to come without an entry of
    // its own.
    EXPECT_NE(Find("Canvas").GetComponent<engine::WidgetRect>(), nullptr);

    engine::SceneObject& controller = Find("Controller");
    EXPECT_EQ(controller.localPosition, (engine::Vec3{1, 2, 3}));
    const Probe* probe = controller.GetComponent<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, 7);
    EXPECT_EQ(probe->threshold, 200);
    EXPECT_FLOAT_EQ(probe->speed, 2.0f);
    EXPECT_EQ(probe->label, "hi");
    EXPECT_EQ(probe->paint, (engine::Rgba8{10, 20, 30, 255}));
    EXPECT_FLOAT_EQ(probe->tint.g, 0.25f);
    EXPECT_EQ(probe->size, (engine::Vec2{3, 4}));
    EXPECT_EQ(probe->mood, Mood::Wild);
    EXPECT_EQ(probe->steps, (std::vector<int>{1, 2, 3}));
    // References are compared by address: the field must hold the very object in the scene, not an
    // equal one.
    EXPECT_EQ(probe->other.Get(), &red);
    // Blue is inactive, and a reference to its component must resolve all the same.
    EXPECT_EQ(probe->picture.Get(), Find("Canvas/Blue").GetComponent<engine::Image>());
    // A mask is written as a list of layer numbers, each setting one bit: [8, 9] gives 256 + 512 =
    // 768.
    EXPECT_EQ(probe->mask.bits, (1u << 8) | (1u << 9));
    // References were set before the creation hooks ran.
    EXPECT_EQ(probe->createdSawLabelOf, (std::vector<std::string>{"Red"}));

    // The binding comes from the template, so this also shows that it survived Red's overrides and
    // found its target outside the Canvas.
    ASSERT_TRUE(red.GetComponent<engine::Button>()->Click());
    EXPECT_EQ(probe->calls, 1);
}

TEST_F(SceneFileTest, ObjectPathsListTheExpandedTree) {
    std::string error;
    // Parsing alone is enough here; the scene is never loaded. The second argument is the name
    // that error messages begin with.
    const auto file = engine::SceneFile::Parse(kMenu, "Menu.json", world, error);
    ASSERT_NE(file, nullptr) << error;
    // Parents come before their children and siblings keep the file's order. Inactive objects are
    // listed, and Red's overridden Label appears once.
    EXPECT_EQ(file->ObjectPaths(),
              (std::vector<std::string>{"Canvas", "Canvas/Red", "Canvas/Red/Label", "Canvas/Blue",
                                        "Canvas/Blue/Label", "Controller"}));
}

// One object with a Probe (and an Image beside it) unless a case says otherwise.
std::string WithProbe(const std::string& probeFields) {
    // The Image takes index 0 and the Probe index 1, which is why the places in the table below
    // read /objects/0/components/1. The comma is added only when there are fields, since JSON
    // allows no trailing one.
    return R"({"objects": [{"name": "A", "components": [{"type": "Image"}, {"type": "Probe")" +
           (probeFields.empty() ? std::string() : ", " + probeFields) + "}]}]}";
}

TEST_F(SceneFileTest, BrokenFilesNameThePlaceAndWhatWasExpected) {
    // Two roots are called B, so the path "B" is ambiguous and must be refused; silently taking
    // the first would hide the mistake. The Probe is the only component here, hence index 0 in the
    // expected place.
    const std::string twins =
        R"({"objects": [{"name": "A", "components": [{"type": "Probe", "other": "B"}]},
                        {"name": "B"}, {"name": "B"}]})";
    // The columns are the case's name, the JSON text, the place the error must name and a part of
    // what it must say. The places are paths into the JSON with indices from 0, down to a single
    // array element: the 256 in "paint" is reported at paint/2. Several cases guard limits, such
    // as the nesting of 200000 arrays, which must end in an error and not exhaust the stack.
    const std::string cases[][4] = {
        {"not JSON", "{\"objects\": [", "", "not JSON"},
        {"no objects", "{}", "/objects", "an array of objects"},
        {"unknown top key", R"({"objects": [], "extra": 1})", "/extra", "one of the keys"},
        {"unknown component", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/objects/0/components/0/type", "unknown component type \"Nope\""},
        {"unknown field", WithProbe(R"("colour": 1)"), "/objects/0/components/1/colour",
         "a field of Probe"},
        {"a burst of millions of particles",
         R"({"objects": [{"name": "A", "components": [{"type": "ParticleEmitter",
                          "burstCount": 5000000}]}]})",
         "/objects/0/components/0/burstCount", "0..10000"},
        {"room for millions of particles",
         R"({"objects": [{"name": "A", "components": [{"type": "ParticleEmitter",
                          "maxParticles": 20000}]}]})",
         "/objects/0/components/0/maxParticles", "0..10000"},
        {"wrong kind", WithProbe(R"("flag": 1)"), "/objects/0/components/1/flag", "true or false"},
        {"int out of byte range", WithProbe(R"("threshold": 300)"),
         "/objects/0/components/1/threshold", "0..255"},
        {"fraction for an int", WithProbe(R"("count": 1.5)"), "/objects/0/components/1/count",
         "an integer"},
        {"colour channel too big", WithProbe(R"("paint": [0, 0, 256, 0])"),
         "/objects/0/components/1/paint/2", "0..255"},
        {"short vector", WithProbe(R"("size": [1])"), "/objects/0/components/1/size", "[x, y]"},
        {"unknown enumerator", WithProbe(R"("mood": "Sleepy")"), "/objects/0/components/1/mood",
         "Calm, Wild"},
        // Designers write names; numbers are for scripts, which programs write.
        {"enumerator by number", WithProbe(R"("mood": 1)"), "/objects/0/components/1/mood",
         "one of Calm, Wild"},
        {"negative layer mask", WithProbe(R"("mask": -1)"), "/objects/0/components/1/mask",
         "a layer mask of 32 bits"},
        {"array element", WithProbe(R"("steps": [1, "two"])"), "/objects/0/components/1/steps/1",
         "an integer"},
        {"dangling reference", WithProbe(R"("other": {"object": "Nowhere"})"),
         "/objects/0/components/1/other", "names none"},
        {"reference to the wrong component",
         WithProbe(R"("picture": {"object": "A", "component": "Probe"})"),
         "/objects/0/components/1/picture", "that the field takes"},
        {"layer out of range", WithProbe(R"("mask": [32])"), "/objects/0/components/1/mask/0",
         "0..31"},
        {"missing asset", R"({"objects": [{"name": "A", "components": [{"type": "Image",
                             "sprite": "ui/missing.png"}]}]})",
         "/objects/0/components/0/sprite", "missing.png"},
        {"duplicate path", twins, "/objects/0/components/0/other", "names 2"},
        {"unknown template", R"({"objects": [{"name": "A", "template": "X"}]})",
         "/objects/0/template", "the name of a template"},
        {"nameless object", R"({"objects": [{"layer": 1}]})", "/objects/0/name", "name"},
        {"slash in a name", R"({"objects": [{"name": "A/B"}]})", "/objects/0/name", "no '/'"},
        {"unknown object key", R"({"objects": [{"name": "A", "colour": 1}]})", "/objects/0/colour",
         "one of the keys"},
        {"binding to a missing operation",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
             "onClick": [{"target": "A", "component": "Probe", "operation": "Fly"}]}]}]})",
         "/objects/0/components/1/onClick/0/operation", "'Fly' is not one"},
        {"binding argument of the wrong kind",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe"}, {"type": "Button",
             "onClick": [{"target": "A", "operation": "Go", "argument": 3}]}]}]})",
         "/objects/0/components/1/onClick/0/operation", "argument of"},
        {"number beyond a double", R"({"objects": [{"name": "A", "layer": 1e999}]})", "",
         "not JSON"},
        {"nested 200000 deep",
         R"({"objects": [{"name": "A", "components": [{"type": "Probe", "steps": )" +
             std::string(200000, '[') + std::string(200000, ']') + "}]}]}",
         "", "more than 64 levels deep"},
        {"huge blank texture",
         R"({"objects": [{"name": "A", "components": [{"type": "Image",
             "sprite": {"width": 100000, "height": 4}}]}]})",
         "/objects/0/components/0/sprite/width", "1..4096"},
        {"template loop",
         R"({"templates": {"X": {"template": "X"}}, "objects": [{"name": "A", "template": "X"}]})",
         "/templates/X", "deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        std::string error;
        const auto file = engine::SceneFile::Parse(c[1], "Broken.json", world, error);
        EXPECT_EQ(file, nullptr);
        // rfind with position 0 can match only at the start, so the message has to begin with the
        // file's name.
        EXPECT_EQ(error.rfind("Broken.json: ", 0), 0u) << error;
        // Place and wording are searched for as parts of the message, so the text around them may
        // change without breaking the table.
        EXPECT_NE(error.find(c[2]), std::string::npos) << error;
        EXPECT_NE(error.find(c[3]), std::string::npos) << error;
    }
}

TEST_F(SceneFileTest, ABrokenFileLeavesTheSceneInPlay) {
    folder.Write("scenes/Good.json", R"({"objects": [{"name": "Kept"}]})");
    // The first object is valid and the mistake sits in the second, so a loader that built objects
    // while reading would leave "New" behind.
    folder.Write("scenes/Bad.json", R"({"objects": [{"name": "New"}, {"name": "X",
                 "components": [{"type": "Probe", "count": "many"}]}]})");
    ASSERT_TRUE(world.LoadScene("Good"));
    runner.Step();

    const engine::SceneLoadStatus status = world.LoadScene("Bad");
    EXPECT_FALSE(status);
    EXPECT_NE(status.error.find("Bad.json: /objects/1/components/0/count: expected an integer"),
              std::string::npos)
        << status.error;
    EXPECT_NE(world.FindObject("Kept"), nullptr);
    // Nothing of the bad file may appear, not even its valid first object.
    EXPECT_EQ(world.FindObject("New"), nullptr);
    EXPECT_EQ(world.LastLoadedSceneName(), "Good");
}

TEST_F(SceneFileTest, AnUnknownSceneNameListsTheScenesThereAre) {
    folder.Write("scenes/Home.json", R"({"objects": []})");
    // Registered in code and never loaded, so the builder can be empty; only its name matters.
    world.RegisterScene("Built", [](engine::World&) {});
    const engine::SceneLoadStatus status = world.LoadScene("Hoem");
    EXPECT_FALSE(status);
    // The list joins scenes registered in code with those found as files, here one of each.
    EXPECT_NE(status.error.find("Built, Home"), std::string::npos) << status.error;
}

// A click handler that loads a scene: the switch waits for the frame's switching point, so the
// rest of the frame's hooks never run on torn-down objects.
TEST_F(SceneFileTest, AClickHandlerSwitchesTheSceneAtTheFramesSwitchingPoint) {
    folder.Write("scenes/First.json", R"({"objects": [{"name": "Play", "components": [
        {"type": "Probe"},
        {"type": "Button", "onClick": [{"target": "Play", "operation": "Go",
                                        "argument": "Second"}]}]}]})");
    folder.Write("scenes/Second.json", R"({"objects": [{"name": "Painting"}]})");
    ASSERT_TRUE(world.LoadScene("First"));
    runner.Step();

    // Clicks from within a frame and notes what the world looks like straight afterwards. Once
    // "Play" is gone the lookup gives null, so later frames leave the notes untouched.
    struct ClickInFrame : engine::Component {
        void OnFrame() override {
            if (engine::SceneObject* play = GetWorld().FindObject("Play")) {
                play->GetComponent<engine::Button>()->Click();
                // Right after the click the new scene is only a request: its name can be read
                // while the old objects still stand.
                sawRequest = GetWorld().RequestedScene();
                stillThere = GetWorld().FindObject("Play") != nullptr;
            }
        }
        std::string sawRequest;
        bool stillThere = false;
    };
    engine::SceneObject& clicker = world.CreateObject("Clicker");
    // The clicker has to outlive the switch, because `click` is read after it and would otherwise
    // refer to a destroyed component.
    world.MarkSurvivesSceneChange(clicker);
    auto& click = clicker.AddComponent<ClickInFrame>();
    // One step covers both halves: OnFrame clicks, then the switching point later in the same
    // frame replaces First by Second.
    runner.Step();

    EXPECT_EQ(click.sawRequest, "Second");
    EXPECT_TRUE(click.stillThere);  // not yet: the handler's frame went on
    EXPECT_EQ(world.FindObject("Play"), nullptr);
    EXPECT_NE(world.FindObject("Painting"), nullptr);
    EXPECT_EQ(world.LastLoadedSceneName(), "Second");
    // More frames in the new scene, with the surviving clicker still running and finding no
    // "Play".
    runner.StepFrames(2);
}

TEST_F(SceneFileTest, ABrokenSceneAskedForInsideAFrameIsAnErrorAtOnce) {
    folder.Write("scenes/Good.json", R"({"objects": [{"name": "Kept"}]})");
    folder.Write("scenes/Bad.json", R"({"objects": [{"name": "X", "layer": 99}]})");
    ASSERT_TRUE(world.LoadScene("Good"));
    struct AskInFrame : engine::Component {
        void OnFrame() override {
            // Two frames run below, and the flag keeps the second from asking again and
            // overwriting the status.
            if (!asked) {
                asked = true;
                status = GetWorld().LoadScene("Bad");
            }
        }
        bool asked = false;
        engine::SceneLoadStatus status;
    };
    // The component sits on the object that the failed load must leave alone, so `ask` stays valid
    // only as long as "Kept" does.
    auto& ask = world.FindObject("Kept")->AddComponent<AskInFrame>();
    // A switch wrongly queued by the failed request would have happened by the end of these frames
    // and removed "Kept".
    runner.StepFrames(2);
    EXPECT_FALSE(ask.status);
    EXPECT_NE(ask.status.error.find("/objects/0/layer: expected an integer in 0..31"),
              std::string::npos)
        << ask.status.error;
    EXPECT_NE(world.FindObject("Kept"), nullptr);
    EXPECT_EQ(world.LastLoadedSceneName(), "Good");
}

TEST_F(SceneFileTest, AThrowingClickHandlerIsLoggedAndTheGameGoesOn) {
    // The order of the bindings matters: "Boom" comes first, so the count shows whether the list
    // goes on after a handler that throws.
    folder.Write("scenes/Menu.json", R"({"objects": [{"name": "Clear", "components": [
        {"type": "Probe"},
        {"type": "Button", "onClick": [
            {"target": "Clear", "component": "Probe", "operation": "Boom"},
            {"target": "Clear", "component": "Probe", "operation": "Count"}]}]}]})");
    ASSERT_TRUE(world.LoadScene("Menu"));
    runner.Step();
    engine::SceneObject* clear = world.FindObject("Clear");
    ASSERT_NE(clear, nullptr);
    // The exception must be caught inside Click; if it escaped, the test would end here.
    clear->GetComponent<engine::Button>()->Click();
    // These four checks ask for the operation, the component, the object and the exception's own
    // text, which together lead a designer to the failing binding.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Boom'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Probe"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'Clear'"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the handler broke"));
    EXPECT_EQ(clear->GetComponent<Probe>()->calls, 1);  // the next binding still ran
    // A further frame has to run normally after the failure.
    runner.Step();
}

}  // namespace
}  // namespace fp::test
