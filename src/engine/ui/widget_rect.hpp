#pragma once

#include <array>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"

namespace engine {

// An axis-aligned rectangle in an object's local space, in canvas units.
struct LocalRect {
    Vec2 min{};
    Vec2 max{};
    Vec2 Size() const { return max - min; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
};

// Where an object sits in the world: SceneObject::Position() and LossyScale().
struct WorldPlacement {
    Vec3 position{};
    Vec3 scale{1.0f, 1.0f, 1.0f};
};

// The rectangle of a UI object, placed inside its parent's rectangle.
//
// Units. Rectangles, anchored positions and size deltas are canvas units. The object's transform
// (SceneObject::localPosition, localScale) is the truth for where the rectangle sits: its pivot is
// at the object's local origin, so the local position is the pivot's place in the parent's local
// space, and the anchored position is derived from it (pivot's offset from the anchor reference
// point). World space is canvas space times the lossy scale of the object, and the root canvas
// (RootCanvas) sits at the world origin with pivot (0, 0) and scale s = its scale factor, so:
//
//   world (x, y) = root canvas units (u, v) × s      screen pixels = world (x, y)
//
// i.e. world units are screen pixels, origin bottom-left, y up, which is what the orthographic main
// camera looking along +z shows by default. With a 1280 × 800 reference on a 1280 × 800 screen,
// s = 1 and canvas units, world units and screen pixels all coincide. z is never used by widgets.
//
// Layout, as the common widget toolkits do it: with the parent's rectangle P (size Ps),
//   size            = Ps × (anchorMax − anchorMin) + sizeDelta
//   anchorReference = P.min + Ps × (anchorMin + (anchorMax − anchorMin) × pivot)
//   localPosition   = anchorReference + anchoredPosition
// An object whose parent has no WidgetRect is placed in a zero-size rectangle at the parent's
// origin (so its anchored position is its local position and its size is its size delta).
//
// The setters that change a rectangle's size or pivot keep the anchored positions of every
// WidgetRect below it (re-placing their local positions), as a resized parent does in the common
// toolkits. Moving the object's local position directly, or re-parenting it, moves the rectangle
// and so changes its anchored position.
class WidgetRect : public Component {
  public:
    // The fields a scene file may set (src/engine/engine_fields.cpp).
    const FieldTable& Fields() const override;

    Vec2 AnchorMin() const { return anchorMin_; }
    Vec2 AnchorMax() const { return anchorMax_; }
    Vec2 Pivot() const { return pivot_; }
    Vec2 SizeDelta() const { return sizeDelta_; }
    Vec2 AnchoredPosition() const;

    // Each keeps the anchored position and the size delta of this rectangle.
    void SetAnchorMin(Vec2 anchor);
    void SetAnchorMax(Vec2 anchor);
    void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
    void SetPivot(Vec2 pivot);
    void SetSizeDelta(Vec2 sizeDelta);
    void SetAnchoredPosition(Vec2 position);
    // Sets the size delta so that the rectangle has this size under its current anchors.
    void SetSize(Vec2 size);

    // Size in canvas units (width, height).
    Vec2 RectSize() const;
    // The rectangle in the object's own local space (the pivot at the origin).
    LocalRect Rect() const;
    // Local corners, and the world corners: bottom-left, top-left, top-right, bottom-right.
    std::array<Vec3, 4> GetLocalCorners() const;
    std::array<Vec3, 4> GetWorldCorners() const;
    // Whether a world point (x, y) = screen pixel lies in the rectangle (edges included).
    bool ContainsWorldPoint(Vec2 point) const;
    // A world point in this rectangle's local space (relative to the pivot); a zero scale gives 0.
    Vec2 WorldToLocal(Vec2 point) const;

    // The rectangle of the parent's WidgetRect, or the zero rectangle at the parent's origin.
    LocalRect ParentRect() const;

    // For walks down a tree that carry each parent's values instead of recomputing them up the
    // chain for every object; each gives exactly what the call named computes.
    // Rect(), given ParentRect().
    LocalRect RectWithin(const LocalRect& parentRect) const;
    // GetWorldCorners(), given Rect() and the object's placement.
    static std::array<Vec3, 4> WorldCorners(const LocalRect& rect, const WorldPlacement& placement);
    // The world rectangle ContainsWorldPoint tests, from the world corners (min and max ordered:
    // a negative scale may flip them).
    static LocalRect WorldBox(const std::array<Vec3, 4>& worldCorners);
    // WorldBox(WorldCorners(rect, placement)), from the two opposite corners alone.
    static LocalRect WorldBox(const LocalRect& rect, const WorldPlacement& placement);

  private:
    Vec2 AnchorReference() const;
    // Runs `change` while the anchored positions of every rectangle below stay as they were.
    template <class Change>
    void KeepingDescendants(Change change);

    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 sizeDelta_{100.0f, 100.0f};
};

}  // namespace engine
