/*
 * Loads scene and animator controller JSON and lets tests look things up in it. A scene passes
 * through ReadSceneRoots, which parses the file and expands each object's template recursively;
 * the resulting vector is what ForEachObjectPath and FindObject walk and whose objects
 * FindComponent searches. Those three read "children" and "components" with at(), which throws on
 * a missing key, so they need objects that ExpandTemplates has already given both arrays. The
 * found pointers point into the caller's vector and die with it. A file that does not parse adds a
 * test failure and gives an empty result.
 */
#include "support/scene_json.hpp"

#include <fstream>

#include <gtest/gtest.h>
#include <string>

namespace testing_support {

namespace {

using nlohmann::json;

// `own` over `base`: keys of `own` win; components merge by type and children by name.
json Merge(const json& base, const json& own) {
    json out = base;
    for (const auto& [key, value] : own.items()) {
        if (key == "template") {
            continue;
        }
        if (key == "components" || key == "children") {
            const char* identity = key == "components" ? "type" : "name";
            // Starts from the base's list, so template entries keep their order and unmatched ones
            // of `own` follow them.
            json merged = out.value(key, json::array());
            for (const json& item : value) {
                bool found = false;
                for (json& existing : merged) {
                    // An entry without the identity key compares as null, so it matches another
                    // entry that lacks it instead of throwing.
                    if (existing.value(identity, json()) == item.value(identity, json())) {
                        if (key == "components") {
                            // A shallow update: {"type":"A","x":1,"y":2} under {"type":"A","y":5}
                            // keeps x 1 and takes y 5, but a nested object is replaced whole.
                            // Children recurse instead, because they hold lists of their own.
                            existing.update(item);
                        } else {
                            existing = Merge(existing, item);
                        }
                        found = true;
                        break;
                    }
                }
                if (!found) {
                    merged.push_back(item);
                }
            }
            out[key] = merged;
        } else if (value.is_object() && out.contains(key) && out[key].is_object()) {
            out[key].update(value);  // e.g. "rect": the instance moves what its template sized
        } else {
            out[key] = value;
        }
    }
    return out;
}

}  // namespace

json ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened reads as empty input, which also parses to a discarded value.
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

json ExpandTemplates(const json& object, const json& templates) {
    json out = object;
    if (object.contains("template")) {
        // An unknown template name throws here. Merging comes before the loop over the children,
        // so children that came from the template are expanded too.
        out = Merge(templates.at(object.at("template").get<std::string>()), object);
        out.erase("template");
    }
    out["components"] = out.value("components", json::array());
    json children = json::array();
    for (const json& child : out.value("children", json::array())) {
        children.push_back(ExpandTemplates(child, templates));
    }
    out["children"] = children;
    return out;
}

void ForEachObjectPath(const std::vector<json>& roots,
                       const std::function<void(const json&, const std::string&)>& visit) {
    std::function<void(const json&, const std::string&)> walk = [&](const json& object,
                                                                    const std::string& at) {
        // A root has an empty `at` and gets no leading slash: "Canvas", then "Canvas/PopUps" for
        // its child.
        const std::string path = at.empty() ? object.at("name").get<std::string>()
                                            : at + "/" + object.at("name").get<std::string>();
        visit(object, path);
        for (const json& child : object.at("children")) {
            walk(child, path);
        }
    };
    for (const json& root : roots) {
        walk(root, "");
    }
}

std::vector<json> ReadSceneRoots(const std::filesystem::path& file) {
    const json document = ReadJson(file);
    if (document.is_discarded()) {
        ADD_FAILURE() << file.filename().string() << " is not JSON";
        return {};
    }
    const json templates = document.value("templates", json::object());
    std::vector<json> roots;
    for (const json& object : document.at("objects")) {
        roots.push_back(ExpandTemplates(object, templates));
    }
    return roots;
}

// Goes down one level for each part of the path. For "Canvas/PopUps" the first slash is at 6, so
// the part is "Canvas" and the next search starts at 7; there no slash is left, and the object
// named "PopUps" is the answer.
const json* FindObject(const std::vector<json>& roots, const std::string& path) {
    const std::vector<json>* level = &roots;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash - start);
        const json* found = nullptr;
        // The loop runs to the end so that the last of equal names wins; children of an earlier
        // namesake are not searched.
        for (const json& object : *level) {
            if (object.at("name") == part) {
                found = &object;
            }
        }
        if (found == nullptr || slash == std::string::npos) {
            return found;
        }
        // A reference to the array inside the JSON value, not a copy, so the returned pointer
        // stays valid as long as `roots` does.
        level = &found->at("children").get_ref<const json::array_t&>();
        start = slash + 1;
    }
}

const json* FindComponent(const json& object, const std::string& type) {
    for (const json& component : object.at("components")) {
        if (component.at("type") == type) {
            return &component;
        }
    }
    return nullptr;
}

namespace {

json ReadController(const std::filesystem::path& file) {
    json controller = ReadJson(file);
    if (controller.is_discarded()) {
        ADD_FAILURE() << file.filename().string() << " is not JSON";
        // An empty object, because value() throws on a discarded one; the callers then return an
        // empty set.
        return json::object();
    }
    return controller;
}

}  // namespace

std::set<std::string> ControllerParameters(const std::filesystem::path& file) {
    std::set<std::string> names;
    // value() returns a copy, which the loop keeps alive after the temporary controller is gone.
    for (const json& parameter : ReadController(file).value("parameters", json::array())) {
        names.insert(parameter.at("name").get<std::string>());
    }
    return names;
}

std::set<std::string> ControllerEventOperations(const std::filesystem::path& file) {
    std::set<std::string> names;
    for (const json& state : ReadController(file).value("states", json::array())) {
        // A state must have a "clip", while its "events" may be absent. The set folds repeated
        // operations into one.
        for (const json& event : state.at("clip").value("events", json::array())) {
            names.insert(event.at("operation").get<std::string>());
        }
    }
    return names;
}

}  // namespace testing_support
