/*
 * Moves the content's local position, first by dragging and then by a glide or a spring.
 * OnBeginDrag stores where pointer and content started, and OnDrag places the content from the
 * total travel since then, while OnFrame only samples the velocity. Once OnEndDrag clears the
 * drag, OnFrame moves the content itself with that velocity. Both paths take their edge correction
 * from OverflowOffset, which compares world bounds and answers in the content's parent units.
 */
#include "engine/ui/scroll_view.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/world.hpp"

namespace engine {

namespace {

// A parent axis scaled to zero thus yields no movement instead of an infinite one.
float DivideOrZero(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

// The resistance of an elastic edge: the further past it, the less the content follows.
float RubberDelta(float overStretch, float viewSize) {
    if (!(viewSize > 0.0f)) {
        return 0.0f;
    }
    // Grows ever more slowly towards viewSize: 100 past the edge of a 400 view gives (1 - 1 /
    // 1.1375) × 400, about 48.
    const float magnitude =
        (1.0f - 1.0f / (std::abs(overStretch) * 0.55f / viewSize + 1.0f)) * viewSize;
    return std::copysign(magnitude, overStretch);
}

struct Bounds {
    float minX, minY, maxX, maxY;
};

// Takes two opposite corners and sorts them, so a negative scale still gives min below max.
Bounds WorldBounds(const WidgetRect& rect) {
    const auto c = rect.GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}

// The move (world units) that brings [min, max] back within [viewMin, viewMax]; content shorter
// than the view is first widened to it around its pivot, so it rests at its pivot's side.
float AxisOverflow(float min, float max, float viewMin, float viewMax, float pivot) {
    // Content at 10..70 in a view of 0..100 with pivot 1 has an excess of 40 and widens to
    // -30..70. The result is 30, which puts the real content at 40..100, flush with the far edge.
    const float excess = (viewMax - viewMin) - (max - min);
    if (excess > 0.0f) {
        min -= excess * pivot;
        max += excess * (1.0f - pivot);
    }
    // After the widening the range is at least as long as the view, so only one of the two gaps
    // can be open.
    if (min > viewMin) {
        return viewMin - min;
    }
    if (max < viewMax) {
        return viewMax - max;
    }
    return 0.0f;
}

}  // namespace

void ScrollView::OnCreate() {
    previousPosition_ = ContentPosition();
}

WidgetRect* ScrollView::View() const {
    if (WidgetRect* rect = viewport.Get()) {
        return rect;
    }
    return Object().GetComponent<WidgetRect>();
}

Vec2 ScrollView::ContentPosition() const {
    const WidgetRect* rect = content.Get();
    if (rect == nullptr) {
        return {};
    }
    const Vec3 local = rect->Object().localPosition;
    return {local.x, local.y};
}

void ScrollView::SetContentPosition(Vec2 position) {
    if (WidgetRect* rect = content.Get()) {
        rect->Object().localPosition.x = position.x;
        rect->Object().localPosition.y = position.y;
    }
}

Vec2 ScrollView::ScreenToContentUnits(Vec2 pixels) const {
    const WidgetRect* rect = content.Get();
    const SceneObject* parent = rect != nullptr ? rect->Object().Parent() : nullptr;
    const Vec3 scale = parent != nullptr ? parent->LossyScale() : Vec3{1.0f, 1.0f, 1.0f};
    return {DivideOrZero(pixels.x, scale.x), DivideOrZero(pixels.y, scale.y)};
}

Vec2 ScrollView::OverflowOffset(Vec2 position) const {
    const WidgetRect* rect = content.Get();
    const WidgetRect* view = View();
    if (rect == nullptr || view == nullptr || movementType == ScrollMovement::Unrestricted) {
        return {};
    }
    const SceneObject* parent = rect->Object().Parent();
    const Vec3 scale = parent != nullptr ? parent->LossyScale() : Vec3{1.0f, 1.0f, 1.0f};
    // The content is not moved to test a position; its current bounds are shifted by the
    // difference, scaled from parent units to world units.
    const Vec2 shift = position - ContentPosition();
    Bounds b = WorldBounds(*rect);
    b.minX += shift.x * scale.x;
    b.maxX += shift.x * scale.x;
    b.minY += shift.y * scale.y;
    b.maxY += shift.y * scale.y;
    const Bounds v = WorldBounds(*view);
    const Vec2 pivot = rect->Pivot();
    Vec2 offset{};
    if (horizontal) {
        offset.x = DivideOrZero(AxisOverflow(b.minX, b.maxX, v.minX, v.maxX, pivot.x), scale.x);
    }
    if (vertical) {
        offset.y = DivideOrZero(AxisOverflow(b.minY, b.maxY, v.minY, v.maxY, pivot.y), scale.y);
    }
    return offset;
}

void ScrollView::OnBeginDrag(const PointerEvent& event) {
    // A second finger cannot take over a drag that is under way.
    if (dragging_ || content.IsGone()) {
        return;
    }
    dragging_ = true;
    dragFinger_ = event.fingerId;
    dragStartPointer_ = event.pressPosition;  // the threshold's distance counts too
    dragStartContent_ = ContentPosition();
    // Without this the first velocity sample would include movement from before the drag.
    previousPosition_ = dragStartContent_;
    velocity_ = {};
}

void ScrollView::OnDrag(const PointerEvent& event) {
    if (!dragging_ || event.fingerId != dragFinger_) {
        return;
    }
    // Measured from the start of the drag, not from the last event, so the edge correction is not
    // applied on top of an earlier one.
    const Vec2 moved = ScreenToContentUnits(event.position - dragStartPointer_);
    Vec2 position = dragStartContent_;
    if (horizontal) {
        position.x += moved.x;
    }
    if (vertical) {
        position.y += moved.y;
    }
    const Vec2 offset = OverflowOffset(position);
    if (movementType == ScrollMovement::Clamped) {
        position = position + offset;
    } else if (movementType == ScrollMovement::Elastic) {
        const WidgetRect* view = View();
        const Vec2 viewSize = view != nullptr ? view->RectSize() : Vec2{};
        // The content goes back to the edge first, then past it again by the damped amount.
        // Dragged 100 beyond a 400 view, it ends about 48 beyond.
        position = position + offset;
        position.x -= RubberDelta(offset.x, viewSize.x);
        position.y -= RubberDelta(offset.y, viewSize.y);
    }
    SetContentPosition(position);
}

void ScrollView::OnEndDrag(const PointerEvent& event) {
    if (event.fingerId == dragFinger_) {
        dragging_ = false;
    }
}

void ScrollView::OnFrame() {
    const float dt = GetWorld().Time().unscaledDeltaTime;
    // The velocity sample below divides by dt, so a frame without elapsed time is skipped.
    if (!(dt > 0.0f) || content.IsGone()) {
        return;
    }
    // Also drops a velocity set from outside along a disabled axis.
    if (!horizontal) {
        velocity_.x = 0.0f;
    }
    if (!vertical) {
        velocity_.y = 0.0f;
    }
    Vec2 position = ContentPosition();
    if (!dragging_) {
        const Vec2 offset = OverflowOffset(position);
        float* axes[2] = {&position.x, &position.y};
        float* velocities[2] = {&velocity_.x, &velocity_.y};
        const float offsets[2] = {offset.x, offset.y};
        for (int axis = 0; axis < 2; ++axis) {
            float& p = *axes[axis];
            float& v = *velocities[axis];
            if (movementType == ScrollMovement::Elastic && offsets[axis] != 0.0f) {
                // Spring back to the edge, ending exactly on it.
                const float rate = 3.0f / std::max(elasticity, 0.001f);
                // The exponential makes the return independent of the frame rate. With elasticity
                // 0.1 the rate is 30, so a frame of 1/60 s covers 1 - exp(-0.5), about 39 % of the
                // remaining way.
                const float step = offsets[axis] * (1.0f - std::exp(-rate * dt));
                p += std::abs(offsets[axis] - step) < 0.5f ? offsets[axis] : step;
                v = 0.0f;
            } else if (inertia) {
                // Raised to dt so that short and long frames decay alike: at 0.135, a speed of
                // 1000 is 135 after one second.
                v *= std::pow(decelerationRate, dt);
                // The decay only approaches zero, so a speed below one unit per second counts as
                // stopped.
                if (std::abs(v) < 1.0f) {
                    v = 0.0f;
                }
                p += v * dt;
            } else {
                v = 0.0f;
            }
        }
        // The glide may have crossed an edge in this step; the content returns to it and loses its
        // speed on that axis only.
        if (movementType == ScrollMovement::Clamped) {
            const Vec2 back = OverflowOffset(position);
            if (back.x != 0.0f) {
                velocity_.x = 0.0f;
            }
            if (back.y != 0.0f) {
                velocity_.y = 0.0f;
            }
            position = position + back;
        }
        SetContentPosition(position);
    } else if (inertia) {
        // While dragged the velocity follows the content's recent movement.
        const Vec2 measured = (position - previousPosition_) * (1.0f / dt);
        // Smooths out jitter: at 1/60 s a sample counts for a sixth. The cap keeps frames longer
        // than 0.1 s from overshooting the measured value.
        const float blend = std::min(1.0f, dt * 10.0f);
        velocity_ = velocity_ + (measured - velocity_) * blend;
    }
    previousPosition_ = ContentPosition();
}

}  // namespace engine
