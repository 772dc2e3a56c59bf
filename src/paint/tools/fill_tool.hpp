#pragma once

#include "paint/tool.hpp"

namespace paint {

// The flood fill (drawing mode "FloodFill"): a tap fills the region under it, with the variant
// that the threshold and mask-layer flags choose. No connecting line; a resting pointer does not
// fill again, whatever the blending.
class FillTool : public Tool {
  public:
    void Dab(ToolCanvas& canvas, int x, int y) const override;
    bool PaintsAgainAtRest(const BrushSettings& brush) const override;
    // A finger fills where it lands; dragging it fills nothing more.
    std::vector<engine::Vec2> StrokeDabs(const BrushSettings& brush,
                                         std::optional<engine::Vec2> from,
                                         engine::Vec2 to) const override;
};

}  // namespace paint
