/*
 * Walks the widget trees of the enabled root canvases and lists their graphics in painting order,
 * each with the clip that applies to it. The canvases are sorted first; Collect then visits a
 * parent before its children and hands the narrowed clip down by value, so a mask does not affect
 * siblings.
 */
#include "engine/ui/widget_draw_list.hpp"

#include <algorithm>

#include "engine/core/world.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

void Collect(const SceneObject& object, std::optional<ScreenClip> clip,
             std::vector<WidgetDrawItem>& out) {
    // Ends the walk here, which hides the whole subtree.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const WidgetRect* rect = object.GetComponent<WidgetRect>();
    if (rect != nullptr) {
        for (const Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->Enabled()) {
                out.push_back({graphic, clip});
            }
        }
        // Handled after the object's own graphics, so a mask clips its descendants but not the
        // object itself.
        if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
            const auto c = rect->GetWorldCorners();
            ScreenClip own{{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
                           {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)}};
            if (clip) {
                // Masks that do not overlap leave min above max: 0..100 with 150..200 gives min
                // 150 and max 100.
                own.min = {std::max(own.min.x, clip->min.x), std::max(own.min.y, clip->min.y)};
                own.max = {std::min(own.max.x, clip->max.x), std::min(own.max.y, clip->max.y)};
            }
            clip = own;
        }
    }
    for (const SceneObject* child : object.Children()) {
        Collect(*child, clip, out);
    }
}

}  // namespace

std::vector<WidgetDrawItem> CollectWidgetDrawList(const World& world) {
    std::vector<SceneObject*> roots;
    for (SceneObject* root : world.Roots()) {
        if (const RootCanvas* canvas = root->GetComponent<RootCanvas>();
            canvas && canvas->Enabled()) {
            roots.push_back(root);
        }
    }
    // Stable, so canvases of equal order keep their order from Roots().
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        return a->GetComponent<RootCanvas>()->sortingOrder <
               b->GetComponent<RootCanvas>()->sortingOrder;
    });
    std::vector<WidgetDrawItem> out;
    for (const SceneObject* root : roots) {
        Collect(*root, std::nullopt, out);
    }
    return out;
}

}  // namespace engine
