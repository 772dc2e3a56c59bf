/*
 * Checks that a parsed pack list holds its scenes back in the world and frees them as packs
 * arrive, and what malformed or absent lists lead to. The first two tests ask the world about four
 * scene names, of which Intro belongs to no pack and so must stay free.
 */
#include "engine/assets/later_packs.hpp"

#include <string>
#include <vector>

#include "support/world_fixture.hpp"

namespace {

class LaterPacksTest : public fp::test::WorldTest {
  protected:
    // Keeps the order of `names`, so results compare directly with a written-out list.
    std::vector<std::string> Held(const std::vector<std::string>& names) const {
        std::vector<std::string> held;
        for (const std::string& name : names) {
            if (world.IsSceneHeld(name)) {
                held.push_back(name);
            }
        }
        return held;
    }
    const std::vector<std::string> scenes{"HomeScene", "PaintingScene", "PaintDemo", "Intro"};
};

TEST_F(LaterPacksTest, EachPacksScenesWaitUntilThatPackIsIn) {
    engine::LaterPacks packs = engine::LaterPacks::Parse(
        R"([{"data": "home.data", "scenes": ["HomeScene"], "files": [["/assets/a.png", 0, 3]]},
            {"data": "painting.data", "scenes": ["PaintingScene", "PaintDemo"], "files": []}])",
        world.GetLog());
    ASSERT_EQ(packs.Count(), 2u);
    packs.HoldScenes(world);
    EXPECT_EQ(Held(scenes), (std::vector<std::string>{"HomeScene", "PaintingScene", "PaintDemo"}));
    // The later pack may come first (a kept copy, a fast second fetch).
    packs.Arrived(world, 1);
    EXPECT_EQ(Held(scenes), (std::vector<std::string>{"HomeScene"}));
    // Only indices 0 and 1 exist; an unknown one must release nothing.
    packs.Arrived(world, 7);
    EXPECT_EQ(Held(scenes), (std::vector<std::string>{"HomeScene"}));
    packs.Arrived(world, 0);
    EXPECT_TRUE(Held(scenes).empty());
}

TEST_F(LaterPacksTest, ABrokenListHoldsNothingAndSaysSo) {
    struct Case {
        const char* text;
        std::size_t packs;
        bool warned;
    };
    const Case cases[] = {
        {"", 0, true},
        {"{\"scenes\": [\"HomeScene\"]}", 0, true},
        {"[{\"data\": \"a.data\"}]", 0, true},
        {"[{\"scenes\": \"HomeScene\"}, {\"scenes\": [\"PaintingScene\", 3]}]", 1, true},
        {"[]", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The cases share one log and one world, so a warning or hold left from the case before
        // would be counted again.
        log.Clear();
        world.ReleaseHeldScenes();
        const engine::LaterPacks packs = engine::LaterPacks::Parse(c.text, world.GetLog());
        EXPECT_EQ(packs.Count(), c.packs);
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "later-packs.json"), c.warned);
        packs.HoldScenes(world);
        // The pack count doubles as the scene count: the one pack that survives, in the fourth
        // case, holds PaintingScene and drops the 3.
        EXPECT_EQ(Held(scenes).size(), c.packs);
    }
}

TEST_F(LaterPacksTest, AGameWithoutTheListHasEveryFileFromTheStart) {
    const engine::LaterPacks packs = engine::LaterPacks::Read(
        std::filesystem::temp_directory_path() / "no-such-folder", world.GetLog());
    EXPECT_EQ(packs.Count(), 0u);
    // A missing list is a normal set-up, so it must not even log a warning.
    EXPECT_TRUE(log.Entries().empty());
}

}  // namespace
