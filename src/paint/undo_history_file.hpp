#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/types.hpp"
#include "engine/graphics/texture.hpp"
#include "paint/undo_step.hpp"

namespace paint {

// The undo steps of one picture, as kept beside it so that undo and redo go on working on a
// picture continued in a later run. The layout is ours and is described in
// docs/PICTURE_FORMAT.md; kinds, modes and settings are written by name, never by number or
// record layout, so that the engine's types can change without breaking saved pictures.
struct UndoHistory {
    // The picture the history belongs to: its size and PictureHash of its RGBA bytes.
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t pictureHash = 0;
    // The picture the steps were painted on (the undo snapshot), width × height RGBA.
    std::vector<std::uint8_t> basePixels;
    // Oldest first; undone steps with the most recently undone last.
    std::vector<UStep> steps;
    std::vector<UStep> redoSteps;
    // How many steps make each press (one touch may be recorded as several steps), oldest first,
    // for the steps and for the undone steps, most recently undone last. Empty: one step each.
    std::vector<std::int32_t> presses;
    std::vector<std::int32_t> undonePresses;
    // The colouring page the picture was painted on (its asset name); empty for blank paper.
    std::string page;
};

// Version 1 files have no page: they read as pictures on blank paper.
inline constexpr std::uint32_t kUndoHistoryVersion = 2;

// A hash of a picture's bytes, to tell whether a history still belongs to it.
std::uint64_t PictureHash(std::span<const std::uint8_t> pixels);

std::vector<std::uint8_t> WriteUndoHistory(const UndoHistory& history);

// The same history seen where it lives (the engine's snapshot, the undo manager's steps), so that
// it is written without first copying the picture-sized first page.
struct UndoHistoryView {
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint64_t pictureHash = 0;
    std::span<const std::uint8_t> basePixels;
    std::vector<const UStep*> steps;
    std::vector<const UStep*> redoSteps;
    std::vector<std::int32_t> presses;
    std::vector<std::int32_t> undonePresses;
    std::string page;
};
std::vector<std::uint8_t> WriteUndoHistory(const UndoHistoryView& history);

struct UndoHistoryRead {
    std::optional<UndoHistory> history;
    // Why there is no history (a truncated, foreign, newer or damaged file); notes on parts that
    // were left out (a setting this version does not know). Empty when all is well.
    std::string problem;
    std::vector<std::string> notes;
};

// Reads a history written by WriteUndoHistory for the picture of width × height RGBA `pixels`;
// a history of another size or another state of the picture is refused. Never reads outside
// `bytes` and never trusts a count it has not checked against the bytes left. The brush and
// pattern textures the steps use travel in the file, so the steps replay as they were painted.
UndoHistoryRead ReadUndoHistory(std::span<const std::uint8_t> bytes, int width, int height,
                                std::span<const std::uint8_t> pixels);

}  // namespace paint
