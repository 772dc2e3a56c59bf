/*
 * Works out where a UI rectangle sits from its anchors, pivot, size delta and the parent's
 * rectangle, and moves the object when these change. Nothing computed is cached: reads climb the
 * parent chain through ParentRect and Rect afresh. The object's local position is what is stored,
 * so setters that alter anchors, pivot or size note anchored positions first, change the fields,
 * then write local positions back. World queries scale and shift the local rectangle, without any
 * rotation.
 */
#include "engine/ui/widget_rect.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/scene_object.hpp"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

float DivideOrZero(float a, float b) {
    return b != 0.0f ? a / b : 0.0f;
}

// Passes through objects without a WidgetRect, so rectangles deeper down are recorded too. It has
// to run before the change, while the parents' rectangles are still the old ones.
void CollectBelow(const SceneObject& object, std::vector<std::pair<WidgetRect*, Vec2>>& out) {
    for (SceneObject* child : object.Children()) {
        if (WidgetRect* rect = child->GetComponent<WidgetRect>()) {
            out.emplace_back(rect, rect->AnchoredPosition());
        }
        CollectBelow(*child, out);
    }
}

}  // namespace

// Looks at the direct parent alone: one without a WidgetRect ends the climb, even if another sits
// higher up.
LocalRect WidgetRect::ParentRect() const {
    const SceneObject* parent = Object().Parent();
    if (parent == nullptr) {
        return {};
    }
    if (const WidgetRect* rect = parent->GetComponent<WidgetRect>()) {
        return rect->Rect();
    }
    return {};
}

Vec2 WidgetRect::RectSize() const {
    const Vec2 parentSize = ParentRect().Size();
    return Mul(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
}

LocalRect WidgetRect::Rect() const {
    return RectWithin(ParentRect());
}

// The negative pivot offset puts the pivot at local zero. With a parent 400 wide, anchors 0 to 1,
// size delta -20 and pivot 0.25, the width is 380 and x runs from -95 to 285.
LocalRect WidgetRect::RectWithin(const LocalRect& parentRect) const {
    const Vec2 size = Mul(parentRect.Size(), anchorMax_ - anchorMin_) + sizeDelta_;
    const Vec2 min{-pivot_.x * size.x, -pivot_.y * size.y};
    return {min, min + size};
}

// Example in x: parent min -200 and width 400, anchors 0.25 to 0.75 and pivot 0 give -200 + 400 ×
// 0.25 = -100.
Vec2 WidgetRect::AnchorReference() const {
    const LocalRect parent = ParentRect();
    const Vec2 anchor = anchorMin_ + Mul(anchorMax_ - anchorMin_, pivot_);
    return parent.min + Mul(parent.Size(), anchor);
}

Vec2 WidgetRect::AnchoredPosition() const {
    const Vec3 local = Object().localPosition;
    return Vec2{local.x, local.y} - AnchorReference();
}

void WidgetRect::SetAnchoredPosition(Vec2 position) {
    const Vec2 local = AnchorReference() + position;
    Object().localPosition.x = local.x;
    Object().localPosition.y = local.y;
}

template <class Change>
void WidgetRect::KeepingDescendants(Change change) {
    std::vector<std::pair<WidgetRect*, Vec2>> below;
    CollectBelow(Object(), below);
    change();
    // Pre-order: each parent is final before its children are placed in it.
    for (auto& [rect, anchored] : below) {
        rect->SetAnchoredPosition(anchored);
    }
}

void WidgetRect::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
    // Read before the fields change: afterwards the same local position would be measured from the
    // new reference point.
    const Vec2 anchored = AnchoredPosition();
    KeepingDescendants([&] {
        anchorMin_ = anchorMin;
        anchorMax_ = anchorMax;
        SetAnchoredPosition(anchored);
    });
}

void WidgetRect::SetAnchorMin(Vec2 anchor) {
    SetAnchors(anchor, anchorMax_);
}

void WidgetRect::SetAnchorMax(Vec2 anchor) {
    SetAnchors(anchorMin_, anchor);
}

void WidgetRect::SetPivot(Vec2 pivot) {
    const Vec2 anchored = AnchoredPosition();
    KeepingDescendants([&] {
        pivot_ = pivot;
        SetAnchoredPosition(anchored);
    });
}

void WidgetRect::SetSizeDelta(Vec2 sizeDelta) {
    // This object's own local position stays right, as AnchorReference does not read the size
    // delta.
    KeepingDescendants([&] { sizeDelta_ = sizeDelta; });
}

void WidgetRect::SetSize(Vec2 size) {
    // Undoes the size formula: parent 400 wide, anchors 0 to 1 and a wanted width of 300 give a
    // delta of -100.
    const Vec2 parentSize = ParentRect().Size();
    SetSizeDelta(size - Mul(parentSize, anchorMax_ - anchorMin_));
}

namespace {
std::array<Vec3, 4> CornersOf(const LocalRect& r) {
    return {Vec3{r.min.x, r.min.y, 0.0f}, Vec3{r.min.x, r.max.y, 0.0f},
            Vec3{r.max.x, r.max.y, 0.0f}, Vec3{r.max.x, r.min.y, 0.0f}};
}
}  // namespace

std::array<Vec3, 4> WidgetRect::GetLocalCorners() const {
    return CornersOf(Rect());
}

std::array<Vec3, 4> WidgetRect::GetWorldCorners() const {
    return WorldCorners(Rect(), {Object().Position(), Object().LossyScale()});
}

std::array<Vec3, 4> WidgetRect::WorldCorners(const LocalRect& rect,
                                             const WorldPlacement& placement) {
    std::array<Vec3, 4> corners = CornersOf(rect);
    for (Vec3& corner : corners) {
        corner = placement.position + Vec3::Scale(placement.scale, corner);
    }
    return corners;
}

LocalRect WidgetRect::WorldBox(const LocalRect& rect, const WorldPlacement& placement) {
    // A scale of -1 at position 100 sends x from -50 and 20 to 150 and 80; the ordering below
    // makes that 80 to 150.
    const Vec3 c0 =
        placement.position + Vec3::Scale(placement.scale, {rect.min.x, rect.min.y, 0.0f});
    const Vec3 c2 =
        placement.position + Vec3::Scale(placement.scale, {rect.max.x, rect.max.y, 0.0f});
    return {{std::min(c0.x, c2.x), std::min(c0.y, c2.y)},
            {std::max(c0.x, c2.x), std::max(c0.y, c2.y)}};
}

LocalRect WidgetRect::WorldBox(const std::array<Vec3, 4>& c) {
    // Corners 0 and 2 are opposite.
    return {{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y)},
            {std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)}};
}

Vec2 WidgetRect::WorldToLocal(Vec2 point) const {
    const Vec3 origin = Object().Position();
    const Vec3 scale = Object().LossyScale();
    return {DivideOrZero(point.x - origin.x, scale.x), DivideOrZero(point.y - origin.y, scale.y)};
}

bool WidgetRect::ContainsWorldPoint(Vec2 point) const {
    return WorldBox(GetWorldCorners()).Contains(point);
}

}  // namespace engine
