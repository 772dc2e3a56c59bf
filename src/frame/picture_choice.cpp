/*
 * Hands the chosen picture from one scene to the next through a single process-wide slot.
 */
#include "frame/picture_choice.hpp"

#include "engine/core/world.hpp"

namespace frame {

PictureChoice& PictureChoice::Next() {
    static PictureChoice next;
    return next;
}

void OpenPaintingScreen(engine::World& world, PictureChoice choice) {
    // Filled before the load, so the new scene can already read it.
    PictureChoice::Next() = std::move(choice);
    if (const auto status = world.LoadScene("PaintingScene"); !status) {
        world.GetLog().Error("Can't load scene: " + status.error);
    }
}

}  // namespace frame
