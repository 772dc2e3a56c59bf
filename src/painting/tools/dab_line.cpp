/*
 * Spaces dabs evenly between the last dab and the finger, stepping whole pixels along the longer
 * axis and interpolating the other. The result may be empty, and its last point may fall short of
 * the target, so the next call should start from the last point returned.
 */
#include "painting/tools/dab_line.hpp"

#include <algorithm>
#include <cmath>

namespace painting::tools {

std::vector<engine::Vec2> DabLine(std::optional<engine::Vec2> start, engine::Vec2 to,
                                  float spacing) {
    if (!start) {
        return {to};
    }
    const engine::Vec2 from = *start;
    const float dx = to.x - from.x;
    const float dy = to.y - from.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    const bool flat = std::abs(dx) >= std::abs(dy);
    const float major = flat ? dx : dy;
    const float majorLength = std::abs(major);
    if (!(length > 0.0f)) {
        return {};
    }
    // Converts spacing along the line into a step on the major axis. For a move of (30, 40) with
    // spacing 10, the step is 10 * 40 / 50 = 8, giving five dabs 6 across and 8 up from each
    // other.
    const float step = std::max(1.0f, std::round(std::max(1.0f, spacing) * majorLength / length));
    std::vector<engine::Vec2> points;
    if (!(majorLength >= step)) {
        return points;
    }
    const int count = static_cast<int>(majorLength / step);
    points.reserve(static_cast<std::size_t>(count));
    const float direction = major > 0.0f ? 1.0f : -1.0f;
    for (int i = 1; i <= count; ++i) {
        const float along = direction * step * static_cast<float>(i);
        const float t = along / major;
        points.push_back(flat ? engine::Vec2{from.x + along, from.y + dy * t}
                              : engine::Vec2{from.x + dx * t, from.y + along});
    }
    return points;
}

}  // namespace painting::tools
