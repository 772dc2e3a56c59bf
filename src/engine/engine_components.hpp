#pragma once

namespace engine {

class ComponentRegistry;

// Registers the engine's own component types under their class names ("Button", "Image",
// "Text", "RootCanvas", "WidgetRect", "Animator", "SoundSource", "Camera", "MeshRenderer", ...).
void RegisterEngineComponents(ComponentRegistry& registry);

}  // namespace engine
