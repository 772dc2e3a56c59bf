/*
 * Scales a canvas to the screen and, when the screen's density is known, rearranges or shrinks
 * widgets that overhang it. Apply() does a whole layout: it undoes the previous fitting, measures
 * the smallest button, derives the scale from it, sizes the canvas and then fits the content. The
 * fitting steps record a widget's old state in fitted_ before changing it, and the next layout
 * begins by restoring from that list. OnFrame() repeats the layout when the screen's size or
 * density has changed.
 */
#include "engine/ui/root_canvas.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/animation/animator.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

bool FillsItsParent(const WidgetRect& rect) {
    return rect.AnchorMin() == Vec2{0.0f, 0.0f} && rect.AnchorMax() == Vec2{1.0f, 1.0f} &&
           rect.SizeDelta() == Vec2{0.0f, 0.0f};
}

struct Bounds {
    // The limits start inverted, so the first point added sets both of them, and Empty() can tell
    // that none was added.
    Vec2 min{1e30f, 1e30f};
    Vec2 max{-1e30f, -1e30f};
    void Add(Vec2 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
    }
    bool Empty() const { return min.x > max.x; }
};

Vec2 Times(Vec2 a, Vec2 b) {
    return {a.x * b.x, a.y * b.y};
}

// The rectangles of `node` and everything below it, where `offset` + `scale` × q maps the node's
// local point q into the space being measured.
void Extend(const SceneObject& node, Vec2 offset, Vec2 scale, Bounds& bounds) {
    // A node without a WidgetRect adds nothing itself, but its children are still measured.
    if (const WidgetRect* rect = node.GetComponent<WidgetRect>()) {
        const LocalRect local = rect->Rect();
        bounds.Add(offset + Times(scale, local.min));
        bounds.Add(offset + Times(scale, local.max));
    }
    for (const SceneObject* child : node.Children()) {
        const Vec2 position{child->localPosition.x, child->localPosition.y};
        // Composes the child's own mapping with the parent's: offset 100 and scale 2 with a child
        // at 10 scaled by 0.5 give offset 120 and scale 1.
        Extend(*child, offset + Times(scale, position),
               Times(scale, {child->localScale.x, child->localScale.y}), bounds);
    }
}

// The largest factor, at most 1, by which a scaling about `pivot` brings [low, high] inside
// [0, size] on one axis; 1 when the pivot itself lies outside (shrinking cannot help).
float FitFactor(float pivot, float low, float high, float size, float margin = 0.0f) {
    if (pivot < margin || pivot > size - margin) {
        return 1.0f;
    }
    float factor = 1.0f;
    // With pivot 50, low -50 and size 100 the factor is 50 / 100 = 0.5, which brings the low edge
    // to 0; a margin of 10 makes it 40 / 100 = 0.4.
    if (low < margin && pivot - low > 0.0f) {
        factor = std::min(factor, (pivot - margin) / (pivot - low));
    }
    if (high > size - margin && high - pivot > 0.0f) {
        factor = std::min(factor, (size - margin - pivot) / (high - pivot));
    }
    return factor;
}

// A widget that must shrink keeps this share of the canvas free at its edges, room for the
// buttons in it that grow back to a finger's size.
constexpr float kFitMargin = 0.03f;

// Walks the whole subtree, without `object` itself. A `smallest` of 0 means none found yet.
// Buttons with stretched anchors are left out, because their size delta alone is not their size.
void SmallestButtonBelow(const SceneObject& object, float& smallest) {
    for (const SceneObject* child : object.Children()) {
        const WidgetRect* rect = child->GetComponent<WidgetRect>();
        if (rect != nullptr && child->GetComponent<Button>() != nullptr &&
            rect->AnchorMin() == rect->AnchorMax()) {
            const float side = std::min(rect->SizeDelta().x, rect->SizeDelta().y);
            if (side > 0.0f && (smallest <= 0.0f || side < smallest)) {
                smallest = side;
            }
        }
        SmallestButtonBelow(*child, smallest);
    }
}

}  // namespace

RootCanvas& RootCanvas::Create(World& world, std::string name) {
    SceneObject& object = world.CreateObject(std::move(name));
    // The WidgetRect has to be there before the canvas lays out: Apply() looks it up and, without
    // it, only warns.
    object.AddComponent<WidgetRect>();
    RootCanvas& canvas = object.AddComponent<RootCanvas>();
    canvas.Apply();
    return canvas;
}

void RootCanvas::SetReferenceResolution(Vec2 resolution) {
    referenceResolution_ = resolution;
    Apply();
}

