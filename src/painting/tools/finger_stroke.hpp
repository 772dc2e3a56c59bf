#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/brush_settings.hpp"
#include "paint/undo_step.hpp"

namespace painting::tools {

class PaintTool;
class ToolKit;

// One finger on the canvas, from the moment it goes down until it lifts: the tool, size and
// stamp it went down with, where it was, and the undo step of what it painted. Every dab and
// fill goes through here, so the engine's undo history holds each position the finger painted
// at and replays it exactly. A change of brush settings along the way (the rainbow's colour, a
// tinted pattern) closes the step and opens the next, since a step replays with one setting.
class FingerStroke {
  public:
    FingerStroke(const PaintTool& tool, int sizeIndex, int stampIndex, engine::Vec2 anchor)
        : tool_(tool), sizeIndex_(sizeIndex), stampIndex_(stampIndex), anchor_(anchor) {}
    ~FingerStroke();
    FingerStroke(const FingerStroke&) = delete;
    FingerStroke& operator=(const FingerStroke&) = delete;

    const PaintTool& Tool() const { return tool_; }
    int SizeIndex() const { return sizeIndex_; }
    int StampIndex() const { return stampIndex_; }
    // Where the finger went down (a colouring page's stroke stays in that area).
    engine::Vec2 Anchor() const { return anchor_; }
    // The last dab, if the finger has painted one.
    std::optional<engine::Vec2> LastDab() const { return lastDab_; }
    // The finger came back onto the canvas: the next line starts afresh, not from the last dab.
    void BreakLine() { lastDab_.reset(); }

    // One bitmap-brush dab of `brush` centred on `at`. `recordAs`, when given, is the brush the
    // undo history repaints the dab with instead: a tool that paints the same bytes a faster
    // way than the history can repaint them (a test holds the two equal).
    void Dab(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 at,
             const paint::BrushSettings* recordAs = nullptr);
    // Dabs about every `spacing` pixels from the last dab towards `to`, in whole pixels along the
    // line's major axis, carrying the remainder to the next move so a slow and a fast finger
    // leave the same even line. Without a last dab it dabs at `to` alone.
    void DabLine(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 to, float spacing);
    // The positions DabLine would dab at, for a tool whose brush changes with the position.
    std::vector<engine::Vec2> LineTowards(engine::Vec2 to, float spacing) const;
    // A flood fill of the area at `at`, by the brush's threshold and mask flags; one step.
    void Fill(ToolKit& kit, const paint::BrushSettings& brush, engine::Vec2 at);
    // Hands the open undo step, if any, to the engine's history.
    void Finish(ToolKit& kit);

  private:
    void Record(ToolKit& kit, const paint::BrushSettings& brush, paint::StepKind kind,
                engine::Vec2 at);

    const PaintTool& tool_;
    int sizeIndex_;
    int stampIndex_;
    engine::Vec2 anchor_;
    std::optional<engine::Vec2> lastDab_;
    std::unique_ptr<paint::UStep> step_;
};

// Whether two brush records paint alike (the same textures, colour, modes and flags).
bool SameBrush(const paint::BrushSettings& a, const paint::BrushSettings& b);

}  // namespace painting::tools
