/*
 * Checks that the asset registry loads files from a temporary folder, shares what it has loaded
 * and explains what it cannot load. The fixture points the world's registry at that folder and
 * puts one real picture in it; tests add further files and then ask by relative path. The
 * controller tests at the end need no folder, because they give JSON text straight to the parser
 * and, in the last one, run the result in a world of their own.
 */
#include "engine/assets/asset_registry.hpp"

#include <gtest/gtest.h>

#include "../scene/scene_test_types.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller.hpp"
#include "engine/animation/animator_controller_file.hpp"
#include "engine/graphics/image_file.hpp"
#include "engine/scene/field_json.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {
namespace {

class AssetRegistryTest : public WorldTest {
  protected:
    // The registry needs its root and a picture loader before any request. The picture is 4 by 2
    // pixels, a size the sprite region test depends on.
    AssetRegistryTest() {
        world.Assets().SetRoot(folder.Root());
        world.Assets().SetImageLoader(&engine::LoadPng);
        engine::Texture picture(4, 2);
        engine::SavePng(picture, (folder.Root() / "sheet.png").string());
    }
    SceneFolder folder;
};

TEST_F(AssetRegistryTest, EachAssetIsLoadedOnceAndShared) {
    folder.Write("animations/a.controller.json",
                 R"({"states": [{"name": "Idle"}], "defaultState": "Idle"})");
    const auto first = world.Assets().Texture("sheet.png");
    ASSERT_NE(first, nullptr);
    // Comparing the pointers, not the contents, is what proves that the second request gave back
    // the same object.
    EXPECT_EQ(world.Assets().Texture("sheet.png"), first);
    const auto controller = world.Assets().Controller("animations/a.controller.json");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(world.Assets().Controller("animations/a.controller.json"), controller);

    engine::SceneObject& one = world.CreateObject("One");
    engine::SceneObject& two = world.CreateObject("Two");
    auto& a = one.AddComponent<engine::Animator>();
    auto& b = two.AddComponent<engine::Animator>();
    a.SetController(controller);
    b.SetController(controller);
    EXPECT_EQ(a.Controller(), b.Controller());
}

TEST_F(AssetRegistryTest, MissingAndBrokenFilesNameTheirPath) {
    folder.Write("broken.png", "not a picture");
    folder.Write("animations/bad.controller.json", "{");
    struct Case {
        // Texture, Clip, Font, Controller and Sprite return different types, so each lambda
        // reduces its result to whether something was loaded, and one loop can check them all.
        std::function<bool(std::string&)> load;
        std::string inMessage;
    };
    auto& assets = world.Assets();
    const Case cases[] = {
        {[&](std::string& e) { return assets.Texture("ui/none.png", &e) != nullptr; },
         "ui/none.png"},
        {[&](std::string& e) { return assets.Texture("broken.png", &e) != nullptr; }, "broken.png"},
        {[&](std::string& e) { return assets.Clip("sounds/none.ogg", &e) != nullptr; },
         "sounds/none.ogg: no such file"},
        {[&](std::string& e) { return assets.Font("fonts/none.ttf", &e) != nullptr; },
         "fonts/none.ttf: no such file"},
        {[&](std::string& e) {
             return assets.Controller("animations/bad.controller.json", &e) != nullptr;
         },
         "bad.controller.json: not JSON"},
        {[&](std::string& e) { return assets.Sprite("sheet.png#left", &e).has_value(); },
         "sheet.png.sprites.json"},
        {[&](std::string& e) { return assets.Texture("../outside.png", &e) != nullptr; },
         "not a path inside the asset folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.inMessage);
        std::string error;
        EXPECT_FALSE(c.load(error));
        // Only a part of the message is looked for, so its remaining wording may change; the whole
        // message is printed on failure.
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << error;
    }
}

TEST_F(AssetRegistryTest, SpriteRegionsComeFromTheFileBesideThePicture) {
    // The region left fits the 4 by 2 picture, while huge asks for 9 by 9 and must be refused
    // without spoiling left. The name right is absent, which has to give a different error from a
    // region that is too large.
    folder.Write("sheet.png.sprites.json",
                 R"({"regions": {"left": [0, 0, 2, 2], "huge": [0, 0, 9, 9]}})");
    const auto left = world.Assets().Sprite("sheet.png#left");
    ASSERT_TRUE(left);
    EXPECT_EQ(left->rect.width, 2.0f);
    EXPECT_EQ(left->texture, world.Assets().Texture("sheet.png"));
    std::string error;
    EXPECT_FALSE(world.Assets().Sprite("sheet.png#huge", &error));
    EXPECT_NE(error.find("outside the picture"), std::string::npos) << error;
    EXPECT_FALSE(world.Assets().Sprite("sheet.png#right", &error));
    EXPECT_NE(error.find("no region 'right'"), std::string::npos) << error;
}

TEST(AnimatorControllerFile, BrokenControllersNameThePointer) {
    // The columns are the JSON text, the pointer the error must begin with and a piece of the
    // explanation. Array positions in a pointer count from 0, so the second state named A is
    // /states/1/name.
    const char* const cases[][3] = {
        {R"([])", "/", "an object"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "/states/1/name", "not used yet"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "/defaultState",
         "one of the states"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "C"}]})", "/transitions/0/to",
         "one of the states"},
        {R"({"states": [{"name": "A"}], "transitions": [{"to": "A", "conditions":
            [{"parameter": "Go"}]}]})",
         "/transitions/0/conditions/0/parameter", "one of the parameters"},
        {R"({"parameters": [{"name": "P", "type": "Float"}]})", "/parameters/0/type", "Trigger"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "Spin", "keys": []}]}}]})",
         "/states/0/clip/curves/0/property", "LocalScaleX"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "ColorA",
            "keys": [[1, 0], [0, 1]]}]}}]})",
         "/states/0/clip/curves/0/keys/1", "time order"},
        {R"({"states": [], "speeds": 1})", "/speeds", "unknown key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        const auto parsed = engine::ParseAnimatorController(c[0], "test");
        EXPECT_EQ(parsed.controller, nullptr);
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix.
        EXPECT_EQ(parsed.error.rfind(c[1], 0), 0u) << parsed.error;
        EXPECT_NE(parsed.error.find(c[2]), std::string::npos) << parsed.error;
    }
}

