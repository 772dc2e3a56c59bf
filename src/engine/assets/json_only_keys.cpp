/*
 * Refuses a JSON object with an unlisted key: at "/objects/3", an unknown "colr" is reported at
 * "/objects/3/colr".
 */
#include "engine/assets/json_only_keys.hpp"

#include <algorithm>

#include "engine/assets/json_load_error.hpp"

namespace engine {

void OnlyKeys(const nlohmann::json& node, const std::string& at,
              std::initializer_list<std::string_view> keys) {
    // An empty object passes. The loop stops at the first unknown key, so one error names one key.
    for (const auto& [key, unused] : node.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            std::string known;
            for (const std::string_view k : keys) {
                known += (known.empty() ? "\"" : ", \"") + std::string(k) + "\"";
            }
            throw JsonLoadError(JsonPointerAppend(at, key),
                                "one of the keys " + known + " in place of this unknown key");
        }
    }
}

}  // namespace engine
