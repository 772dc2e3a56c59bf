// The painting screen as content: every object, path, tag, animation parameter and operation
// that the painting screen's code looks up by name is in the scene file, every field the scene
// gives a painting or frame component is one that component has, and every button is a picture
// a child can hit.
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
#include "painting/mini_game_painting.hpp"
#include "painting/painting_components.hpp"
#include "sound/sound_components.hpp"
#include "support/scene_json.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The assets are found from the source directory that the build passes in as FP_SOURCE_DIR, not
// from the directory the test is started in.
const fs::path kAssets = fs::path(FP_SOURCE_DIR) / "assets";

using testing_support::ControllerEventOperations;
using testing_support::ControllerParameters;
using testing_support::FindComponent;
using testing_support::FindObject;
using testing_support::ReadSceneRoots;

// The scene is read as plain JSON and no world is built from it. The registry tells which fields
// and operations the component types have, so the file can be held against the code.
class PaintingSceneFile : public ::testing::Test {
  protected:
    PaintingSceneFile() {
        roots = ReadSceneRoots(kAssets / "scenes" / "PaintingScene.json");
        // The registrations have to come before any lookup. A type that none of them brings has no
        // entry, and the field check then passes over it.
        frame::RegisterFrameComponents(registry);
        painting::RegisterPaintingComponents(registry);
        sound::RegisterSoundComponents(registry);
    }

    // "Canvas/PopUps/PopUpOptions": a root, then children.
    const json* Find(const std::string& path) const { return FindObject(roots, path); }

    // The result is null when the object has no component of that type, which the tests use both
    // as a failure and as a way to skip objects.
    static const json* Component(const json& object, const std::string& type) {
        return FindComponent(object, type);
    }

    // The controller's component sits on the object "Main Camera", and its fields name the objects
    // it works with. The reference points into the roots.
    const json& Gameplay() const {
        const json* camera = Find("Main Camera");
        EXPECT_NE(camera, nullptr);
        return *Component(*camera, "Gameplay");
    }

    void ForEach(const std::function<void(const json&, const std::string&)>& visit) const {
        testing_support::ForEachObjectPath(roots, visit);
    }

    // The pointers that Find and Component hand out point into these objects, so the list must
    // stay unchanged while a test uses them.
    std::vector<json> roots;
    engine::ComponentRegistry registry;
};

TEST_F(PaintingSceneFile, ComponentsHaveEveryFieldAndEveryReferenceAndBindingResolves) {
    // An ASSERT inside this lambda leaves only the lambda: the rest of that object is skipped, and
    // the walk goes on with the next one.
    ForEach([&](const json& object, const std::string& path) {
        for (const json& component : object.at("components")) {
            const std::string type = component.at("type");
            const auto* entry = registry.Find(type);
            for (const auto& [key, value] : component.items()) {
                // The key "type" names the component itself and is no field of it, so it is not
                // looked up.
                if (entry != nullptr && key != "type") {
                    EXPECT_NE(entry->fields->Find(key), nullptr)
                        << path << ": " << type << " has no field " << key;
                }
                // A single value is wrapped into a list of one, so that a lone reference and an
                // array of references go through the same loop.
                const std::vector<json> references =
                    value.is_array() ? value.get<std::vector<json>>() : std::vector<json>{value};
                for (const json& reference : references) {
                    // Only an object with the key "object" counts as a reference. Numbers, texts,
                    // colours and the like are passed over here.
                    if (reference.is_object() && reference.contains("object")) {
                        const json* target = Find(reference.at("object"));
                        ASSERT_NE(target, nullptr) << path << ": no object " << reference;
                        // The "rect" key gives an object its widget rectangle.
                        if (reference.contains("component") &&
                            !(reference.at("component") == "WidgetRect" &&
                              target->contains("rect"))) {
                            EXPECT_NE(Component(*target, reference.at("component")), nullptr)
                                << path << ": " << reference;
                        }
                    }
                }
            }
            // A component without "onClick" gives an empty array, so the loop does nothing for it.
            for (const json& binding : component.value("onClick", json::array())) {
                const json* target = Find(binding.at("target"));
                ASSERT_NE(target, nullptr) << path << ": no object " << binding;
                const std::string targetType = binding.at("component");
                ASSERT_NE(Component(*target, targetType), nullptr) << path << ": " << binding;
                const auto* targetEntry = registry.Find(targetType);
                // Stricter than the field check above: the target of a click must have a
                // registered type, since its operation can only be looked up in that entry.
                ASSERT_NE(targetEntry, nullptr) << path << ": " << binding;
                EXPECT_NE(targetEntry->operations->Find(binding.at("operation").get<std::string>()),
                          nullptr)
                    << path << ": " << binding;
            }
        }
    });
}

