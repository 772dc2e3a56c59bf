// The sound manager as the scene files hold it: one for the whole run, every direct child of its
// object a sound source that the manager names (muting walks the direct children), every clip
// one of the game's sounds.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const fs::path kAssets = fs::path(FP_SOURCE_DIR) / "assets";

// With exceptions off, a file that is absent or malformed comes back as a discarded value instead
// of throwing, which is what the first test asserts on.
json ReadScene(const std::string& name) {
    std::ifstream in(kAssets / "scenes" / (name + ".json"));
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

// Returns the first component of that type, or null when there is none or the object has no
// component list. The pointer leads into `object` and is valid only as long as that value lives.
const json* FindComponent(const json& object, const std::string& type) {
    if (!object.contains("components")) {
        return nullptr;
    }
    for (const json& component : object.at("components")) {
        if (component.value("type", "") == type) {
            return &component;
        }
    }
    return nullptr;
}

// Descends through the children, so a manager nested at any depth counts. An object adds at most
// one for itself, and a missing child list becomes an empty array, which ends the recursion.
int CountManagers(const json& objects) {
    int count = 0;
    for (const json& object : objects) {
        count += FindComponent(object, "SoundManager") != nullptr ? 1 : 0;
        count += CountManagers(object.value("children", json::array()));
    }
    return count;
}

TEST(SoundSceneContent, OneManagerForTheRunOnTheFirstScene) {
    int total = 0;
    for (const char* scene : {"Intro", "Splash", "HomeScene", "PaintingScene"}) {
        const json file = ReadScene(scene);
        ASSERT_FALSE(file.is_discarded()) << scene;
        const int here = CountManagers(file.at("objects"));
        // Checked per scene as well as in total, so that a failure names the scene holding a
        // surplus manager or lacking its own.
        EXPECT_EQ(here, std::string(scene) == "Intro" ? 1 : 0) << scene;
        total += here;
    }
    EXPECT_EQ(total, 1);
}

TEST(SoundSceneContent, EveryChildIsASourceTheManagerNamesWithOneOfTheGamesSounds) {
    const json intro = ReadScene("Intro");
    const json* object = nullptr;
    for (const json& root : intro.at("objects")) {
        // Looks at root objects only, so a manager object moved below another one is not found and
        // the assertion after the loop fails.
        if (root.value("name", "") == "SoundManager") {
            object = &root;
        }
    }
    ASSERT_NE(object, nullptr);
    const json* manager = FindComponent(*object, "SoundManager");
    ASSERT_NE(manager, nullptr);

    std::set<std::string> named;
    // Collects the target paths in a set, so two fields naming the same source count once. A
    // reference without an object adds an empty string, which matches no child path and makes the
    // final comparison fail.
    const auto name = [&](const json& reference) {
        EXPECT_EQ(reference.value("component", ""), "SoundSource") << reference;
        named.insert(reference.value("object", ""));
    };
    for (const char* field : {"gameplayMusic", "ButtonClick", "PopUpShow", "PopUpHide"}) {
        ASSERT_TRUE(manager->contains(field)) << field;
        name(manager->at(field));
    }
    ASSERT_TRUE(manager->contains("DrawingSounds"));
    const json& drawing = manager->at("DrawingSounds");
    EXPECT_GE(drawing.size(), 4u);
    std::set<std::string> looping;
    for (const json& reference : drawing) {
        name(reference);
        looping.insert(reference.value("object", ""));
    }
    // The music joins the drawing sounds as the sources expected to loop; the click and the two
    // popup sounds are left out and so must not loop.
    looping.insert(manager->at("gameplayMusic").value("object", ""));

    std::set<std::string> children;
    for (const json& child : object->value("children", json::array())) {
        // Built in the form the references use, for example "SoundManager/Music", so that the two
        // sets can be compared directly.
        const std::string path = "SoundManager/" + child.value("name", "");
        children.insert(path);
        const json* source = FindComponent(child, "SoundSource");
        ASSERT_NE(source, nullptr) << path << " carries no sound source";
        const std::string clip = source->value("clip", "");
        EXPECT_TRUE(clip.starts_with("sounds/") && clip.ends_with(".ogg")) << path << ": " << clip;
        EXPECT_TRUE(fs::exists(kAssets / clip)) << path << ": " << clip;
        EXPECT_EQ(source->value("loop", false), looping.contains(path)) << path;
        // A source that gives no volume counts as full volume, which passes; an explicit 0 fails,
        // since that source could never be heard.
        const float volume = source->value("volume", 1.0f);
        EXPECT_TRUE(volume > 0.0f && volume <= 1.0f) << path;
    }
    // Equality works in both directions: a child that no field names fails, and so does a
    // reference to a child that does not exist.
    EXPECT_EQ(children, named) << "each direct child is one of the manager's sources";
}

}  // namespace
