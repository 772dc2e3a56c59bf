/*
 * Forwards each sound request to the sound manager, which is looked up again on every call, so no
 * pointer to it is kept between calls. Delays pass through unchanged; the popup manager gives 0.05
 * for showing and 0.4 for hiding.
 */
#include "frame/frame_sound.hpp"

#include "engine/core/world.hpp"
#include "sound/sound_manager.hpp"

namespace frame {

void PlayPopUpShow(engine::World& world, float delay) {
    if (sound::SoundManager* manager = sound::SoundManager::Instance(world)) {
        manager->Play_PopUpShow(delay);
    }
}

void PlayPopUpHide(engine::World& world, float delay) {
    if (sound::SoundManager* manager = sound::SoundManager::Instance(world)) {
        manager->Play_PopUpHide(delay);
    }
}

void PlayButtonClick(engine::World& world) {
    if (sound::SoundManager* manager = sound::SoundManager::Instance(world)) {
        manager->Play_ButtonClick();
    }
}

void PlayMusic(engine::World& world) {
    if (sound::SoundManager* manager = sound::SoundManager::Instance(world)) {
        manager->Play_Music();
    }
}

}  // namespace frame
