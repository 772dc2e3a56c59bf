#pragma once

#include "engine/core/component.hpp"

namespace engine {

// Clips the widgets below its object to its WidgetRect: pointer hits outside it do not count, and
// a renderer should scissor the subtree to it (a scroll view's viewport). Only while enabled.
class RectMask : public Component {};

}  // namespace engine
