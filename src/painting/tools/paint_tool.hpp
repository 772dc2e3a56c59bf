#pragma once

#include <optional>
#include <string_view>

#include "engine/core/types.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tool_table.hpp"

namespace painting::tools {

class ToolKit;

// What a finger took with it when it went down: it keeps them until it lifts, so choosing
// another size or stamp never changes a stroke in progress.
struct FingerChoice {
    int sizeIndex = 0;
    int stampIndex = 0;
};

// One tool of the tray: how it sets up the engine for a finger (the brush settings, whose
// drawMode names the engine tool that paints them) and what the finger does with it on the
// canvas. A finger keeps the tool it went down with until it lifts, so choosing another tool
// never breaks a stroke in progress. Positions are canvas pixels (floats, row 0 at the bottom).
//
// By default a finger's press, moves and release go to the engine's finger strokes (the kit's
// ToolStrokes), which paint with the engine tool and record every dab in the undo history, so
// undo and redo repaint exactly what the finger painted.
class PaintTool {
  public:
    virtual ~PaintTool() = default;

    // The tool's name, as the tray's buttons pass it ("brush", "crayon", ...).
    virtual std::string_view Name() const = 0;
    // Whether the size buttons apply to it, and whether it paints the stamp chosen in the stamp
    // picker (which choosing it opens).
    virtual bool UsesSize() const { return false; }
    virtual bool UsesStamp() const { return false; }
    // The engine tool it paints with, when that is not one of the engine's own: the tray adds it
    // to the engine's tool table (once, however many tray tools share it).
    virtual std::optional<paint::ToolEntry> Painter() const { return std::nullopt; }

    // The brush a finger paints with now (the chosen colour moves on with the rainbow); none
    // paints nothing.
    virtual std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                                      const FingerChoice& finger) const = 0;

    virtual void Press(ToolKit& kit, int finger, const FingerChoice& choice, engine::Vec2 at) const;
    virtual void Move(ToolKit& kit, int finger, const FingerChoice& choice, engine::Vec2 at) const;
    virtual void Release(ToolKit& kit, int finger) const;
};

}  // namespace painting::tools
