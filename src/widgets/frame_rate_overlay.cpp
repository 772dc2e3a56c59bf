/*
 * Builds the whole frame-rate display in one call: canvas, child object, rectangle, text and,
 * last, the counter, whose start hook looks for the text on its own object.
 */
#include "widgets/frame_rate_overlay.hpp"

#include <limits>

#include "engine/core/world.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_rect.hpp"
#include "widgets/fps_counter.hpp"

namespace widgets {

FPS_Counter& ShowFrameRate(engine::World& world) {
    engine::RootCanvas& canvas = engine::RootCanvas::Create(world, "FrameRate");
    canvas.sortingOrder = std::numeric_limits<int>::max();
    world.MarkSurvivesSceneChange(canvas.Object());

    engine::SceneObject& object = world.CreateObject("FPS", &canvas.Object());
    auto& rect = object.AddComponent<engine::WidgetRect>();
    // Anchors and pivot share the top-left corner, so the position below is a margin from it: 12
    // to the right and, with y pointing up, 12 down.
    rect.SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
    rect.SetPivot({0.0f, 1.0f});
    rect.SetSizeDelta({220.0f, 40.0f});
    rect.SetAnchoredPosition({12.0f, -12.0f});
    auto& text = object.AddComponent<engine::Text>();
    text.fontSize = 28.0f;
    text.raycastTarget = false;  // never in the way of a finger
    text.alignment = engine::TextAlignment::UpperLeft;
    return object.AddComponent<FPS_Counter>();
}

}  // namespace widgets