void RootCanvas::SetMatchWidthOrHeight(float match) {
    match_ = std::clamp(match, 0.0f, 1.0f);
    Apply();
}

void RootCanvas::OnCreate() {
    Apply();
}

// The first-frame flag is tested first, so it is cleared whatever the other comparisons give.
// Later frames compare against the values Apply() recorded, and an unchanged screen causes no new
// layout.
void RootCanvas::OnFrame() {
    // The first frame lays out once more: the widgets of the scene exist by then, to be fitted.
    if (std::exchange(firstFrame_, false) || ScreenSize() != laidOutFor_ ||
        GetWorld().GetScreen().pixelsPerMillimetre != laidOutDensity_) {
        Apply();
    }
}

// A density of 0 turns off everything beyond plain scaling: no swapped reference, no minimum
// button size, no moved or shrunk widgets.
bool RootCanvas::Fits() const {
    return GetWorld().GetScreen().pixelsPerMillimetre > 0.0f;
}

float RootCanvas::SmallestButtonUnits() const {
    float smallest = 0.0f;
    SmallestButtonBelow(Object(), smallest);
    return smallest;
}

Vec2 RootCanvas::ScreenSize() const {
    const Screen& screen = GetWorld().GetScreen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float RootCanvas::ScaleFactor() const {
    const Vec2 screen = ScreenSize();
    Vec2 reference = referenceResolution_;
    // The logarithms and divisions below need positive sizes; the negated form also turns NaN
    // away.
    if (!(reference.x > 0.0f && reference.y > 0.0f && screen.x > 0.0f && screen.y > 0.0f)) {
        return 1.0f;
    }
    const bool fits = Fits();
    // A reference of 1920 x 1080 on a 1080 x 1920 screen is turned to 1080 x 1920, giving scale 1
    // instead of a mix of two very different ratios.
    if (fits && (screen.y > screen.x) != (reference.y > reference.x)) {
        std::swap(reference.x, reference.y);
    }
    const float logWidth = std::log(screen.x / reference.x);
    const float logHeight = std::log(screen.y / reference.y);
    // Blending logarithms gives a geometric mix of the two ratios: ratios 2 and 4 with match 0.5
    // give about 2.83, not 3.
    float scale = std::exp(logWidth + (logHeight - logWidth) * match_);
    if (fits) {
        // The smaller ratio wins, so that the whole reference area stays on the screen.
        scale = std::min({scale, screen.x / reference.x, screen.y / reference.y});
        if (smallestButtonUnits_ > 0.0f) {
            const float pixelsPerMillimetre = GetWorld().GetScreen().pixelsPerMillimetre;
            // This minimum comes last and may exceed the ratios above. The canvas then has fewer
            // units than the reference, and FitContent() deals with what overhangs.
            scale = std::max(
                scale, kMinimumButtonMillimetres * pixelsPerMillimetre / smallestButtonUnits_);
        }
    }
    return scale;
}

Vec2 RootCanvas::ScreenToCanvas(Vec2 screenPixels) const {
    // No offset is needed, since Apply() puts the canvas origin at the screen's origin. The factor
    // is a positive exponential or 1, so the division holds.
    return screenPixels * (1.0f / ScaleFactor());
}

Vec2 RootCanvas::CanvasToScreen(Vec2 canvasUnits) const {
    return canvasUnits * ScaleFactor();
}

void RootCanvas::Apply() {
    SceneObject& object = Object();
    const Vec2 screenSize = ScreenSize();
    // Recorded before the early return below, so a canvas without a WidgetRect warns once per
    // layout and not in every frame.
    laidOutFor_ = screenSize;
    laidOutDensity_ = GetWorld().GetScreen().pixelsPerMillimetre;
    // Must come before measuring: buttons enlarged by the last fitting would otherwise count with
    // their enlarged size.
    RestoreFitted();
    // ScaleFactor() reads this value, so it has to be set first.
    smallestButtonUnits_ = Fits() ? SmallestButtonUnits() : 0.0f;
    const float s = ScaleFactor();
    object.localScale = {s, s, 1.0f};
    object.localPosition = {0.0f, 0.0f, object.localPosition.z};
    WidgetRect* rect = object.GetComponent<WidgetRect>();
    if (rect == nullptr) {
        GetWorld().GetLog().Warning("RootCanvas on '" + object.Name() + "' has no WidgetRect");
        return;
    }
    rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    rect->SetPivot({0.0f, 0.0f});
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // Dividing by the scale makes the scaled canvas cover the screen: 1920 pixels at scale 1.5 are
    // 1280 units.
    rect->SetSizeDelta(screenSize * (1.0f / s));
    if (Fits()) {
        FitContent();
    }
}

void RootCanvas::RestoreFitted() {
    // The latest first: a widget fitted twice gets its very own place back.
    for (auto it = fitted_.rbegin(); it != fitted_.rend(); ++it) {
        // Widgets that have gone since the last layout are skipped. Only buttons that were grown
        // carry a size delta to put back.
        if (SceneObject* target = it->object.Get(); target != nullptr && !target->IsDestroyed()) {
            target->localPosition = it->position;
            target->localScale = it->scale;
            if (WidgetRect* rect = target->GetComponent<WidgetRect>(); rect && it->sizeDelta) {
                rect->SetSizeDelta(*it->sizeDelta);
            }
        }
    }
    fitted_.clear();
}

// Breaks a too wide row of buttons into several rows instead of shrinking it. All checks come
// before the first change, so a false result leaves the row untouched and the caller may shrink
// it.
bool RootCanvas::WrapRow(SceneObject& row, float width) {
    // Equal buttons side by side, evenly spaced: a palette.
    std::vector<SceneObject*> cells;
    for (SceneObject* child : row.Children()) {
        if (child->GetComponent<Button>() != nullptr &&
            child->GetComponent<WidgetRect>() != nullptr) {
            cells.push_back(child);
        }
    }
    if (cells.size() < 4 || smallestButtonUnits_ <= 0.0f) {
        return false;
    }
    // Spacing is judged between neighbours, so the cells must be in order from left to right,
    // whatever their order as children.
    std::sort(cells.begin(), cells.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->localPosition.x < b->localPosition.x;
    });
    const float step = cells[1]->localPosition.x - cells[0]->localPosition.x;
    const Vec2 cellSize = cells[0]->GetComponent<WidgetRect>()->RectSize();
    for (std::size_t i = 1; i < cells.size(); ++i) {
        if (std::abs(cells[i]->localPosition.y - cells[0]->localPosition.y) > 0.5f ||
            std::abs(cells[i]->localPosition.x - cells[i - 1]->localPosition.x - step) > 0.5f ||
            cells[i]->GetComponent<WidgetRect>()->RectSize() != cellSize) {
            return false;
        }
    }
    const float rowScale = std::min(row.localScale.x, row.localScale.y);
    // Only when shrinking the row would make its buttons smaller than the smallest button.
    const auto count = static_cast<float>(cells.size());
    // The scale at which the row would just fit. Ten cells 80 wide at step 100 span 980; in a
    // width of 600 that is about 0.61, so the buttons would drop to 49 units.
    const float shrunk = width / (step * (count - 1.0f) + cellSize.x) * rowScale;
    if (!(step > 0.0f) || shrunk * std::min(cellSize.x, cellSize.y) >= smallestButtonUnits_) {
        return false;
    }
    // Pressed and chosen colours grow: the rows keep a tenth of the width free.
    const int perRow =
        std::max(1, static_cast<int>((width * 0.9f / rowScale - cellSize.x) / step) + 1);
    // Rounds up. In that example (540 - 80) / 100 allows 5 cells per row, and ten cells take 2
    // rows.
    const int rows = (static_cast<int>(cells.size()) + perRow - 1) / perRow;
    const float centre = (cells.front()->localPosition.x + cells.back()->localPosition.x) * 0.5f;
    // Keeps the horizontal gap between rows too: step 100 with cells of 80 x 60 leaves 20, so rows
    // lie 80 apart.
    const float rowGap = step - cellSize.x + cellSize.y;
    for (int r = 0; r < rows; ++r) {
        const int first = r * perRow;
        const int inRow = std::min(perRow, static_cast<int>(cells.size()) - first);
        for (int i = 0; i < inRow; ++i) {
            SceneObject& cell = *cells[static_cast<std::size_t>(first + i)];
            fitted_.push_back({&cell, cell.localPosition, cell.localScale, std::nullopt});
            // Centres each row by its own count, so a short last row of two at step 100 sits at
            // -50 and +50 from the centre.
            cell.localPosition.x = centre + (static_cast<float>(i) - (inRow - 1) * 0.5f) * step;
            // The last row keeps its height and the earlier ones stack above it.
            cell.localPosition.y += static_cast<float>(rows - 1 - r) * rowGap;
        }
    }
    return true;
}

