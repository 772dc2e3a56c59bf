#pragma once

#include <string>

namespace engine {
class World;
}

namespace engine::web {

// What is on the screen, as JSON for whoever looks at the page from outside (the browser tests):
//   {"scene": name, "frames": n, "pixelRatio": r, "width": w, "height": h,
//    "touchables": [{"path", "x", "y", "width", "height", "reachable"}...],
//    "texts": [{"path", "text"}...]}
// Rectangles are in CSS pixels from the page's top-left corner. A touchable is an object active in
// the hierarchy that takes presses (a button, a hold ring); it is reachable when a press at its
// centre would reach it (no popup, backdrop or input blocker above it there) and a button among
// them is interactable.
std::string DescribeScreen(const World& world, long frames, double pixelRatio);

}  // namespace engine::web
