#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers every module's scene types beside the engine's own, which every World registers
// itself: the paint engine's, the sound, host, widgets, frame and painting screen modules', and
// the game's own.
void RegisterGameComponents(engine::ComponentRegistry& registry);

}  // namespace game
