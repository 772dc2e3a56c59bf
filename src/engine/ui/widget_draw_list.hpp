#pragma once

#include <optional>
#include <vector>

#include "engine/core/types.hpp"

namespace engine {

class Graphic;
class World;

// A screen-space (world) rectangle that clips drawing.
struct ScreenClip {
    Vec2 min{};
    Vec2 max{};
};

struct WidgetDrawItem {
    const Graphic* graphic = nullptr;  // an Image, RawImage or Text; draw with DrawColor()
    std::optional<ScreenClip> clip;    // the RectMasks above it, intersected
};

// What a renderer draws, back to front: every enabled Graphic on an active object with a
// WidgetRect, under every root canvas (lowest sortingOrder first, then creation order), each tree
// in hierarchy order — the order hit testing reverses.
std::vector<WidgetDrawItem> CollectWidgetDrawList(const World& world);

}  // namespace engine
