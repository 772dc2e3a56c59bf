/*
 * Ties each scene type name to its component class; the names are plain strings, so renaming a
 * class does not change them.
 */
#include "paint/paint_components.hpp"

#include "engine/core/component_registry.hpp"
#include "paint/paint_demo_controller.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace paint {

void RegisterPaintComponents(engine::ComponentRegistry& registry) {
    registry.Register<Tiskora>("Tiskora");
    registry.Register<PaintUndoManager>("PaintUndoManager");
    registry.Register<PaintDemoController>("PaintDemoController");
}

}  // namespace paint
