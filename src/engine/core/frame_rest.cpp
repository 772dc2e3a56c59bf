/*
 * Picks how long the loop may sleep after a frame: drawing or input rules out rest, otherwise the
 * world's next due work decides.
 */
#include "engine/core/frame_rest.hpp"

#include <algorithm>

namespace engine {

double RestSeconds(const World& world, bool drewThisFrame) {
    if (drewThisFrame) {
        return 0.0;
    }
    const InputFrame& input = world.GetInput().Frame();
    if (!input.touches.empty() || input.pointer.down || input.pointer.held || input.pointer.up ||
        !input.keysDown.empty() || !input.keysHeld.empty() || !input.keysUp.empty()) {
        return 0.0;
    }
    const double longest =
        std::min(kLongestRestSeconds, 0.8 * static_cast<double>(world.Time().maximumDeltaTime));
    // The inner max keeps the upper bound at 0.0 or above, since std::clamp needs low <= high.
    return std::clamp(world.SecondsUntilNextWork(), 0.0, std::max(longest, 0.0));
}

}  // namespace engine
