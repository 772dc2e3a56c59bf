#pragma once

#include "engine/core/world.hpp"

namespace engine {

// The longest a resting loop waits for input before it runs a frame anyway: well within
// maximumDeltaTime, so that the frame after a rest gets all of its game time and every fixed
// step that fell into the rest runs then.
inline constexpr double kLongestRestSeconds = 0.2;

// How long a loop that sleeps at rest may wait for input after a frame, in real seconds: 0 while
// something moves (the frame drew, a finger or the pointer is down, a key is held, a routine waits
// for a frame or a fixed step, a component asked for the next frame), else until the earliest
// routine is due, at most kLongestRestSeconds.
double RestSeconds(const World& world, bool drewThisFrame);

}  // namespace engine
