// Every scene file of the game reads with the game's real component types and assets, and
// loads and runs headless.
#include <gtest/gtest.h>

#include "engine/graphics/image_file.hpp"
#include "engine/scene/scene_file.hpp"
#include "game/game_components.hpp"
#include "support/world_fixture.hpp"

namespace {

class GameSceneFilesTest : public fp::test::WorldTest {
  protected:
    // Registration, the asset root and the image loader are set up before a test body runs,
    // because reading a scene needs the component types as well as the asset files.
    GameSceneFilesTest() {
        game::RegisterGameComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
        world.Assets().SetImageLoader(&engine::LoadPng);
    }
};

TEST_F(GameSceneFilesTest, EverySceneFileReads) {
    const std::vector<std::string> names = engine::SceneFileNames(world);
    // An empty list would let the loop pass without reading anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string error;
        const auto file = engine::SceneFile::Read(engine::SceneFilePath(world, name), world, error);
        EXPECT_NE(file, nullptr) << error;
    }
}

TEST_F(GameSceneFilesTest, EverySceneFileLoadsAndRunsHeadless) {
    for (const std::string& name : engine::SceneFileNames(world)) {
        SCOPED_TRACE(name);
        // Clearing before the load ties errors from loading and from the three frames below to
        // this scene, not to an earlier one.
        log.Clear();
        const engine::SceneLoadStatus status = world.LoadScene(name);
        // A failed load ends the test here, so later scenes are not tried, whereas the reading
        // test above carries on through the list.
        ASSERT_TRUE(status) << status.error;
        EXPECT_EQ(world.LastLoadedSceneName(), name);
        runner.StepFrames(3);
        for (const auto& entry : log.Entries()) {
            EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.message;
        }
    }
}

}  // namespace
