/*
 * Ties component classes to registry names; the names are plain strings, so renaming a class must
 * leave its string alone for existing scenes to resolve.
 */
#include "host/host_components.hpp"

#include "engine/core/component_registry.hpp"
#include "host/ads_manager.hpp"
#include "host/android_tool.hpp"
#include "host/global_variables.hpp"
#include "host/sahngxain.hpp"

namespace host {

void RegisterHostComponents(engine::ComponentRegistry& registry) {
    registry.Register<AdsManager>("AdsManager");
    registry.Register<GlobalVariables>("GlobalVariables");
    registry.Register<AndroidTool>("AndroidTool");
    registry.Register<SAHNGXAIN>("SAHNGXAIN");
}

}  // namespace host
