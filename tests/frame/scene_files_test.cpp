// The frame's screens as content: every object, path, tag, animation parameter and operation
// that the frame's code looks up by name is there in the scene and animation files, and every
// field a scene gives a frame component is one that component has.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component_registry.hpp"
#include "frame/frame_components.hpp"
#include "sound/sound_components.hpp"
#include "support/scene_json.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// FP_SOURCE_DIR must be a string that the build defines. Scene, controller and sprite names are
// all resolved against this one folder.
const fs::path kAssets = fs::path(FP_SOURCE_DIR) / "assets";

using testing_support::ControllerEventOperations;
using testing_support::ControllerParameters;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::ReadSceneRoots;

// Holds the root objects of one scene file and answers lookups on them. Find and Component give a
// null pointer for something absent, so a test must check the result before it dereferences it.
struct SceneFile {
    std::vector<json> roots;

    // Takes the bare scene name and adds folder and extension: "HomeScene" reads
    // assets/scenes/HomeScene.json.
    static SceneFile Load(const std::string& name) {
        SceneFile scene;
        scene.roots = ReadSceneRoots(kAssets / "scenes" / (name + ".json"));
        return scene;
    }

    // "Canvas/PopUps/PopUpRate" from a root.
    const json* Find(const std::string& path) const { return FindObject(roots, path); }

    // Static because it looks only at the object it is given, which may come from Find, from
    // ForEach or from an object's list of children.
    static const json* Component(const json& object, const std::string& type) {
        return FindComponent(object, type);
    }

    // The path handed to visit has the same form that Find takes, so it can be compared directly
    // with a binding's target.
    void ForEach(const std::function<void(const json&, const std::string&)>& visit) const {
        testing_support::ForEachObjectPath(roots, visit);
    }
};

// Builds a new registry on each call, from the same registration functions that name the
// components' fields and operations. A field renamed there but not in a scene file therefore fails
// the tests below.
engine::ComponentRegistry Registry() {
    engine::ComponentRegistry registry;
    frame::RegisterFrameComponents(registry);
    sound::RegisterSoundComponents(registry);
    return registry;
}

// The controller is named as a scene's Animator names it, relative to the assets folder, for
// example "animations/button.controller.json".
std::set<std::string> ParametersOf(const std::string& controller) {
    return ControllerParameters(kAssets / controller);
}

// These are the operations that a controller's animation events call by name. A misspelt one would
// show up here as missing from the set.
std::set<std::string> EventsOf(const std::string& controller) {
    return ControllerEventOperations(kAssets / controller);
}

// The parameter is a scene name without its extension, ready for SceneFile::Load.
class FrameSceneFile : public ::testing::TestWithParam<const char*> {};

// Walks every component of every object and follows each name it holds to the thing named. An
// ASSERT inside the visitor returns from the visitor only: the rest of that object is skipped, and
// the walk goes on with the next one.
TEST_P(FrameSceneFile, FrameComponentsHaveEveryFieldAndBindingTheSceneNames) {
    const SceneFile scene = SceneFile::Load(GetParam());
    const engine::ComponentRegistry registry = Registry();
    scene.ForEach([&](const json& object, const std::string& path) {
        for (const json& component : object.at("components")) {
            const std::string type = component.at("type");
            // A type that this registry does not know is passed over without a failure, since
            // there is no field list to compare it with. For a known type each key but "type" must
            // be a field.
            if (const auto* entry = registry.Find(type)) {
                for (const auto& [key, value] : component.items()) {
                    if (key != "type") {
                        EXPECT_NE(entry->fields->Find(key), nullptr)
                            << path << ": " << type << " has no field " << key;
                    }
                }
            }
            // A component without onClick yields an empty array, so the loop body does not run.
            // For the others, target, component and operation must be present, because at() throws
            // on a missing key.
            for (const json& binding : component.value("onClick", json::array())) {
                const std::string target = binding.at("target");
                const json* targetObject = scene.Find(target);
                ASSERT_NE(targetObject, nullptr) << path << ": no object " << target;
                const std::string targetType = binding.at("component");
                EXPECT_NE(SceneFile::Component(*targetObject, targetType), nullptr)
                    << path << ": no " << targetType << " on " << target;
                // The component's presence on the target is checked for every type, but its
                // operation only where the registry knows the type.
                if (const auto* entry = registry.Find(targetType)) {
                    EXPECT_NE(entry->operations->Find(binding.at("operation").get<std::string>()),
                              nullptr)
                        << path << ": " << targetType << " has no " << binding.at("operation");
                }
            }
            // A reference is recognised by its shape, not by the field's name: a JSON object with
            // an "object" key, and optionally a "component" that must sit on the object found.
            // Plain numbers and strings fall through unchecked.
            for (const auto& [key, value] : component.items()) {
                // This is a lambda of its own so that a failed ASSERT leaves just the one
                // reference, and the component's remaining fields are still checked.
                const auto checkReference = [&](const json& reference) {
                    if (reference.is_object() && reference.contains("object")) {
                        const json* target = scene.Find(reference.at("object"));
                        ASSERT_NE(target, nullptr) << path << "." << key << ": " << reference;
                        if (reference.contains("component")) {
                            EXPECT_NE(SceneFile::Component(*target, reference.at("component")),
                                      nullptr)
                                << path << "." << key << ": " << reference;
                        }
                    }
                };
                checkReference(value);
                // A field may also hold a list of references. Only the elements directly in the
                // array are looked at, not arrays nested inside it.
                if (value.is_array()) {
                    for (const json& element : value) {
                        checkReference(element);
                    }
                }
            }
            if (type == "Animator") {
                EXPECT_TRUE(fs::exists(kAssets / component.at("controller").get<std::string>()))
                    << path;
            }
            // An Image may go without a sprite, so only a sprite that is named has to exist as a
            // file. An Animator, by contrast, must name its controller.
            if (type == "Image" && component.contains("sprite")) {
                EXPECT_TRUE(fs::exists(kAssets / component.at("sprite").get<std::string>()))
                    << path << ": " << component.at("sprite");
            }
        }
    });
}

