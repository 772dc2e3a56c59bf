#pragma once

#include "engine/core/log.hpp"
#include "engine/core/types.hpp"
#include "paint/tiskora_enums.hpp"
#include "paint/undo_step.hpp"

namespace paint {

class Tiskora;

// Which pass repaints a step; only the log line of the default bitmap brush tells them apart.
enum class ReplayPass { Undo, Redo };

// What one drawing mode does with a press: the dab at a position, the line that joins two far
// apart positions, the kind of undo step the press records, and how such a step is painted
// again. Stroke input and undo ask the tool instead of switching on the mode; the pixel loops
// stay in the kernels, so a tool costs one virtual call per dab.
class StrokeTool {
  public:
    virtual ~StrokeTool() = default;

    virtual StepKind Kind() const = 0;
    virtual void Dab(Tiskora& engine, int x, int y) const = 0;
    // Whether a pointer resting where it was paints again (a blending brush builds up).
    virtual bool PaintsAgainAtRest(const Tiskora& engine) const;
    // The dabs between two positions of a moving pointer; none for a tool without a line.
    virtual void ConnectingLine(Tiskora& engine, engine::Vec2 start, engine::Vec2 end) const;
    // Paints `step` again at its positions. The engine already holds the step's settings.
    virtual void Replay(Tiskora& engine, const UStep& step, ReplayPass pass,
                        engine::Log& log) const = 0;

  protected:
    // A dab at each recorded position, truncated to pixels, in order.
    void DabAtEachPosition(Tiskora& engine, const UStep& step) const;
    // The engine's own connecting lines, which it does not offer to callers.
    static void LineWithBrush(Tiskora& engine, engine::Vec2 start, engine::Vec2 end);
    static void LineWithPattern(Tiskora& engine, engine::Vec2 start, engine::Vec2 end);
};

// The tool of a drawing mode; null for a value outside the four modes.
const StrokeTool* StrokeToolFor(DrawMode mode);
// The tool that replays a kind of step; null for a kind stroke input never records.
const StrokeTool* StrokeToolFor(StepKind kind);

}  // namespace paint