TEST_F(PaintingSceneFile, ThePaletteHasNineButtonsAtTheirPathsAndTheRainbowLast) {
    const json* board = Find("MiniGame_Painting");
    ASSERT_NE(board, nullptr);
    const json* component = Component(*board, "MiniGamePainting");
    ASSERT_NE(component, nullptr);
    ASSERT_EQ(component->at("PaintingColors").size(), 9u);
    // The index ties three things together: the button's path, the argument it passes and the
    // place of its colour. If they drift apart, a press on one swatch chooses another colour.
    for (int i = 0; i < 9; ++i) {
        const std::string path = painting::MiniGamePainting::PaletteButtonPath(i);
        const json* button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_EQ(button->value("tag", ""), "BUTTON") << path;
        const json* click = Component(*button, "Button");
        ASSERT_NE(click, nullptr) << path;
        const json& binding = click->at("onClick").at(0);
        EXPECT_EQ(binding.at("operation"), "ButtonChangeColor") << path;
        EXPECT_EQ(binding.at("argument"), i) << path;
        // Index 8 is the last of the nine and has a picture of its own. The others share the one
        // swatch.
        const std::string sprite = Component(*button, "Image")->at("sprite");
        EXPECT_EQ(sprite, i == 8 ? "ui/swatch_rainbow.png" : "ui/swatch.png") << path;
    }
    // The default selection starts enlarged, as the first change expects to shrink it.
    EXPECT_EQ(Find(painting::MiniGamePainting::PaletteButtonPath(5))->at("scale"),
              json::parse("[1.2, 1.2, 1.2]"));
}

TEST_F(PaintingSceneFile, SoundModeAndTouchModeButtonsPassTheirOptions) {
    // These texts must match letter by letter, odd spelling included, what ButtonPlaySelect and
    // ButtonTouchSelect understand. A sound mode that is not known closes the popup but leaves the
    // mode as it was.
    const std::vector<std::pair<std::string, std::string>> buttons{
        {"Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonNoSound", "no sound"},
        {"Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonMusic", "music"},
        {"Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects", "effects"},
        {"Canvas/ButtonMultiTouch", "moultitouch"},
        {"Canvas/ButtonSingleTouch", "singletouch"}};
    for (const auto& [path, option] : buttons) {
        const json* button = Find(path);
        ASSERT_NE(button, nullptr) << path;
        EXPECT_EQ(Component(*button, "Button")->at("onClick").at(0).at("argument"), option) << path;
    }
    // The controller tints the images these fields point to, so they have to belong to the same
    // buttons that pass the options. Otherwise the tint would appear on a button that was not
    // chosen.
    EXPECT_EQ(Gameplay().at("btnPlaySFXImg").at("object"),
              "Canvas/PopUps/PopUpSettings/AnimationHolder/ButtonEffects");
    EXPECT_EQ(Gameplay().at("ButtonMoultitouchImg").at("object"), "Canvas/ButtonMultiTouch");
}

