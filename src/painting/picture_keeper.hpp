#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"
#include "paint/undo_checkpoints.hpp"
#include "paint/undo_step.hpp"

namespace engine {
class Texture;
}

namespace paint {
class PaintUndoManager;
class Tiskora;
}  // namespace paint

namespace painting {

class MiniGamePainting;

// Keeps the picture on the painting screen, with no question asked: it is saved to the picture
// store (World::Pictures) when the screen is left in any way (the component's destruction with
// its scene), when the application goes to the background or ends, on a new page before the page
// is cleared, and `quietSeconds` after the last change while no finger is down. A page nothing
// was painted on is not saved. A save that fails is tried again at the next of these moments; the
// picture stays on the canvas meanwhile.
//
// On the board's object ("MiniGame_Painting"); the board calls OpenChosenPicture once it has
// prepared its fresh surface, which puts the picture chosen on the home screen on it.
class PictureKeeper : public engine::Component {
  public:
    float quietSeconds = 3.0f;
    // Largest thumbnail, in pixels: the gallery's card less its rim.
    std::int32_t thumbnailWidth = 288;
    std::int32_t thumbnailHeight = 172;

    void OnFrame() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    const engine::FieldTable& Fields() const override;

    // Puts the picture of frame::PictureChoice::Next() on the engine's surface (blank paper
    // leaves the fresh page as it is). A picture that cannot be loaded leaves a blank page, with a
    // warning, and the saved one untouched.
    void OpenChosenPicture();
    // Saves the picture (if it changed) and starts a new one on a cleared page.
    void NewPage();
    // The page now on the canvas (put there by another, a colouring page) is a new picture: the
    // one before it must have been saved with SaveIfChanged first.
    void BeginNewPicture();
    // Queues a save of the picture if it changed since it was opened or last saved.
    void SaveIfChanged();

    // The film of how the picture was painted, asked for on the home screen: once the screen is
    // ready for painting, the picture goes back to the page its history began on and its steps
    // are painted again, by the undo manager's own redo, over FilmSeconds(steps); the film ends on
    // the saved picture, byte for byte, with the undo history as it was, and painting goes on.
    engine::Routine PlayFilm();
    bool FilmPlaying() const { return film_.playing; }
    // A few seconds whatever the length: a long history plays faster, step for step.
    static float FilmSeconds(int steps);

    // The store id of the picture on the canvas; empty until a new one is first saved.
    const std::string& PictureId() const { return id_; }
    bool HasUnsavedChanges() const;

  private:
    struct Mark {
        const engine::Texture* texture = nullptr;
        std::uint64_t version = 0;
        friend bool operator==(const Mark&, const Mark&) = default;
    };
    paint::Tiskora* Engine() const;
    paint::PaintUndoManager* Undo() const;
    Mark Current() const;

    // Ends a film at once on the picture it ends on.
    void EndFilm();

    struct Film {
        bool playing = false;
        std::vector<std::uint8_t> picture;
        std::vector<paint::UStep> steps;
        std::vector<paint::UStep> redoSteps;
        // The history's checkpoints, put back with its steps when the film ends.
        paint::UndoCheckpoints checkpoints;
    };

    std::string id_;
    Film film_;
    Mark saved_;  // the picture as last saved or opened
    Mark seen_;   // the picture as last looked at by the frame hook
    double quietSince_ = 0.0;
    bool opened_ = false;
};

}  // namespace painting
