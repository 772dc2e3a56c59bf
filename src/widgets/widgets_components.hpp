#pragma once

namespace engine {
class ComponentRegistry;
}

namespace widgets {

// Registers the widget types that scene files may name: "ScrollSnapController",
// "DynamicContentSize" and "FPS_Counter".
void RegisterWidgetComponents(engine::ComponentRegistry& registry);

}  // namespace widgets