TEST(AnimatorControllerFile, AControllerDrivesEveryAnimatorThatNamesIt) {
    const auto parsed = engine::ParseAnimatorController(R"({
        "parameters": [{"name": "Show", "type": "Trigger"}],
        "defaultState": "Hidden",
        "states": [{"name": "Hidden"},
                   {"name": "Shown", "clip": {"length": 1, "curves": [
                       {"property": "LocalScaleX", "keys": [[0, 0], [1, 2]]}]}}],
        "transitions": [{"from": "Hidden", "to": "Shown",
                         "conditions": [{"parameter": "Show"}]}]})",
                                                        "popup");
    // Stops the test here on a parse error, since the animators below need a controller.
    ASSERT_NE(parsed.controller, nullptr) << parsed.error;
    engine::World world;
    world.SetLogToStderr(false);
    engine::SceneObject& a = world.CreateObject("A");
    engine::SceneObject& b = world.CreateObject("B");
    auto& first = a.AddComponent<engine::Animator>();
    auto& second = b.AddComponent<engine::Animator>();
    // Both animators get the same controller object, and only the first is triggered, so a current
    // state or trigger kept in the shared controller would show up as a change in B.
    first.SetController(parsed.controller);
    second.SetController(parsed.controller);
    engine::HeadlessRunner runner(world);
    runner.Step();
    first.SetTrigger("Show");
    // Two seconds outlast the 1 s clip, so A holds the last key, 2, while B keeps the scale of 1
    // it was created with.
    runner.StepSeconds(2.0);
    EXPECT_FLOAT_EQ(a.localScale.x, 2.0f);
    EXPECT_FLOAT_EQ(b.localScale.x, 1.0f);  // its own state: still hidden
}

}  // namespace
}  // namespace fp::test
