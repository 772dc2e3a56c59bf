#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"

namespace engine {

struct SceneFileModel;

// A scene written as data (assets/scenes/<Name>.json; docs/SCENE_FORMAT.md has the format).
// Read() parses the file, expands its templates and checks every component type, field, value,
// asset and reference against the world's component registry and asset registry, so that a scene
// that reads without error also builds without error. Build() then makes the objects, adds the
// components, resolves references (the whole tree exists by then) and sets the fields, in the
// order each type declares them; the world runs the creation hooks after it.
class SceneFile {
  public:
    // The file checked, or null with `error` naming the file, the JSON pointer and what was
    // expected there: "scenes/Home.json: /objects/3/components/1/paintColor: expected ...".
    static std::shared_ptr<const SceneFile> Read(const std::filesystem::path& path, World& world,
                                                 std::string& error);
    // The same from text; `fileName` names it in messages.
    static std::shared_ptr<const SceneFile> Parse(std::string_view text, std::string fileName,
                                                  World& world, std::string& error);
    ~SceneFile();

    // Builds the objects into the world (call while the world builds a scene: LoadScene does).
    void Build(World& world) const;

    // Every object path of the file, root first, for tests and tools.
    std::vector<std::string> ObjectPaths() const;

  private:
    explicit SceneFile(std::unique_ptr<SceneFileModel> model);
    std::unique_ptr<SceneFileModel> model_;
};

// A scene file as a builder and a preparer for World::RegisterScene: the preparer reads and
// checks the file before the scene in play is torn down, the builder builds what it read. A
// program may wrap the builder to add objects made in code around the file's.
struct SceneFileEntry {
    SceneBuilder build;
    ScenePreparer prepare;
};
SceneFileEntry MakeSceneFileEntry(std::filesystem::path path);

// The file of the scene `name` in the world's asset folder: <assets>/scenes/<name>.json.
std::filesystem::path SceneFilePath(const World& world, std::string_view name);
// Registers the scene `name` as the file above (it is read again at each load, so that an edited
// file shows at the next switch); false when there is no such file.
bool RegisterSceneFile(World& world, std::string name);
// The names of the scene files in the world's asset folder, sorted.
std::vector<std::string> SceneFileNames(const World& world);

}  // namespace engine
