#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.hpp"
#include "paint/undo_history_file.hpp"

namespace paint {
class PaintUndoManager;
class Tiskora;
}  // namespace paint

namespace painting {

// A copy of the picture on the canvas at one moment, with its undo history, ready to be saved
// away from the frame loop: nothing in it refers to the engine any more.
struct PictureCopy {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint8_t> pixels;  // RGBA, row 0 at the bottom
    // The undo history in its file layout (docs/PICTURE_FORMAT.md); nothing when there are no
    // steps to undo or redo and no colouring page, so that a continued picture's undo starts from
    // the picture itself.
    std::vector<std::uint8_t> historyFile;
};

// Copies the engine's picture and writes its history (the undo snapshot and the manager's steps;
// none without a manager or without steps). The pixels are one memcpy; the history is written
// straight from the engine's snapshot.
// `presses` and `undonePresses`: how many steps make each press (none: one step each).
// `page`: the colouring page the picture is painted on, kept in its history; empty for blank paper.
PictureCopy CopyPicture(const paint::Tiskora& engine, const paint::PaintUndoManager* undo,
                        std::span<const int> presses = {}, std::span<const int> undonePresses = {},
                        std::string_view page = {});

// Puts a saved picture of width × height RGBA `pixels` on the engine's surface, in place of the
// one there, and gives the undo manager its saved history. A history that cannot be read or does
// not belong to the picture is dropped with a warning: the picture still opens, and undo starts
// from it. False (with a warning, the surface unchanged) when the pixels are not of that size.
// `presses`, when given, receives how many steps make each press and each undone press; `page`
// the colouring page the history names (empty for blank paper or without a history).
struct Presses {
    std::vector<int> recorded;
    std::vector<int> undone;
};
bool PutPictureOnCanvas(paint::Tiskora& engine, paint::PaintUndoManager* undo, int width,
                        int height, std::span<const std::uint8_t> pixels,
                        std::span<const std::uint8_t> historyFile, engine::Log& log,
                        Presses* presses = nullptr, std::string* page = nullptr);

// Starts a new page on the engine's surface as its clear does, and makes that page the start of
// a new history: undo no longer goes back into the picture that was there.
void StartNewPage(paint::Tiskora& engine, paint::PaintUndoManager* undo);

}  // namespace painting
