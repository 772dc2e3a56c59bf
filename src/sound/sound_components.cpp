/*
 * Ties each of the three sound component types to the string under which the registry knows it,
 * with one call covering them all.
 */
#include "sound/sound_components.hpp"

#include "engine/core/component_registry.hpp"
#include "sound/scene_music.hpp"
#include "sound/sound_manager.hpp"
#include "sound/sound_settings.hpp"

namespace sound {

void RegisterSoundComponents(engine::ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager");
    registry.Register<SceneMusic>("SceneMusic");
    registry.Register<SoundSettings>("SoundSettings");
}

}  // namespace sound
