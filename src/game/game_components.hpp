#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every module's scene types: the engine's, the paint engine's, the sound, host,
// widgets, frame and painting screen modules', and the game's own.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
