#pragma once

#include <string>

namespace engine {
class World;
}

namespace frame {

// What the painting screen opens with: a saved picture to go on with, or blank paper. Chosen on
// the home screen; the painting screen reads it once its own fresh surface is ready.
struct PictureChoice {
    std::string pictureId;  // a picture of the store; empty for blank paper
    bool replay = false;    // play the film of how the picture was painted, then go on painting

    static PictureChoice BlankPaper() { return {}; }
    static PictureChoice Continue(std::string id) { return {std::move(id)}; }
    bool IsBlankPaper() const { return pictureId.empty(); }

    // The choice for the next painting screen, one for the process (it outlives the scenes).
    static PictureChoice& Next();
};

// Opens the painting screen on `choice`: the one way the home screen starts painting, whether
// from the play button, the gallery's new-picture tile or one of its pictures.
void OpenPaintingScreen(engine::World& world, PictureChoice choice);

}  // namespace frame
