/*
 * Carries a picture and its undo history between the drawing surface and plain byte buffers, and
 * starts blank pages. Saving copies the pixels and writes the steps together with the undo
 * snapshot they start from. Opening goes the other way: the sizes are checked, the history is
 * read, its base page becomes the drawing texture, the picture's pixels are laid over it, and the
 * steps go to the undo manager. Opening and starting a page both change the surface before the
 * manager's steps, so the steps left there match the new snapshot.
 */
#include "painting/picture_on_canvas.hpp"

#include <memory>
#include <string>

#include "engine/graphics/texture.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

namespace painting {

namespace {

// A readable texture holding these bytes.
engine::TextureHandle TextureOf(int width, int height, std::span<const std::uint8_t> pixels) {
    auto texture = engine::MakeTexture(width, height);
    texture->LoadRawTextureData(pixels);
    texture->readable = true;
    return texture;
}

}  // namespace

PictureCopy CopyPicture(const paint::Tiskora& engine, const paint::PaintUndoManager* undo,
                        std::span<const int> presses, std::span<const int> undonePresses,
                        std::string_view page) {
    PictureCopy copy;
    copy.width = engine.TexWidth();
    copy.height = engine.TexHeight();
    copy.pixels = engine.pixels;
    const std::span<const std::uint8_t> base = engine.UndoPixels();
    const bool hasSteps = undo != nullptr && (undo->StepCount() > 0 || undo->RedoStepCount() > 0);
    // Without steps there is no history to keep (HistoryFile writes none), so nothing more is
    // copied at the moment of the save; but a picture on a colouring page keeps one, if only to
    // name its page.
    if ((!hasSteps && page.empty()) || base.size() != copy.pixels.size()) {
        // The copy is still a complete picture here, only with an empty historyFile. A snapshot
        // whose byte count differs from the picture's cannot be the page these steps were painted
        // on.
        return copy;
    }
    // The hash ties the history to exactly these pixels, so the history can be told apart from
    // another picture's when it is read back. The view borrows the snapshot and, below, raw step
    // pointers: the engine and the manager must stay unchanged until WriteUndoHistory has
    // returned.
    paint::UndoHistoryView h{copy.width, copy.height, paint::PictureHash(copy.pixels),
                             base,       {},          {},
                             {},         {},          std::string(page)};
    for (const auto& step : undo->Steps()) {
        h.steps.push_back(step.get());
    }
    for (const auto& step : undo->RedoSteps()) {
        h.redoSteps.push_back(step.get());
    }
    h.presses.assign(presses.begin(), presses.end());
    h.undonePresses.assign(undonePresses.begin(), undonePresses.end());
    copy.historyFile = paint::WriteUndoHistory(h);
    return copy;
}

bool PutPictureOnCanvas(paint::Tiskora& engine, paint::PaintUndoManager* undo, int width,
                        int height, std::span<const std::uint8_t> pixels,
                        std::span<const std::uint8_t> historyFile, engine::Log& log,
                        Presses* presses, std::string* page) {
    // Checked before anything is touched, so a refusal leaves canvas and history alone. The
    // factors are widened before multiplying so that a large size does not overflow int; a 4x2
    // picture must bring 4 * 2 * 4 = 32 bytes.
    if (width < 1 || height < 1 ||
        pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        log.Warning("Gallery: the saved picture has no pixels of its size " +
                    std::to_string(width) + "x" + std::to_string(height) +
                    "; the canvas keeps its page");
        return false;
    }
    std::optional<paint::UndoHistory> history;
    if (!historyFile.empty()) {
        // The reader gets the picture's size and pixels as well, to judge whether the history
        // belongs to it. A failed read costs only the history; notes are logged whether or not the
        // read succeeded.
        paint::UndoHistoryRead read = paint::ReadUndoHistory(historyFile, width, height, pixels);
        if (read.history) {
            history = std::move(read.history);
        } else {
            log.Warning("Gallery: the picture's undo history is dropped: " + read.problem +
                        "; the picture opens without it");
        }
        for (const std::string& note : read.notes) {
            log.Warning("Gallery: undo history: " + note);
        }
    }
    if (page != nullptr) {
        *page = history ? history->page : std::string();
    }
    // The page the steps were painted on becomes the undo snapshot, then the picture goes on it.
    const std::span<const std::uint8_t> base =
        history ? std::span<const std::uint8_t>(history->basePixels) : pixels;
    // With a history this texture is the older base page, not the picture; without one it is the
    // picture itself, so undo has nothing earlier to go back to.
    if (!engine.SetDrawingTexture(TextureOf(width, height, base))) {
        return false;
    }
    // Has to follow SetDrawingTexture, which was given the base page: the finished picture now
    // replaces it in the engine's pixel buffer, and the texture is loaded from that same buffer so
    // the two agree.
    engine.pixels.assign(pixels.begin(), pixels.end());
    engine.tex->LoadRawTextureData(engine.pixels);
    engine.tex->Apply();
    engine.ClearPixelUVs();
    if (undo != nullptr) {
        std::vector<std::unique_ptr<paint::UStep>> steps;
        std::vector<std::unique_ptr<paint::UStep>> redo;
        if (history && presses != nullptr) {
            presses->recorded.assign(history->presses.begin(), history->presses.end());
            presses->undone.assign(history->undonePresses.begin(), history->undonePresses.end());
        }
        if (history) {
            for (paint::UStep& step : history->steps) {
                steps.push_back(std::make_unique<paint::UStep>(std::move(step)));
            }
            for (paint::UStep& step : history->redoSteps) {
                redo.push_back(std::make_unique<paint::UStep>(std::move(step)));
            }
        }
        // Called without a history too, with two empty lists, so that steps from the previous
        // picture are not left to be undone on this one.
        undo->RestoreSteps(std::move(steps), std::move(redo));
    }
    return true;
}

// The order matters: the snapshot is built from engine.pixels, so the clear must come first or the
// old picture would become the start of the new history. The steps go last, since they belong to
// the page just replaced.
void StartNewPage(paint::Tiskora& engine, paint::PaintUndoManager* undo) {
    engine.ClearImage();
    engine.ClearPixelUVs();
    if (engine.TexWidth() >= 1 && engine.TexHeight() >= 1 && engine.undoEnabled) {
        // The cleared page of the same size, as the snapshot the new history starts from.
        engine.SetDrawingTexture1(TextureOf(engine.TexWidth(), engine.TexHeight(), engine.pixels));
    }
    if (undo != nullptr) {
        undo->ClearSteps();
    }
}

}  // namespace painting
