/*
 * Binds each name to a C++ type in the registry it is given; renaming a string here breaks scene
 * files that use it.
 */
#include "widgets/widgets_components.hpp"

#include "engine/core/component_registry.hpp"
#include "widgets/dynamic_content_size.hpp"
#include "widgets/fps_counter.hpp"
#include "widgets/scroll_snap_controller.hpp"

namespace widgets {

void RegisterWidgetComponents(engine::ComponentRegistry& registry) {
    registry.Register<ScrollSnapController>("ScrollSnapController");
    registry.Register<DynamicContentSize>("DynamicContentSize");
    registry.Register<FPS_Counter>("FPS_Counter");
}

}  // namespace widgets
