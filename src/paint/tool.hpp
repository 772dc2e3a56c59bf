#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/brush_settings.hpp"
#include "paint/tool_canvas.hpp"
#include "paint/undo_step.hpp"

namespace paint {

// Which pass repaints a step: undo rebuilds the picture from the snapshot, redo paints one step
// on top of it. Most tools paint both the same way.
enum class ReplayPass { Undo, Redo };

// A drawing tool: what a press does on the canvas while `drawMode` selects it.
//
// A tool is one file pair of its own (see paint/tools/ for the four the engine comes with) and
// one line in the tool table (paint/tool_table.cpp), or, for a tool outside the engine, one
// ToolRegistration. It owns three things:
//
//   Dab            the mark at one pixel position: stroke input calls it every frame that the
//                  pointer or a finger is on the canvas (and moved, unless PaintsAgainAtRest).
//   ConnectingLine the marks between two positions of a pointer that moved far in one frame,
//                  so a fast stroke stays continuous. None by default.
//   Replay         how a recorded press is painted again by undo and redo. By default a dab at
//                  every recorded position, which is right for a tool whose dab depends only on
//                  the brush settings (the canvas already holds the step's settings).
//
// Two more serve the strokes of fingers that each hold a tool of their own (ToolStrokes, which
// records the very positions it dabs at): DabAt, a dab at a position finer than a pixel, and
// StrokeDabs, where a finger dabs on its way from its last dab to where it is now.
//
// A tool reaches the picture only through the ToolCanvas it is given, which offers the engine's
// dabs, fills and lines and, for a tool with a loop of its own, the pixels. Tools hold no state
// of their own between calls (one instance serves every canvas), and a dab is one virtual call:
// the pixel loops stay in the kernels behind the ToolCanvas.
class Tool {
  public:
    virtual ~Tool() = default;

    virtual void Dab(ToolCanvas& canvas, int x, int y) const = 0;

    // Whether a pointer resting where it was paints again: by default when the brush blends
    // (useAdditiveColors), so a blending brush builds up and a solid one does not repeat.
    virtual bool PaintsAgainAtRest(const BrushSettings& brush) const;

    virtual void ConnectingLine(ToolCanvas& canvas, engine::Vec2 start, engine::Vec2 end) const;

    // A dab centred on `at`, for a tool whose mark depends on where inside the pixel it falls; by
    // default the Dab of the pixel.
    virtual void DabAt(ToolCanvas& canvas, engine::Vec2 at) const;

    // The positions a finger stroke dabs at when it moves to `to`, having last dabbed at `from`
    // (none when it starts afresh, back on the canvas). By default at `to` alone, as the pointer
    // path dabs once a frame.
    virtual std::vector<engine::Vec2> StrokeDabs(const BrushSettings& brush,
                                                 std::optional<engine::Vec2> from,
                                                 engine::Vec2 to) const;

    virtual void Replay(ToolCanvas& canvas, const UStep& step, ReplayPass pass) const;

  protected:
    // A dab at each recorded position of `step`, truncated to pixels, in order.
    void DabAtEachPosition(ToolCanvas& canvas, const UStep& step) const;
};

// The pixel a position falls in, as the engine's dabs and replays take it (NaN and positions
// beyond the integers clamp).
int PixelOf(float position);

}  // namespace paint
