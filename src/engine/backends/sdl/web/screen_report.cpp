/*
 * Walks the world's objects once and gathers two JSON lists, the texts being shown and the widgets
 * that take presses, then wraps them with the scene name, the frame count and the screen size. Two
 * local helpers decide whether an object handles presses and whether the widget hit at a point
 * belongs to it. Geometry stays in screen pixels until a value is written into the report.
 */
#include "engine/backends/sdl/web/screen_report.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine::web {

namespace {

// Components marked destroyed may still be in the list, so they are skipped. The handler's enabled
// flag plays no part here.
bool TakesPresses(const SceneObject& object) {
    return std::any_of(object.Components().begin(), object.Components().end(), [](const auto& c) {
        return !c->IsDestroyed() && dynamic_cast<const PointerHandler*>(c.get()) != nullptr;
    });
}

// The walk starts at the object itself, so an object counts as below itself; null gives false.
bool IsOrIsBelow(const SceneObject* object, const SceneObject& ancestor) {
    for (; object != nullptr; object = object->Parent()) {
        if (object == &ancestor) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string DescribeScreen(const World& world, long frames, double pixelRatio) {
    const Screen screen = world.GetScreen();
    // With a ratio of 2 the factor is 0.5, so 300 screen pixels are reported as 150. A ratio of
    // zero or less leaves the sizes unscaled.
    const double toCss = pixelRatio > 0.0 ? 1.0 / pixelRatio : 1.0;
    const WidgetEventSystem* events = world.FindComponent<WidgetEventSystem>();
    nlohmann::json touchables = nlohmann::json::array();
    nlohmann::json texts = nlohmann::json::array();
    for (SceneObject* object : world.Objects()) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) {
            continue;
        }
        if (const Text* text = object->GetComponent<Text>(); text != nullptr && text->Enabled()) {
            texts.push_back({{"path", object->Path()}, {"text", text->text}});
        }
        const WidgetRect* rect = object->GetComponent<WidgetRect>();
        if (rect == nullptr || !TakesPresses(*object)) {
            continue;
        }
        // World corners are screen pixels from the bottom-left; the page counts from the top.
        const auto corners = rect->GetWorldCorners();
        // Corners 0 and 2 are taken as opposite ones; min and max keep the width and height from
        // going negative whichever comes first.
        const float left = std::min(corners[0].x, corners[2].x);
        const float right = std::max(corners[0].x, corners[2].x);
        const float bottom = std::min(corners[0].y, corners[2].y);
        const float top = std::max(corners[0].y, corners[2].y);
        // Stays false when the world has no event system.
        bool reachable = false;
        if (events != nullptr) {
            // The hit test runs at the centre in unconverted screen pixels. The first widget found
            // decides, and a child of this object, such as a button's label, counts as the object.
            const auto under = events->WidgetsUnder({(left + right) * 0.5f, (bottom + top) * 0.5f});
            reachable = !under.empty() && IsOrIsBelow(under.front(), *object);
        }
        if (const Button* button = object->GetComponent<Button>(); button != nullptr) {
            reachable = reachable && button->IsInteractable();
        }
        // The y axis is flipped at the top edge: with a screen height of 1000, a top of 900 and a
        // factor of 0.5, y is (1000 - 900) * 0.5 = 50.
        touchables.push_back({{"path", object->Path()},
                              {"x", left * toCss},
                              {"y", (screen.height - top) * toCss},
                              {"width", (right - left) * toCss},
                              {"height", (top - bottom) * toCss},
                              {"reachable", reachable}});
    }
    const nlohmann::json report = {{"scene", world.LastLoadedSceneName()},
                                   {"frames", frames},
                                   {"pixelRatio", pixelRatio},
                                   {"width", screen.width * toCss},
                                   {"height", screen.height * toCss},
                                   {"touchables", std::move(touchables)},
                                   {"texts", std::move(texts)}};
    // Texts the game shows are its own; a byte that is not UTF-8 must not make the report fail.
    return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::web
