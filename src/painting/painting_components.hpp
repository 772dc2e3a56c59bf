#pragma once

namespace engine {
class ComponentRegistry;
}

namespace painting {

// Registers the painting screen's types that scene files may name: "Gameplay",
// "KeepPictureOnResize", "MiniGamePainting", "MouseAsFinger" and "ScreenFit".
void RegisterPaintingComponents(engine::ComponentRegistry& registry);

}  // namespace painting
