#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.hpp"

namespace painting::tools {

// Where a finger that last dabbed at `from` dabs on its way to `to`: about every `spacing`
// pixels, in whole pixels along the line's major axis, so that the brush (which lands on whole
// pixels) meets every column of a flat line, or every row of a steep one, equally often. What is
// left short of a step waits for the next move, so a slow and a fast finger leave the same even
// line. Without a last dab, `to` alone.
std::vector<engine::Vec2> DabLine(std::optional<engine::Vec2> from, engine::Vec2 to, float spacing);

}  // namespace painting::tools
