#pragma once

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// A JSON file as read by the scene loader's tests; a discarded value when it is not JSON.
nlohmann::json ReadJson(const std::filesystem::path& file);

// The root objects of a scene file, each with its templates expanded (below); none, with a test
// failure, when the file is not JSON.
std::vector<nlohmann::json> ReadSceneRoots(const std::filesystem::path& file);

// An object of a scene file as the loader builds it, for tests that read the files' contract:
// its template's keys under its own, components of the same type merged, children of the same
// name merged, the rest added; then the same for every child. Components and children are
// always arrays in the result.
nlohmann::json ExpandTemplates(const nlohmann::json& object, const nlohmann::json& templates);

// Calls visit(object, path) for every expanded object below `roots`, parents first; the path is
// the names from the root, "Canvas/PopUps/PopUpRate".
void ForEachObjectPath(const std::vector<nlohmann::json>& roots,
                       const std::function<void(const nlohmann::json&, const std::string&)>& visit);

// The expanded object at "Canvas/PopUps/PopUpRate" (names from a root; of equal names the last,
// as the loader's lookup finds it); null when there is none.
const nlohmann::json* FindObject(const std::vector<nlohmann::json>& roots, const std::string& path);

// The first component of `type` of an expanded object; null when it has none.
const nlohmann::json* FindComponent(const nlohmann::json& object, const std::string& type);

// The parameter names and the operations its clips' events call, of an animator controller file
// (with a test failure when it is not JSON).
std::set<std::string> ControllerParameters(const std::filesystem::path& file);
std::set<std::string> ControllerEventOperations(const std::filesystem::path& file);

}  // namespace testing_support
