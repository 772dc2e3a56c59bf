#pragma once

// A test tool for the engine's finger strokes: a plain disc at every whole pixel of the way (so
// a line that should not be there shows), replayed as the finger strokes record it. Each test
// registers it under a drawing mode of its own.
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/types.hpp"
#include "paint/tool.hpp"
#include "paint/tool_strokes.hpp"

namespace fp::test {

class TrailTool : public paint::Tool {
  public:
    void Dab(paint::ToolCanvas& canvas, int x, int y) const override { canvas.Circle(x, y); }
    std::vector<engine::Vec2> StrokeDabs(const paint::BrushSettings& /*brush*/,
                                         std::optional<engine::Vec2> from,
                                         engine::Vec2 to) const override {
        if (!from) {
            return {to};
        }
        std::vector<engine::Vec2> points;
        const int steps =
            static_cast<int>(std::max(std::abs(to.x - from->x), std::abs(to.y - from->y)));
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            points.push_back({from->x + (to.x - from->x) * t, from->y + (to.y - from->y) * t});
        }
        return points;
    }
    void Replay(paint::ToolCanvas& canvas, const paint::UStep& step,
                paint::ReplayPass /*pass*/) const override {
        paint::ReplayStroke(canvas, *this, step);
    }
};

}  // namespace fp::test
