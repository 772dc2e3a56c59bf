// The sound manager and its sources written as a scene file, loaded as the game loads its
// screens: the manager's references reach the sources on its children, the clips are the
// game's sounds, and the manager starts the music and survives the next scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/engine_components.hpp"
#include "engine/scene/scene_file.hpp"
#include "sound/sound_components.hpp"
#include "sound/sound_manager.hpp"
#include "support/world_fixture.hpp"

namespace {

using sound::SoundManager;

// The manager's references are paths of names from the root, and they point at children that come
// later in the text. The music's volume of 0.6 is the value the manager must record at its start.
// The error test below searches for the gameplayMusic entry character by character, so its spacing
// must match there as well.
constexpr const char* kSoundScene = R"({
  "objects": [
    { "name": "SoundManager",
      "components": [ {"type": "SoundManager",
        "gameplayMusic": {"object": "SoundManager/Music", "component": "SoundSource"},
        "ButtonClick": {"object": "SoundManager/ButtonClick", "component": "SoundSource"},
        "PopUpShow": {"object": "SoundManager/PopUpShow", "component": "SoundSource"},
        "PopUpHide": {"object": "SoundManager/PopUpHide", "component": "SoundSource"},
        "DrawingSounds": [ {"object": "SoundManager/DrawBrush", "component": "SoundSource"},
                           {"object": "SoundManager/DrawCrayon", "component": "SoundSource"} ]
      } ],
      "children": [
        { "name": "Music", "components": [ {"type": "SoundSource", "clip": "sounds/music.ogg",
                                            "loop": true, "volume": 0.6} ] },
        { "name": "ButtonClick",
          "components": [ {"type": "SoundSource", "clip": "sounds/click.ogg"} ] },
        { "name": "PopUpShow",
          "components": [ {"type": "SoundSource", "clip": "sounds/popup_open.ogg"} ] },
        { "name": "PopUpHide",
          "components": [ {"type": "SoundSource", "clip": "sounds/popup_close.ogg"} ] },
        { "name": "DrawBrush", "components": [ {"type": "SoundSource",
                                                "clip": "sounds/draw_brush.ogg", "loop": true} ] },
        { "name": "DrawCrayon", "components": [ {"type": "SoundSource",
                                                 "clip": "sounds/draw_crayon.ogg", "loop": true} ] }
      ] }
  ]
})";

// Loads scene text into a fresh world with the sound components registered, and keeps the static
// switches from leaking between tests.
class SoundSceneFile : public fp::test::WorldTest {
  protected:
    // The component types must be registered before a test parses its text, since the scene names
    // them by string. The switches are static and may hold what an earlier test in the process
    // left.
    SoundSceneFile() {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
        sound::RegisterSoundComponents(world.Components());
        world.Assets().SetRoot(std::filesystem::path(FP_SOURCE_DIR) / "assets");
    }
    // Resets the switches again for whichever test runs next, as they outlive this world.
    ~SoundSceneFile() override {
        SoundManager::soundOn = 1;
        SoundManager::musicOn = 1;
    }

    std::shared_ptr<const engine::SceneFile> Parse(const std::string& text) {
        std::string error;
        auto file = engine::SceneFile::Parse(text, "scenes/Sound.json", world, error);
        // EXPECT is used because ASSERT cannot return from a function with a result; a caller that
        // goes on to use the file has to assert it is not null.
        EXPECT_NE(file, nullptr) << error;
        return file;
    }
};

TEST_F(SoundSceneFile, TheManagerReachesItsSourcesAndStartsTheMusicAtTheSceneVolume) {
    const auto file = Parse(kSoundScene);
    ASSERT_NE(file, nullptr);
    // The lambda holds its own shared pointer, so the parsed file lives as long as the registered
    // scene can be built.
    world.RegisterScene("Intro", [file](engine::World& w) { file->Build(w); });
    // HomeScene builds nothing, so a manager found after loading it can only be the one from
    // Intro.
    world.RegisterScene("HomeScene", [](engine::World&) {});
    ASSERT_TRUE(world.LoadScene("Intro"));
    runner.Step();

    SoundManager* manager = SoundManager::Instance(world);
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(manager->gameplayMusic.Get(), nullptr);
    EXPECT_EQ(manager->gameplayMusic->Object().Name(), "Music");
    EXPECT_EQ(manager->gameplayMusic->Clip()->Name(), "music");
    EXPECT_TRUE(manager->gameplayMusic->Loop());
    EXPECT_FLOAT_EQ(manager->OriginalMusicVolume, 0.6f);
    EXPECT_TRUE(manager->gameplayMusic->IsPlaying());
    ASSERT_EQ(manager->DrawingSounds.size(), 2u);
    EXPECT_EQ(manager->DrawingSounds[1]->Object().Name(), "DrawCrayon");
    EXPECT_TRUE(manager->ButtonClick->HasClip());
    EXPECT_FALSE(manager->ButtonClick->Loop());
    EXPECT_EQ(world.Settings().GetInt("SoundOn", -1), 1) << "a first run stores the switch";

    manager->MuteAllSounds();
    // GetComponent's result is used directly, so every child of the manager in the scene text
    // needs a SoundSource.
    for (engine::SceneObject* child : manager->Object().Children()) {
        EXPECT_TRUE(child->GetComponent<engine::SoundSource>()->Mute()) << child->Name();
    }
    manager->UnmuteAllSounds();

    ASSERT_TRUE(world.LoadScene("HomeScene"));
    runner.Step();
    EXPECT_EQ(SoundManager::Instance(world), manager) << "one manager for the run";
    EXPECT_TRUE(manager->gameplayMusic->IsPlaying()) << "the music carries on";
}

TEST_F(SoundSceneFile, AManagerFieldThatIsNotASoundSourceIsAClearError) {
    std::string text = kSoundScene;
    const std::string music = R"("gameplayMusic": {"object": "SoundManager/Music", )"
                              R"("component": "SoundSource"})";
    // Puts a number where an object reference belongs. If the searched text were not found,
    // replace would throw std::out_of_range and the parse would not be reached.
    text.replace(text.find(music), music.size(), R"("gameplayMusic": 3)");
    std::string error;
    EXPECT_EQ(engine::SceneFile::Parse(text, "scenes/Sound.json", world, error), nullptr);
    // The message has to name the field, so that whoever edits a scene can find the faulty entry.
    EXPECT_NE(error.find("gameplayMusic"), std::string::npos) << error;
}

}  // namespace
