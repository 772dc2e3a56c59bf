#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

// How far the content may go past the viewport's edges.
enum class ScrollMovement {
    Unrestricted,  // anywhere
    Elastic,       // past the edges while dragged, springing back after
    Clamped,       // never past the edges
};

// A scroll view: dragging moves `content` (a child of the viewport) along the enabled axes, and
// after the drag it glides on with its velocity, slowing by `decelerationRate` per second.
// Positions and velocities are the content's local position, in its parent's units. Code may move
// the content or set the velocity at any time (a snapping carousel does both). The view needs a
// hit target (a Graphic on itself, the viewport or the items) for drags to reach it; the drags of
// items inside bubble up to it. Its frame hook runs late (kHookOrder), after the game's frame
// hooks have had their say about the content.
class ScrollView : public Component, public DragHandler {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    static constexpr int kHookOrder = 1000;
    int HookOrder() const override { return kHookOrder; }

    Ref<WidgetRect> content;
    Ref<WidgetRect> viewport;  // its own WidgetRect when unset
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f;  // seconds the spring-back takes, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second of gliding

    Vec2 Velocity() const { return velocity_; }
    void SetVelocity(Vec2 velocity) { velocity_ = velocity; }
    bool IsDragging() const { return dragging_; }

    void OnCreate() override;
    void OnFrame() override;
    void OnBeginDrag(const PointerEvent& event) override;
    void OnDrag(const PointerEvent& event) override;
    void OnEndDrag(const PointerEvent& event) override;

    // How far (in the content's parent units) the content must move to lie back within the
    // viewport's edges at `position`; zero when it does, or without a content or viewport.
    Vec2 OverflowOffset(Vec2 position) const;

  private:
    WidgetRect* View() const;
    Vec2 ContentPosition() const;
    void SetContentPosition(Vec2 position);
    // Screen pixels to the content's parent units.
    Vec2 ScreenToContentUnits(Vec2 pixels) const;

    Vec2 velocity_{};
    Vec2 previousPosition_{};
    Vec2 dragStartContent_{};
    Vec2 dragStartPointer_{};
    bool dragging_ = false;
    int dragFinger_ = 0;
};

}  // namespace engine
