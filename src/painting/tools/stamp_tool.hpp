#pragma once

#include "paint/tool.hpp"
#include "painting/tools/paint_tool.hpp"

namespace painting::tools {

// One stamp of a picture (drawing mode "Stamp", steps "Stamp"): the brush image in its own
// pixels (the brush mode Simple), centred on the dab; a finger's drag leaves a trail of them,
// one brushSize apart. Its steps hold the picture itself, so undo and redo stamp it again.
class StampPainter : public paint::Tool {
  public:
    static constexpr auto kMode = static_cast<paint::DrawMode>(101);
    static constexpr auto kStepKind = static_cast<paint::StepKind>(101);

    static paint::ToolEntry Entry();

    void Dab(paint::ToolCanvas& canvas, int x, int y) const override;
    bool PaintsAgainAtRest(const paint::BrushSettings& brush) const override;
    void ConnectingLine(paint::ToolCanvas& canvas, engine::Vec2 start,
                        engine::Vec2 end) const override;
    std::vector<engine::Vec2> StrokeDabs(const paint::BrushSettings& brush,
                                         std::optional<engine::Vec2> from,
                                         engine::Vec2 to) const override;
    void Replay(paint::ToolCanvas& canvas, const paint::UStep& step,
                paint::ReplayPass pass) const override;
};

// Stamps: the chosen picture centred where the finger lands, in its own colours with the rainbow
// chosen and in the chosen colour otherwise; a drag leaves a trail of them, one stamp apart. It
// may cross a page's areas but not its outlines.
class StampTool : public PaintTool {
  public:
    std::string_view Name() const override { return "stamp"; }
    bool UsesStamp() const override { return true; }
    std::optional<paint::ToolEntry> Painter() const override;
    std::optional<paint::BrushSettings> Brush(ToolKit& kit,
                                              const FingerChoice& finger) const override;
};

}  // namespace painting::tools