TEST_P(FrameSceneFile, ButtonsAreAtLeast96UnitsAndGivePressFeedback) {
    const SceneFile scene = SceneFile::Load(GetParam());
    scene.ForEach([&](const json& object, const std::string& path) {
        if (SceneFile::Component(object, "Button") == nullptr) {
            return;
        }
        // sizeDelta is a pair, width first and then height, and both must reach 96: a button of
        // 200 by 90 fails on the second check.
        const json& size = object.at("rect").at("sizeDelta");
        EXPECT_GE(size[0].get<float>(), 96.0f) << path;
        EXPECT_GE(size[1].get<float>(), 96.0f) << path;
        EXPECT_NE(SceneFile::Component(object, "Image"), nullptr) << path << ": a picture";
    });
}

// Each TEST_P of this fixture runs once for each of these names, so three tests and three scenes
// make nine runs. A scene added here gets all of the general checks without further code.
INSTANTIATE_TEST_SUITE_P(Screens, FrameSceneFile,
                         ::testing::Values("Intro", "Splash", "HomeScene"));

// Each service's name is used twice, as the name of a root object and as the type of the component
// on it.
TEST(FrameScenes, TheIntroStartsTheRunsSingleServicesAndLoadsTheSplashFromItsTitleClip) {
    const SceneFile intro = SceneFile::Load("Intro");
    for (const char* service :
         {"EscapeButtonManager", "SoundManager", "AdsManager", "GlobalVariables"}) {
        const json* object = intro.Find(service);
        ASSERT_NE(object, nullptr) << service;
        EXPECT_NE(SceneFile::Component(*object, service), nullptr) << service;
    }
    const json* title = intro.Find("Canvas/Title");
    ASSERT_NE(title, nullptr);
    ASSERT_NE(SceneFile::Component(*title, "IntroLoading"), nullptr);
    const json* animator = SceneFile::Component(*title, "Animator");
    ASSERT_NE(animator, nullptr);
    // The title clip starts the splash screen through an animation event, which finds its
    // operation by this exact spelling. Renaming the method means changing the animation file too.
    EXPECT_TRUE(EventsOf(animator->at("controller")).contains("LoadSpashScreen"));
}

TEST(FrameScenes, TheSplashHasItsProgressBarAsAFilledImage) {
    const SceneFile splash = SceneFile::Load("Splash");
    const json* bar = splash.Find("Canvas/ProgressFrame/ProgressBar");
    ASSERT_NE(bar, nullptr);
    const json* image = SceneFile::Component(*bar, "Image");
    ASSERT_NE(image, nullptr);
    // The empty default makes a missing imageType fail in the same way as a wrong one, without an
    // exception.
    EXPECT_EQ(image->value("imageType", ""), "Filled");
    ASSERT_NE(splash.Find("Splash"), nullptr);
    EXPECT_NE(SceneFile::Component(*splash.Find("Splash"), "SplashScene"), nullptr);
}

