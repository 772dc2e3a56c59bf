#pragma once

namespace engine {
class World;
}

namespace frame {

// The frame's sounds, through the run's sound manager; each does nothing when there is none.
void PlayPopUpShow(engine::World& world, float delay);
void PlayPopUpHide(engine::World& world, float delay);
void PlayButtonClick(engine::World& world);
void PlayMusic(engine::World& world);

}  // namespace frame
