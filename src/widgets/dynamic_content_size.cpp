/*
 * Stacks a container's children and sizes the container to fit them. SetSizeAndChildern starts a
 * routine that waits for the end of the frame and then calls Layout, which measures the first
 * child, derives the container's length from it and places the children from the high end of the
 * axis to the low end. Calling Layout directly skips the wait, so children added later in that
 * frame are left out.
 */
#include "widgets/dynamic_content_size.hpp"

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/widget_rect.hpp"

namespace widgets {

const engine::FieldTable& DynamicContentSize::Fields() const {
    static const auto table = engine::Fields<DynamicContentSize>()
                                  .Add("isVertical", &DynamicContentSize::isVertical)
                                  .Add("itemSpacing", &DynamicContentSize::itemSpacing)
                                  .Add("itemSize", &DynamicContentSize::itemSize)
                                  .Build();
    return table;
}

const engine::OperationTable& DynamicContentSize::Operations() const {
    static const auto table =
        engine::Operations<DynamicContentSize>()
            .Add("SetSizeAndChildern", &DynamicContentSize::SetSizeAndChildern)
            .Add("WaitAndDoWork", &DynamicContentSize::WaitAndDoWork)
            .Build();
    return table;
}

void DynamicContentSize::SetSizeAndChildern() {
    StartRoutine(WaitAndDoWork());
}

engine::Routine DynamicContentSize::WaitAndDoWork() {
    co_await engine::WaitEndOfFrame{};
    Layout();
}

void DynamicContentSize::Layout() {
    const auto& children = Object().Children();
    if (children.empty()) {
        return;
    }
    auto* container = GetComponent<engine::WidgetRect>();
    if (container == nullptr) {
        GetWorld().GetLog().Warning("DynamicContentSize on " + Object().Name() +
                                    " has no widget rectangle to size");
        return;
    }
    const auto count = static_cast<float>(children.size());
    const engine::Vec3 unit{1.0f, 1.0f, 1.0f};
    // The first child's length is read once the container is thin, as stretched children
    // then show their own length only.
    const engine::Vec2 current = container->RectSize();
    container->SetSize(isVertical ? engine::Vec2{current.x, 1.0f} : engine::Vec2{1.0f, current.y});
    children.front()->localScale = unit;
    if (auto* first = children.front()->GetComponent<engine::WidgetRect>()) {
        itemSize = isVertical ? first->RectSize().y : first->RectSize().x;
    } else {
        // The value of the last layout then stands, or the field's own value if there was none.
        GetWorld().GetLog().Warning("DynamicContentSize on " + Object().Name() +
                                    ": the first child has no widget rectangle; keeping itemSize");
    }
    const float breadth = isVertical ? current.x : current.y;
    // One gap more than there are items, as both ends get one: 3 items of 100 with spacing 10 give
    // 10 * 4 + 100 * 3 = 340.
    const float length = itemSpacing * (count + 1.0f) + itemSize * count;
    container->SetSize(isVertical ? engine::Vec2{breadth, length} : engine::Vec2{length, breadth});

    // Centre of the first child, measured from the container's middle: 170 - 10 - 50 = 110. Each
    // round steps down by 110, so the three sit at 110, 0 and -110.
    float along = length * 0.5f - itemSpacing - itemSize * 0.5f;
    for (engine::SceneObject* child : children) {
        child->localScale = unit;
        // A child without a rectangle is not resized, but it still gets a position and uses up a
        // slot, in keeping with the count above.
        if (auto* rect = child->GetComponent<engine::WidgetRect>()) {
            rect->SetSize(isVertical ? engine::Vec2{breadth, itemSize}
                                     : engine::Vec2{itemSize, breadth});
        }
        child->localPosition =
            isVertical ? engine::Vec3{0.0f, along, 0.0f} : engine::Vec3{along, 0.0f, 0.0f};
        along -= itemSpacing + itemSize;
    }
}

}  // namespace widgets
