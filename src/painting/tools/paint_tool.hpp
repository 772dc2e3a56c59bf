#pragma once

#include <string_view>

#include "engine/core/types.hpp"

namespace painting::tools {

class FingerStroke;
class ToolKit;

// One tool of the tray: what a finger does with it on the canvas. A finger keeps the tool (and
// the size and stamp chosen) it went down with until it lifts, so choosing another tool never
// breaks a stroke in progress. Positions are canvas pixels (floats, row 0 at the bottom).
//
// A tool paints through its finger's stroke (FingerStroke), which sets the engine up with the
// brush the tool asks for and records every dab and fill in the engine's undo history, so undo
// and redo repaint exactly what the finger painted.
class PaintTool {
  public:
    virtual ~PaintTool() = default;

    // The tool's name, as the tray's buttons pass it ("brush", "crayon", ...).
    virtual std::string_view Name() const = 0;
    // Whether the size buttons apply to it.
    virtual bool UsesSize() const { return false; }

    virtual void Press(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const = 0;
    // A move to `at`; the finger's stroke knows where it was.
    virtual void Move(ToolKit& kit, FingerStroke& finger, engine::Vec2 at) const = 0;
    virtual void Release(ToolKit& kit, FingerStroke& finger) const;
};

}  // namespace painting::tools
