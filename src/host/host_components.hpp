#pragma once

namespace engine {
class ComponentRegistry;
}

namespace host {

// Registers the host types that scene files may name: "AdsManager", "GlobalVariables",
// "AndroidTool" and "SAHNGXAIN".
void RegisterHostComponents(engine::ComponentRegistry& registry);

}  // namespace host
