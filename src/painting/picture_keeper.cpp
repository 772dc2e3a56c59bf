/*
 * Opens the chosen picture on the canvas, can replay its history as a short film, and saves it
 * when it has changed. Changes are found by comparing marks of the canvas texture: saved_ is the
 * state last opened or handed to the store, seen_ the state at the last frame check. An empty id_
 * means the picture has no place in the store yet. OpenChosenPicture has to run first, as it sets
 * opened_, without which nothing is saved. The film borrows the engine's pixels and undo steps, so
 * saving ends it before anything is copied.
 */
#include "painting/picture_keeper.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/graphics/texture.hpp"
#include "frame/picture_choice.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"
#include "painting/mini_game_painting.hpp"
#include "painting/picture_on_canvas.hpp"
#include "painting/picture_thumbnail.hpp"
#include "painting/tools/tool_tray.hpp"

namespace painting {

// Looked up anew on each call through the MiniGamePainting on this object, so it is null when
// either that component or its engine is missing.
paint::Tiskora* PictureKeeper::Engine() const {
    const auto* board = Object().GetComponent<MiniGamePainting>();
    return board != nullptr ? board->paintEngine.Get() : nullptr;
}

// The undo manager is sought on the engine's object, which need not be the one this component sits
// on.
paint::PaintUndoManager* PictureKeeper::Undo() const {
    paint::Tiskora* engine = Engine();
    return engine != nullptr ? engine->Object().GetComponent<paint::PaintUndoManager>() : nullptr;
}

// A mark pairs the texture's address with its version, so both a replaced texture and a new
// version of the same one count as a change. Without an engine or texture the mark is empty.
PictureKeeper::Mark PictureKeeper::Current() const {
    const paint::Tiskora* engine = Engine();
    if (engine == nullptr || !engine->tex) {
        return {};
    }
    return {engine->tex.get(), engine->tex->Version()};
}

bool PictureKeeper::HasUnsavedChanges() const {
    return opened_ && Current() != saved_;
}

void PictureKeeper::OpenChosenPicture() {
    paint::Tiskora* engine = Engine();
    if (engine == nullptr) {
        GetWorld().GetLog().Warning("PictureKeeper: no paint engine; no picture is kept");
        return;
    }
    engine::World& world = GetWorld();
    // Read once: a later painting screen opened another way starts on blank paper.
    const frame::PictureChoice choice = std::exchange(frame::PictureChoice::Next(), {});
    id_.clear();
    if (!choice.IsBlankPaper()) {
        engine::PictureStore& store = world.Pictures();
        engine::ImageLoadResult picture = store.LoadPicture(choice.pictureId);
        if (!picture.texture) {
            world.GetLog().Warning("PictureKeeper: the picture " + choice.pictureId +
                                   " cannot be opened (" + picture.error +
                                   "); a new page begins and the saved one is left as it is");
        } else {
            std::string error;
            const auto history = store.LoadHistory(choice.pictureId, &error);
            // No history and no error text means there was simply none to load, so that case is
            // not logged. Either way the picture opens, with an empty span in place of the
            // history.
            if (!history && !error.empty()) {
                world.GetLog().Warning("PictureKeeper: the picture " + choice.pictureId +
                                       " has no undo history (" + error + ")");
            }
            const engine::RgbaImage pixels = engine::RgbaImage::CopyOf(*picture.texture);
            Presses presses;
            std::string page;
            if (PutPictureOnCanvas(*engine, Undo(), pixels.width, pixels.height, pixels.pixels,
                                   history ? std::span<const std::uint8_t>(*history)
                                           : std::span<const std::uint8_t>(),
                                   world.GetLog(), &presses, &page)) {
                // Set only once the picture is on the canvas. After a failed load id_ stays empty,
                // so the next save takes a new id and does not overwrite the stored picture.
                id_ = choice.pictureId;
                if (tools::ToolTray* tray = world.FindComponent<tools::ToolTray>()) {
                    tray->RestorePresses(std::move(presses.recorded), std::move(presses.undone));
                    tray->ResumeOnPage(page);
                }
                // Now, with the page's mask in place, rather than in the child's first undo.
                if (paint::PaintUndoManager* undo = Undo()) {
                    undo->CatchUpCheckpoints();
                }
            }
        }
    }
    opened_ = true;
    // The opened state counts as saved, so a picture that is only looked at is not written back.
    saved_ = Current();
    seen_ = saved_;
    quietSince_ = world.Time().unscaledTime;
    if (choice.replay && !id_.empty()) {
        StartRoutine(PlayFilm());
    }
}

namespace {
constexpr float kOpeningSeconds = 0.5f;
}  // namespace

float PictureKeeper::FilmSeconds(int steps) {
    // One step gives 1.7, raised to 2 seconds; 10 steps give 3.5; 18 steps give 5.1, cut to 5.
    return std::clamp(1.5f + 0.2f * static_cast<float>(steps), 2.0f, 5.0f);
}

engine::Routine PictureKeeper::PlayFilm() {
    paint::Tiskora* engine = Engine();
    paint::PaintUndoManager* undo = Undo();
    if (engine == nullptr || undo == nullptr) {
        co_return;
    }
    // Once the screen's opening is over (its sound-mode popup takes painting off at 0.3 s) and
    // painting is on again: the child has chosen a sound mode.
    co_await engine::WaitSeconds(kOpeningSeconds);
    while (!engine->drawEnabled) {
        co_await engine::WaitNextFrame();
    }
    const int count = undo->StepCount();
    // The film needs at least one step and an undo base as large as the canvas. Leaving here is
    // harmless to the picture, as nothing has been touched yet.
    if (count == 0 || engine->UndoPixels().size() != engine->pixels.size()) {
        GetWorld().GetLog().Info("PictureKeeper: the picture has no history to replay");
        co_return;
    }
    // From here OnFrame stands still, so the changing canvas is not taken for the child's
    // painting, and EndFilm has something to restore.
    film_.playing = true;
    film_.picture = engine->pixels;
    film_.steps.clear();
    film_.redoSteps.clear();
    // The steps are copied by value because RestoreSteps below replaces the manager's own lists;
    // EndFilm rebuilds them from these copies.
    for (const auto& step : undo->Steps()) {
        film_.steps.push_back(*step);
    }
    for (const auto& step : undo->RedoSteps()) {
        film_.redoSteps.push_back(*step);
    }
    engine->drawEnabled = false;
    engine->ClearPixelUVs();

    film_.checkpoints = undo->TakeCheckpoints();
    // The page the history began on, with every step waiting to be redone, oldest on top.
    std::vector<std::unique_ptr<paint::UStep>> toRedo;
    // Walking backwards turns steps A, B, C into C, B, A, so that A is the first to be redone.
    for (auto it = film_.steps.rbegin(); it != film_.steps.rend(); ++it) {
        toRedo.push_back(std::make_unique<paint::UStep>(*it));
    }
    undo->RestoreSteps({}, std::move(toRedo));
    engine->CopyUndoPixels(engine->pixels);
    engine->tex->LoadRawTextureData(engine->pixels);
    engine->tex->Apply();

    const float seconds = FilmSeconds(count);
    const double start = GetWorld().Time().time;
    // The film is cut in count + 1 equal shots: the page it began on, then one more step each,
    // the last held as long as the others, so that even a one-step picture shows how it came to be.
    int done = 0;
    double t = 0.0;
    // EndFilm may be called during a wait, for example by a save on pause. Clearing playing then
    // stops both this loop and the inner one before they redo steps on the restored picture.
    while (film_.playing && (done < count || t < 1.0)) {
        co_await engine::WaitNextFrame();
        t = (GetWorld().Time().time - start) / seconds;
        // With 3 steps there are four shots: at t = 0.25 one step is due, at 0.75 all three, and
        // the min holds the count at 3 once t reaches 1. A slow frame may redo several steps at
        // once.
        const int due = std::min(count, static_cast<int>(t * (count + 1)));
        for (; film_.playing && done < due; ++done) {
            undo->RedoLastStep();
        }
    }
    if (film_.playing) {
        EndFilm();
    }
}

void PictureKeeper::EndFilm() {
    // Lets SaveIfChanged call this every time, whether or not a film is running.
    if (!film_.playing) {
        return;
    }
    film_.playing = false;
    paint::Tiskora* engine = Engine();
    paint::PaintUndoManager* undo = Undo();
    if (engine == nullptr) {
        return;
    }
    // The saved picture itself, whatever replay painted: the film ends on it byte for byte.
    engine->pixels = std::move(film_.picture);
    engine->tex->LoadRawTextureData(engine->pixels);
    engine->tex->Apply();
    if (undo != nullptr) {
        std::vector<std::unique_ptr<paint::UStep>> steps;
        std::vector<std::unique_ptr<paint::UStep>> redo;
        for (paint::UStep& step : film_.steps) {
            steps.push_back(std::make_unique<paint::UStep>(std::move(step)));
        }
        for (paint::UStep& step : film_.redoSteps) {
            redo.push_back(std::make_unique<paint::UStep>(std::move(step)));
        }
        // The checkpoints taken out before the film go back together with the steps they belong
        // to.
        undo->RestoreSteps(std::move(steps), std::move(redo), std::move(film_.checkpoints));
    }
    // Resets the film only after its pixels, steps and checkpoints have been moved out.
    film_ = {};
    engine->drawEnabled = true;
    // Nothing changed against the saved picture.
    saved_ = Current();
    seen_ = saved_;
}

void PictureKeeper::SaveIfChanged() {
    // Has to come before the comparison and the copy, or a half-replayed canvas could be saved
    // over the finished picture.
    EndFilm();
    if (!HasUnsavedChanges()) {
        return;
    }
    const paint::Tiskora* engine = Engine();
    engine::World& world = GetWorld();
    engine::PictureStore& store = world.Pictures();
    // The id is given out at the first save and kept, so later saves of the same page go to the
    // same picture.
    if (id_.empty()) {
        id_ = store.NewId();
    }
    const tools::ToolTray* tray = world.FindComponent<tools::ToolTray>();
    PictureCopy copy = tray != nullptr ? CopyPicture(*engine, Undo(), tray->PressSizes(),
                                                     tray->UndonePressSizes(), tray->CurrentPage())
                                       : CopyPicture(*engine, Undo());
    engine::PictureSaveRequest request;
    request.id = id_;
    // The thumbnail is made while copy still owns its pixels; they are moved into the request
    // below.
    request.thumbnail =
        MakeThumbnail(copy.pixels, copy.width, copy.height, thumbnailWidth, thumbnailHeight);
    request.history = std::move(copy.historyFile);
    request.picture = {copy.width, copy.height, std::move(copy.pixels)};
    // Marked as saved before the store answers, so that OnFrame does not hand in the same state
    // again meanwhile.
    saved_ = Current();
    const engine::Ref<PictureKeeper> self(*this);
    const Mark attempted = saved_;
    // The callback holds a reference, not this, as the component may be gone when the result
    // comes. It resets saved_ only if that is still the mark of this attempt; a later save or a
    // new page has set its own.
    store.Save(std::move(request), [self, attempted](const engine::PictureSaveResult& result) {
        PictureKeeper* keeper = self.Get();
        if (!result.saved && keeper != nullptr && keeper->saved_ == attempted) {
            // Not saved: the next moment tries again.
            keeper->saved_ = {};
        }
    });
}

void PictureKeeper::NewPage() {
    // The old picture has to be handed to the store before StartNewPage changes the canvas, and
    // while id_ still names it.
    SaveIfChanged();
    paint::Tiskora* engine = Engine();
    if (engine == nullptr) {
        return;
    }
    StartNewPage(*engine, Undo());
    BeginNewPicture();
}

void PictureKeeper::BeginNewPicture() {
    // Dropping the id makes the next save create a new picture. The fresh marks keep the untouched
    // page from being saved.
    id_.clear();
    saved_ = Current();
    seen_ = saved_;
}

void PictureKeeper::OnFrame() {
    if (!opened_ || film_.playing) {
        return;
    }
    engine::World& world = GetWorld();
    const double now = world.Time().unscaledTime;
    const engine::Input& input = world.GetInput();
    const Mark current = Current();
    // Any touch, held pointer or canvas change restarts the quiet time, so a save does not fall in
    // the middle of a stroke. With quietSeconds at 2, a last touch seen at 10.0 allows saving from
    // 12.0 on.
    if (current != seen_ || input.TouchCount() > 0 || input.PointerHeld() || input.PointerDown()) {
        seen_ = current;
        quietSince_ = now;
        return;
    }
    if (now - quietSince_ >= quietSeconds && HasUnsavedChanges()) {
        SaveIfChanged();
    }
}

void PictureKeeper::OnDestroy() {
    // Destruction, pause and quitting save at once without waiting for the quiet time. When
    // several follow one another, the later ones find equal marks and do nothing, unless the
    // earlier save failed.
    SaveIfChanged();
}

void PictureKeeper::OnApplicationPause(bool paused) {
    if (paused) {
        SaveIfChanged();
    }
}

void PictureKeeper::OnApplicationQuit() {
    SaveIfChanged();
}

const engine::FieldTable& PictureKeeper::Fields() const {
    static const auto table = engine::Fields<PictureKeeper>()
                                  .Add("quietSeconds", &PictureKeeper::quietSeconds)
                                  .Add("thumbnailWidth", &PictureKeeper::thumbnailWidth)
                                  .Add("thumbnailHeight", &PictureKeeper::thumbnailHeight)
                                  .Build();
    return table;
}

}  // namespace painting
