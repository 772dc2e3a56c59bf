#pragma once

namespace engine {
class ComponentRegistry;
}

namespace sound {

// Registers the sound types that scene files may name: "SoundManager" and "SoundSettings".
void RegisterSoundComponents(engine::ComponentRegistry& registry);

}  // namespace sound