// Spells out the paths as literal strings, so moving or renaming an object in the scene fails
// here. The frame's own lookups have to change together with it.
TEST(FrameScenes, TheHomeSceneHoldsEveryPathTheFrameLooksUp) {
    const SceneFile home = SceneFile::Load("HomeScene");
    const json* camera = home.Find("Main Camera");
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->value("tag", ""), "MainCamera");
    EXPECT_NE(SceneFile::Component(*camera, "HomeScene"), nullptr);
    const json* canvas = home.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(SceneFile::Component(*canvas, "MenuManager"), nullptr);
    EXPECT_NE(SceneFile::Component(*canvas, "BlockClicks"), nullptr);
    const json* blockAll = home.Find("Canvas/BlockAll");
    ASSERT_NE(blockAll, nullptr);
    EXPECT_NE(SceneFile::Component(*blockAll, "CanvasGroup"), nullptr);
    EXPECT_EQ(canvas->at("children").back().at("name"), "BlockAll") << "over everything";

    // Star and button numbers must agree. For i = 3 the star is StarBG3/Star3, and the button on
    // StarBG3 must pass 3 as its argument.
    for (int i = 1; i <= 5; ++i) {
        const std::string bg =
            "Canvas/PopUps/PopUpRate/AnimationHolder/Body/ContentHolder/"
            "StarsHolder/StarBG" +
            std::to_string(i);
        const json* star = home.Find(bg + "/Star" + std::to_string(i));
        ASSERT_NE(star, nullptr) << i;
        // A missing "active" counts as true, so the scene has to say false outright for the star
        // to start hidden.
        EXPECT_FALSE(star->value("active", true)) << "stars start hidden";
        EXPECT_NE(SceneFile::Component(*star, "Image"), nullptr);
        // The star was found on a path that runs through bg, so bg itself exists and can be
        // dereferenced here.
        const json* button = SceneFile::Component(*home.Find(bg), "Button");
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->at("onClick")[0].at("argument"), i);
    }
    EXPECT_NE(home.Find("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/HeaderHolder/TextHeader"),
              nullptr);
    EXPECT_NE(home.Find("Canvas/PopUps/PopUpMessage/AnimationHolder/Body/ContentHolder/TextBG/"
                        "TextMessage"),
              nullptr);

    // Each pop-up needs both halves of its animation: the parameters tOpen and tClose that drive
    // the controller, and the events MenuOpened and MenuClosed by which its clips report back.
    for (const char* name : {"PopUpShop", "PopUpRate", "PopUpMessage", "PopUpGrownUps"}) {
        const json* popup = home.Find(std::string("Canvas/PopUps/") + name);
        ASSERT_NE(popup, nullptr) << name;
        EXPECT_FALSE(popup->value("active", true)) << name << " starts hidden";
        EXPECT_NE(SceneFile::Component(*popup, "Menu"), nullptr) << name;
        const json* animator = SceneFile::Component(*popup, "Animator");
        ASSERT_NE(animator, nullptr) << name;
        const std::string controller = animator->at("controller");
        EXPECT_TRUE(ParametersOf(controller).contains("tOpen")) << name;
        EXPECT_TRUE(ParametersOf(controller).contains("tClose")) << name;
        EXPECT_TRUE(EventsOf(controller).contains("MenuOpened")) << name;
        EXPECT_TRUE(EventsOf(controller).contains("MenuClosed")) << name;
    }
}

TEST(FrameScenes, ButtonAnimationsAnswerThePressFeedback) {
    const std::set<std::string> parameters = ParametersOf("animations/button.controller.json");
    EXPECT_TRUE(parameters.contains("bPointerIn"));
    EXPECT_TRUE(parameters.contains("Highlighted"));
}

// Objects without a ButtonControll are skipped. For the others the order of bindings matters: the
// particle start must be the first onClick entry and must target the button's own object.
TEST_P(FrameSceneFile, EveryButtonWithPressFeedbackSparklesOnItsClick) {
    const SceneFile scene = SceneFile::Load(GetParam());
    scene.ForEach([&](const json& object, const std::string& path) {
        if (SceneFile::Component(object, "ButtonControll") == nullptr) {
            return;
        }
        EXPECT_NE(SceneFile::Component(object, "Animator"), nullptr) << path;
        ASSERT_NE(SceneFile::Component(object, "AnimationEvents"), nullptr) << path;
        const json& first = SceneFile::Component(object, "Button")->at("onClick").at(0);
        EXPECT_EQ(first.at("target"), path);
        EXPECT_EQ(first.at("operation"), "StartParticles") << path;
        bool hasEmitter = false;
        // Only direct children count. An emitter placed one level deeper would not satisfy the
        // check.
        for (const json& child : object.at("children")) {
            hasEmitter = hasEmitter || SceneFile::Component(child, "ParticleEmitter") != nullptr;
        }
        EXPECT_TRUE(hasEmitter) << path;
    });
}

// Looks at every binding of every button, not just the first, since a click may run several
// operations and any of them could be the one that leaves.
TEST(FrameScenes, EveryLinkOutOfTheHomeSceneGoesThroughTheGrownUpsCheck) {
    const SceneFile home = SceneFile::Load("HomeScene");
    home.ForEach([&](const json& object, const std::string& path) {
        const json* button = SceneFile::Component(object, "Button");
        if (button == nullptr) {
            return;
        }
        for (const json& binding : button->at("onClick")) {
            const std::string operation = binding.at("operation");
            const std::string component = binding.at("component");
            // Ways out: the host's pages, links, the store. Each must be the check's or a
            // frame operation that asks it.
            if (operation == "CallHostPage" || operation == "OpenUrl") {
                EXPECT_EQ(component, "GrownUpsCheck") << path;
            }
        }
    });
}

}  // namespace
