#pragma once

namespace engine {
class ComponentRegistry;
}

namespace paint {

// Registers the paint engine's scene types: "Tiskora", "PaintUndoManager", "PaintDemoController".
void RegisterPaintComponents(engine::ComponentRegistry& registry);

}  // namespace paint