TEST_F(PaintingSceneFile, PopupsBlockerAndCoverAreWhereTheFrameAndControllerLookForThem) {
    const json* canvas = Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(Component(*canvas, "MenuManager"), nullptr);
    EXPECT_NE(Component(*canvas, "BlockClicks"), nullptr);
    // The order of the children is the order of drawing, and a later one lies on top. The last two
    // places are therefore fixed, and a widget added to the end of the canvas breaks this test.
    const json& children = canvas->at("children");
    // BlockAll lies over every widget that takes touches; only the cover, which takes none, is
    // drawn over it.
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children.at(children.size() - 2).at("name"), "BlockAll");
    EXPECT_NE(Component(children.at(children.size() - 2), "CanvasGroup"), nullptr);
    const json& cover = children.back();
    EXPECT_EQ(cover.at("name"), "bgDestroy");
    // The cover lies on top of everything while the screen opens. If it took touches, it would
    // keep them from the widgets below until it is destroyed.
    EXPECT_EQ(Component(cover, "Image")->at("raycastTarget"), false);
    EXPECT_EQ(Gameplay().at("bgDestroy").at("object"), "Canvas/bgDestroy");

    for (const std::string name : {"PopUpOptions", "PopUpSettings"}) {
        const json* popup = Find("Canvas/PopUps/" + name);
        ASSERT_NE(popup, nullptr) << name;
        // A popup has to be written as inactive in the file: a missing key counts as active and
        // fails.
        EXPECT_EQ(popup->value("active", true), false) << name;
        EXPECT_NE(Component(*popup, "Menu"), nullptr) << name;
        // The controller is given as a path below the assets folder, and its file is read for the
        // names it declares.
        const std::string controller = Component(*popup, "Animator")->at("controller");
        const auto parameters = ControllerParameters(kAssets / controller);
        // Both the triggers that open and close the popup and the events that report the end of
        // each movement are needed by name. With one missing, the frame would wait for something
        // that does not come.
        EXPECT_TRUE(parameters.count("tOpen") && parameters.count("tClose")) << name;
        const auto events = ControllerEventOperations(kAssets / controller);
        EXPECT_TRUE(events.count("MenuOpened") && events.count("MenuClosed")) << name;
        EXPECT_EQ(Gameplay().at(name).at("object"), "Canvas/PopUps/" + name);
    }
}

TEST_F(PaintingSceneFile, TintsAreColoursOfZeroToOne) {
    ForEach([&](const json& object, const std::string& path) {
        for (const json& component : object.at("components")) {
            // A component without a colour gives an empty array and is passed over. A channel
            // written on the scale up to 255, such as 128, fails.
            for (const json& channel : component.value("color", json::array())) {
                EXPECT_TRUE(channel.get<float>() >= 0.0f && channel.get<float>() <= 1.0f)
                    << path << ": " << component.at("type") << " color " << component.at("color");
            }
        }
    });
}

TEST_F(PaintingSceneFile, EveryButtonIsAPictureOfAtLeast96UnitsTaggedAndAnswering) {
    // The sum at the end comes to 59. A button added to the scene or taken out of it needs the
    // matching term changed there.
    int buttons = 0;
    ForEach([&](const json& object, const std::string& path) {
        // Objects without a Button are left at once. The count goes up before the other checks, so
        // a button that fails one of them is still counted.
        if (Component(object, "Button") == nullptr) {
            return;
        }
        ++buttons;
        EXPECT_EQ(object.value("tag", ""), "BUTTON") << path;
        const json* image = Component(object, "Image");
        ASSERT_NE(image, nullptr) << path;
        // A pressed button that the finger leaves keeps looking pressable.
        if (const json* feedback = Component(object, "ButtonControll")) {
            // The default here is true, so the file has to say false outright. Leaving the key out
            // fails.
            EXPECT_EQ(feedback->value("changeInteractable", true), false) << path;
        }
        const std::string sprite = image->value("sprite", "");
        EXPECT_TRUE(fs::exists(kAssets / sprite)) << path << ": " << sprite;
        // The size is taken from the file in canvas units, without scale or screen size. Width and
        // height are checked apart, so a wide but flat button does not pass.
        const json& size = object.at("rect").at("sizeDelta");
        EXPECT_GE(size.at(0).get<float>(), 96.0f) << path;
        EXPECT_GE(size.at(1).get<float>(), 96.0f) << path;
        // An animator is optional, but a button that has one needs the ButtonControll component
        // next to it and a controller that declares both parameters.
        if (const json* animator = Component(object, "Animator")) {
            EXPECT_NE(Component(object, "ButtonControll"), nullptr) << path;
            const auto parameters =
                ControllerParameters(kAssets / animator->at("controller").get<std::string>());
            EXPECT_TRUE(parameters.count("bPointerIn") && parameters.count("Highlighted")) << path;
        }
    });
    // Palette, home/options/touch modes, options (with the grown-ups' corner), sound modes, the
    // corner's switches and close, the grown-ups' check's close, the tool tray, the stamp picker
    // (twelve stamps and close) and the paper picker (blank, eight pages and close).
    EXPECT_EQ(buttons, 9 + 4 + 4 + 3 + 3 + 1 + 12 + 13 + 10);
}

}  // namespace
