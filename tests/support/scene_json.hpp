#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// A JSON file as read by the scene loader's tests; a discarded value when it is not JSON.
nlohmann::json ReadJson(const std::filesystem::path& file);

// An object of a scene file as the loader builds it, for tests that read the files' contract:
// its template's keys under its own, components of the same type merged, children of the same
// name merged, the rest added; then the same for every child. Components and children are
// always arrays in the result.
nlohmann::json ExpandTemplates(const nlohmann::json& object, const nlohmann::json& templates);

// Calls visit(object, path) for every expanded object below `roots`, parents first; the path is
// the names from the root, "Canvas/PopUps/PopUpRate".
void ForEachObjectPath(const std::vector<nlohmann::json>& roots,
                       const std::function<void(const nlohmann::json&, const std::string&)>& visit);

}  // namespace testing_support
