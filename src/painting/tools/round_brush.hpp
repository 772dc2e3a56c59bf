#pragma once

#include <map>
#include <tuple>

#include "engine/graphics/texture.hpp"
#include "paint/tool.hpp"
#include "paint/tool_table.hpp"

namespace painting::tools {

// The painting screen's round brush (drawing mode "RoundBrush", steps "RoundStroke"): a disc
// brushSize pixels across with a soft, anti-aliased rim, put down where the finger really was
// to an eighth of a pixel, and dabbed so closely along the finger's way that the stroke's edge
// stays smooth. In the paint colour, blending by the disc's alpha; with the brush mode Pattern,
// of the pattern through the disc, which is how the textured brushes paint. With useLockArea it
// stays in the area where the finger went down.
class RoundBrush : public paint::Tool {
  public:
    static constexpr auto kMode = static_cast<paint::DrawMode>(100);
    static constexpr auto kStepKind = static_cast<paint::StepKind>(100);
    // Sub-pixel positions of the disc, per axis.
    static constexpr int kPhases = 8;

    // Its line of the tool table (one instance for every tool that paints with it).
    static paint::ToolEntry Entry();

    // The width of the soft rim of a disc `diameter` pixels across, and the distance between the
    // dabs of a stroke.
    static float EdgeSoftness(int diameter);
    static float DabSpacing(int diameter);
    // The brush image of a disc `diameter` across shifted by (phaseX, phaseY) / kPhases of a
    // pixel: white, its alpha each pixel's share of paint. Made once, then kept.
    engine::TextureHandle Image(int diameter, int phaseX, int phaseY) const;

    void Dab(paint::ToolCanvas& canvas, int x, int y) const override;
    void DabAt(paint::ToolCanvas& canvas, engine::Vec2 at) const override;
    // A finger resting in place does not pile up paint on the rim.
    bool PaintsAgainAtRest(const paint::BrushSettings& brush) const override;
    void ConnectingLine(paint::ToolCanvas& canvas, engine::Vec2 start,
                        engine::Vec2 end) const override;
    std::vector<engine::Vec2> StrokeDabs(const paint::BrushSettings& brush,
                                         std::optional<engine::Vec2> from,
                                         engine::Vec2 to) const override;
    void Replay(paint::ToolCanvas& canvas, const paint::UStep& step,
                paint::ReplayPass pass) const override;

  private:
    mutable std::map<std::tuple<int, int, int>, engine::TextureHandle> images_;
};

}  // namespace painting::tools