// Enlarges the buttons below a widget that was shrunk by `factor`, so that they stay usable by a
// finger. The size delta grows, not the scale.
void RootCanvas::GrowButtonsBack(SceneObject& shrunk, float factor) {
    if (smallestButtonUnits_ <= 0.0f) {
        return;
    }
    for (SceneObject* child : shrunk.Children()) {
        WidgetRect* rect = child->GetComponent<WidgetRect>();
        if (rect != nullptr && child->GetComponent<Button>() != nullptr &&
            rect->AnchorMin() == rect->AnchorMax()) {
            const Vec2 size = rect->SizeDelta();
            const float side = std::min(size.x, size.y) * factor;
            if (side > 0.0f && side < smallestButtonUnits_) {
                fitted_.push_back({child, child->localPosition, child->localScale, size});
                // With a smallest size of 80 and factor 0.5, a 100 x 120 button has side 50 and
                // becomes 160 x 192, which shows as 80 x 96.
                rect->SetSizeDelta(size * (smallestButtonUnits_ / side));
            }
        }
        GrowButtonsBack(*child, factor);
    }
}

void RootCanvas::FitContent() {
    const Vec2 size = Object().GetComponent<WidgetRect>()->RectSize();
    // Down the chain of widgets that fill the canvas; each other widget is measured and fitted.
    std::vector<SceneObject*> filling{&Object()};
    while (!filling.empty()) {
        SceneObject* parent = filling.back();
        filling.pop_back();
        const WidgetRect* parentRect = parent->GetComponent<WidgetRect>();
        // A filling widget's rectangle is the canvas: its local point q is canvas point q - min.
        const Vec2 origin = Vec2{0.0f, 0.0f} - parentRect->Rect().min;
        for (SceneObject* child : parent->Children()) {
            const WidgetRect* rect = child->GetComponent<WidgetRect>();
            // Its whole subtree is passed over with it.
            if (rect == nullptr) {
                continue;
            }
            if (FillsItsParent(*rect)) {
                filling.push_back(child);
                continue;
            }
            // A popup's animation drives the scale of its panel (open at 1, closed at 0): such a
            // panel is measured open, and its popup is shrunk instead.
            const bool animated =
                parent != &Object() && parent->GetComponent<Animator>() != nullptr;
            // The child scales about this point, so the fit factors are measured from it.
            const Vec2 pivot = origin + Vec2{child->localPosition.x, child->localPosition.y};
            Bounds bounds;
            Extend(*child, pivot,
                   animated ? Vec2{1.0f, 1.0f} : Vec2{child->localScale.x, child->localScale.y},
                   bounds);
            if (bounds.Empty()) {
                continue;
            }
            // This first test uses no margin, so widgets that already fit are left alone.
            // WrapRow() is tried only when shrinking would be needed, and its success replaces the
            // shrinking.
            if (std::min(FitFactor(pivot.x, bounds.min.x, bounds.max.x, size.x),
                         FitFactor(pivot.y, bounds.min.y, bounds.max.y, size.y)) >= 1.0f ||
                WrapRow(*child, size.x)) {
                continue;
            }
            // On a 1000 x 600 canvas the margin is 18: a widget with pivot 500 reaching left to
            // -100 gets (500 - 18) / 600, about 0.8.
            const float margin = kFitMargin * std::min(size.x, size.y);
            const float factor =
                std::min(FitFactor(pivot.x, bounds.min.x, bounds.max.x, size.x, margin),
                         FitFactor(pivot.y, bounds.min.y, bounds.max.y, size.y, margin));
            SceneObject& shrunk = animated ? *parent : *child;
            fitted_.push_back({&shrunk, shrunk.localPosition, shrunk.localScale, std::nullopt});
            shrunk.localScale.x *= factor;
            shrunk.localScale.y *= factor;
            if (animated) {
                // The popup's other layers (its backdrop) still cover the screen.
                for (SceneObject* layer : parent->Children()) {
                    const WidgetRect* layerRect = layer->GetComponent<WidgetRect>();
                    if (layerRect != nullptr && FillsItsParent(*layerRect)) {
                        fitted_.push_back(
                            {layer, layer->localPosition, layer->localScale, std::nullopt});
                        // Cancels the parent's shrinking: 0.8 on the popup times 1.25 here is 1
                        // again.
                        layer->localScale.x /= factor;
                        layer->localScale.y /= factor;
                    }
                }
            }
            GrowButtonsBack(*child, factor);
        }
    }
}

}  // namespace engine
