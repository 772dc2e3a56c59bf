#include "support/scene_json.hpp"

#include <fstream>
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
            json merged = out.value(key, json::array());
            for (const json& item : value) {
                bool found = false;
                for (json& existing : merged) {
                    if (existing.value(identity, json()) == item.value(identity, json())) {
                        if (key == "components") {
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
    return json::parse(in, nullptr, /*allow_exceptions=*/false);
}

json ExpandTemplates(const json& object, const json& templates) {
    json out = object;
    if (object.contains("template")) {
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

}  // namespace testing_support
