#pragma once

#include <cstdint>

#include "engine/core/types.hpp"

namespace engine {

// The finger id the mouse (or the primary pointer of a device without touches) is reported with.
inline constexpr std::int32_t kMousePointerId = -1;

// One pointer event, as the WidgetEventSystem delivers it.
struct PointerEvent {
    std::int32_t fingerId = kMousePointerId;
    Vec2 position{};       // screen pixels now
    Vec2 pressPosition{};  // screen pixels where the press began
    Vec2 delta{};          // screen pixels moved since the previous frame
};

// Pointer hooks of a widget. A component that implements them (besides deriving from Component)
// receives them on its object when that object, or the nearest ancestor that has such a
// component, is the topmost widget under the pointer:
//   OnPointerEnter / OnPointerExit   the pointer came over / left the object (or a child of it);
//                                    a touch that lifts also leaves, after up and click
//   OnPointerDown                    a press began over it
//   OnPointerUp                      that press ended, wherever the pointer is then
//   OnPointerClick                   the press ended over the same object it began on
// Each finger is tracked on its own; the mouse is finger kMousePointerId.
class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
};

// Drag hooks: a press that moves further than the drag threshold over an object with a drag
// handler (or a child of it) drags that object. Once a drag begins, the pressed widget gets its
// OnPointerUp at once and no click, so a button inside a scroll view does not fire when scrolled.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnEndDrag(const PointerEvent&) {}
};

}  // namespace engine
