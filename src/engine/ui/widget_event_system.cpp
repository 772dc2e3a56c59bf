/*
 * Turns the frame's touches and mouse state into enter, exit, down, up, click and drag calls.
 * OnFrame gives each finger a phase and passes it to ProcessPointer, which finds the topmost
 * widget, updates the hover and then acts on the phase. What a finger pressed, drags and hovers is
 * kept in pointers_ between frames. The press and drag targets are chosen when the press begins
 * and stay until Release closes it, or until a drag takes the press away from its widget. Hooks
 * may change the scene, so targets are looked up again before a call.
 */
#include "engine/ui/widget_event_system.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

struct Clip {
    bool any = false;  // false: no mask above
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool Contains(Vec2 p) const {
        // The edges count as inside. Masks that do not overlap leave a min above its max, and then
        // no point passes.
        return !any || (p.x >= minX && p.x <= maxX && p.y >= minY && p.y <= maxY);
    }
};

Clip Narrow(Clip clip, const WidgetRect& rect) {
    const auto c = rect.GetWorldCorners();
    const float minX = std::min(c[0].x, c[2].x), maxX = std::max(c[0].x, c[2].x);
    const float minY = std::min(c[0].y, c[2].y), maxY = std::max(c[0].y, c[2].y);
    if (!clip.any) {
        return {true, minX, minY, maxX, maxY};
    }
    return {true, std::max(clip.minX, minX), std::max(clip.minY, minY), std::min(clip.maxX, maxX),
            std::min(clip.maxY, maxY)};
}

// Appends the objects under the point in drawing order, so the last entry is the topmost. Children
// are visited even where the parent is missed, since they may reach beyond its rectangle.
void CollectHits(SceneObject& object, Vec2 point, bool blocks, Clip clip,
                 std::vector<SceneObject*>& drawOrder) {
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const CanvasGroup* group : object.GetComponents<CanvasGroup>()) {
        if (group->Enabled()) {
            // A group that ignores its parents starts again from true, so it can receive hits
            // inside a group that blocks none. Otherwise one false on the way down holds for the
            // subtree.
            blocks = (group->ignoreParentGroups ? true : blocks) && group->blocksRaycasts;
        }
    }
    const WidgetRect* rect = object.GetComponent<WidgetRect>();
    if (blocks && rect != nullptr && clip.Contains(point) && rect->ContainsWorldPoint(point)) {
        for (const Graphic* graphic : object.GetComponents<Graphic>()) {
            if (graphic->Enabled() && graphic->raycastTarget) {
                // One entry per object is enough, however many of its graphics could be hit.
                drawOrder.push_back(&object);
                break;
            }
        }
    }
    if (rect != nullptr) {
        if (const RectMask* mask = object.GetComponent<RectMask>(); mask && mask->Enabled()) {
            // Narrowed only after the object's own test, so this affects the children alone.
            clip = Narrow(clip, *rect);
        }
    }
    for (SceneObject* child : object.Children()) {
        CollectHits(*child, point, blocks, clip, drawOrder);
    }
}

// The object itself or its nearest ancestor with an active, enabled component implementing H.
template <class H>
SceneObject* HandlerAbove(SceneObject* object) {
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            // The handler interfaces are not derived from Component, so they are found by a
            // dynamic cast across the object's bases.
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
                return o;
            }
        }
    }
    return nullptr;
}

// Calls `hook` on every active, enabled component of `object` implementing H.
template <class H, class Hook>
void Deliver(SceneObject* object, Hook hook) {
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    // The receivers are gathered before the first call, because a hook may add or remove
    // components and upset a loop over the live list.
    std::vector<Ref<Component>> receivers;
    for (const auto& c : object->Components()) {
        if (dynamic_cast<H*>(c.get()) != nullptr) {
            receivers.emplace_back(c.get());
        }
    }
    for (const Ref<Component>& ref : receivers) {
        Component* c = ref.Get();
        // Checked just before the call, so a component that an earlier hook disabled is passed
        // over.
        if (c != nullptr && c->IsActiveAndEnabled()) {
            hook(*dynamic_cast<H*>(c));
        }
    }
}

float Distance(Vec2 a, Vec2 b) {
    return std::sqrt((a - b).SqrMagnitude());
}

}  // namespace

void WidgetEventSystem::OnCreate() {
    GetWorld().SetHookOrder<WidgetEventSystem>(kHookOrder);
}

std::vector<SceneObject*> WidgetEventSystem::WidgetsUnder(Vec2 screenPoint) const {
    std::vector<SceneObject*> roots;
    for (SceneObject* root : GetWorld().Roots()) {
        if (root->GetComponent<RootCanvas>() != nullptr) {
            roots.push_back(root);
        }
    }
    // Roots() lists in creation order; a stable sort keeps it among equal sorting orders.
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        return a->GetComponent<RootCanvas>()->sortingOrder <
               b->GetComponent<RootCanvas>()->sortingOrder;
    });
    std::vector<SceneObject*> hits;
    for (SceneObject* root : roots) {
        const RootCanvas* canvas = root->GetComponent<RootCanvas>();
        if (canvas->Enabled()) {
            CollectHits(*root, screenPoint, true, Clip{}, hits);
        }
    }
    // Turns drawing order into hit order; ProcessPointer takes the first entry as the topmost
    // widget.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

bool WidgetEventSystem::IsPointerOverWidget(std::int32_t fingerId) const {
    const auto it = pointers_.find(fingerId);
    // The hover chain begins with the topmost widget itself, so this also holds over a widget
    // without any pointer handler.
    return it != pointers_.end() && !it->second.hovered.empty() && it->second.hovered[0];
}

void WidgetEventSystem::OnFrame() {
    const Input& input = GetWorld().GetInput();
    std::set<std::int32_t> seen;
    const int touchCount = input.TouchCount();
    for (int i = 0; i < touchCount; ++i) {
        const Touch touch = input.GetTouch(i);
        PointerPhase phase = PointerPhase::Moved;
        switch (touch.phase) {
            case TouchPhase::Began:
                phase = PointerPhase::Began;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                phase = PointerPhase::Moved;
                break;
            case TouchPhase::Ended:
                phase = PointerPhase::Ended;
                break;
            case TouchPhase::Canceled:
                phase = PointerPhase::Canceled;
                break;
        }
        seen.insert(touch.fingerId);
        ProcessPointer(touch.fingerId, phase, touch.position);
    }
    // Fingers that vanished without an end (a lost touch) are cancelled.
    std::vector<std::pair<std::int32_t, Vec2>> lost;
    // Collected first, because ProcessPointer erases the finger's record and would break a loop
    // over pointers_.
    for (const auto& [id, record] : pointers_) {
        if (id != kMousePointerId && !seen.contains(id)) {
            lost.emplace_back(id, record.lastPosition);
        }
    }
    for (const auto& [id, position] : lost) {
        ProcessPointer(id, PointerPhase::Canceled, position);
    }
    const Vec2 pointer = input.PointerPosition();
    const bool pointerMoved = !(pointer == lastPointerPosition_);
    // Updated in touch frames too, so that the place where the last finger lifted does not look
    // like mouse movement in the next frame.
    lastPointerPosition_ = pointer;
    // The mouse is ignored while touches exist, so that one contact is not reported under two
    // finger ids.
    if (touchCount == 0) {
        if (input.PointerDown()) {
            ProcessPointer(kMousePointerId, PointerPhase::Began, pointer);
            // A quick click: pressed and released within the frame, so the release follows.
            if (input.PointerUp()) {
                ProcessPointer(kMousePointerId, PointerPhase::Ended, pointer);
            }
        } else if (input.PointerUp()) {
            ProcessPointer(kMousePointerId, PointerPhase::Ended, pointer);
        } else if (input.PointerHeld()) {
            ProcessPointer(kMousePointerId, PointerPhase::Moved, pointer);
        } else if (pointerMoved) {
            // A pointer that merely rests is no news: on a touch screen it is where the last
            // finger lifted, and hovering there would enter the widget the finger just left.
            ProcessPointer(kMousePointerId, PointerPhase::Hover, pointer);
        }
    }
}

void WidgetEventSystem::ProcessPointer(std::int32_t fingerId, PointerPhase phase, Vec2 position) {
    auto found = pointers_.find(fingerId);
    if (found == pointers_.end()) {
        if (phase == PointerPhase::Ended || phase == PointerPhase::Canceled) {
            return;  // an end without a start: nothing was pressed
        }
        PointerRecord fresh;
        // Starting from the current position makes the first delta zero.
        fresh.pressPosition = position;
        fresh.lastPosition = position;
        found = pointers_.emplace(fingerId, std::move(fresh)).first;
    }
    PointerRecord& record = found->second;
    if (phase == PointerPhase::Began && record.pressed) {
        // A new press while one is open (a missed end): close the old one first, without click.
        Release(record, nullptr, PointerEvent{fingerId, position, record.pressPosition, {}}, false);
    }
    // Looked up after the old press is closed, because its hooks may have moved or removed
    // widgets.
    const std::vector<SceneObject*> hits = WidgetsUnder(position);
    SceneObject* top = hits.empty() ? nullptr : hits.front();
    // The delta needs the previous position, so the record is updated only afterwards.
    PointerEvent event{fingerId, position, record.pressPosition, position - record.lastPosition};
    record.lastPosition = position;

    // Done before the phase is handled, so a widget receives its enter before the down of the same
    // frame.
    UpdateHover(record, top, event);

    switch (phase) {
        case PointerPhase::Hover:
            break;
        case PointerPhase::Began: {
            record.pressed = true;
            record.pressPosition = position;
            // The event was built with the record's earlier press position and movement, neither
            // of which belongs to this new press.
            event.pressPosition = position;
            event.delta = {};
            record.eligibleForClick = true;
            record.dragging = false;
            // The two targets are searched for separately and may differ: a press on a button
            // inside a scroll view goes to the button, while a drag goes to the view.
            record.pressTarget = HandlerAbove<PointerHandler>(top);
            record.dragTarget = HandlerAbove<DragHandler>(top);
            Deliver<PointerHandler>(record.pressTarget.Get(),
                                    [&](PointerHandler& h) { h.OnPointerDown(event); });
            break;
        }
        case PointerPhase::Moved: {
            if (!record.pressed) {
                break;
            }
            // The distance is taken from the press, not from the last frame, so slow movement adds
            // up: with a threshold of 10, steps of 3 pixels in one direction begin the drag at the
            // fourth.
            if (!record.dragging && record.dragTarget &&
                Distance(position, record.pressPosition) >= dragThreshold) {
                record.dragging = true;
                Deliver<DragHandler>(record.dragTarget.Get(),
                                     [&](DragHandler& h) { h.OnBeginDrag(event); });
                // A press target other than the dragged object gets its up now and loses the
                // click. If one object handles both, its press stays open until Release.
                if (record.pressTarget.Get() != record.dragTarget.Get()) {
                    Deliver<PointerHandler>(record.pressTarget.Get(),
                                            [&](PointerHandler& h) { h.OnPointerUp(event); });
                    // Keeps Release from delivering a second up to the same widget.
                    record.pressTarget.Reset();
                    record.eligibleForClick = false;
                }
            }
            // Not an else branch: the frame that begins the drag also delivers its first OnDrag.
            if (record.dragging) {
                Deliver<DragHandler>(record.dragTarget.Get(),
                                     [&](DragHandler& h) { h.OnDrag(event); });
            }
            break;
        }
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            // A cancelled press still gets its up and the end of its drag, but no click.
            Release(record, top, event, phase == PointerPhase::Ended);
            break;
    }

    const bool touchOver = fingerId != kMousePointerId &&
                           (phase == PointerPhase::Ended || phase == PointerPhase::Canceled);
    // A lifted finger hovers over nothing, so its record goes and a reused id starts afresh. The
    // mouse keeps its record because it stays on the screen. Nothing may use `record` after the
    // erase.
    if (touchOver) {
        ExitAll(record, event);
        pointers_.erase(fingerId);
    }
}

void WidgetEventSystem::Release(PointerRecord& record, SceneObject* top, const PointerEvent& event,
                                bool click) {
    if (!record.pressed) {
        return;
    }
    record.pressed = false;
    SceneObject* pressed = record.pressTarget.Get();
    Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
    // The handlers are compared, not the widgets hit, so a press on a button's label that ends on
    // its icon still clicks the button.
    if (click && record.eligibleForClick && pressed != nullptr &&
        HandlerAbove<PointerHandler>(top) == pressed) {
        Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerClick(event); });
    }
    // The drag ends last, after the up and a possible click.
    if (record.dragging) {
        Deliver<DragHandler>(record.dragTarget.Get(), [&](DragHandler& h) { h.OnEndDrag(event); });
    }
    record.dragging = false;
    record.eligibleForClick = false;
    record.pressTarget.Reset();
    record.dragTarget.Reset();
}

void WidgetEventSystem::UpdateHover(PointerRecord& record, SceneObject* top,
                                    const PointerEvent& event) {
    // Runs from the topmost widget up to its root, so a parent counts as hovered while the pointer
    // is over a child.
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = top; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
    }
    const auto contains = [](const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.Get() == o; });
    };
    // The record is switched to the new chain before any hook runs, so a hook that calls
    // IsPointerOverWidget sees the current state.
    const std::vector<Ref<SceneObject>> old = record.hovered;
    record.hovered = chain;
    for (const Ref<SceneObject>& ref : old) {  // deepest first
        // Objects in both chains hear nothing: moving from a button's label to its icon exits the
        // label and enters the icon, but leaves the button alone.
        if (SceneObject* o = ref.Get(); o != nullptr && !contains(chain, o)) {
            Deliver<PointerHandler>(o, [&](PointerHandler& h) { h.OnPointerExit(event); });
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {  // outermost first
        if (SceneObject* o = it->Get(); o != nullptr && !contains(old, o)) {
            Deliver<PointerHandler>(o, [&](PointerHandler& h) { h.OnPointerEnter(event); });
        }
    }
}

void WidgetEventSystem::ExitAll(PointerRecord& record, const PointerEvent& event) {
    const std::vector<Ref<SceneObject>> old = std::move(record.hovered);
    // Emptied before the hooks run, so the finger already counts as over no widget when they are
    // called.
    record.hovered.clear();
    for (const Ref<SceneObject>& ref : old) {
        Deliver<PointerHandler>(ref.Get(), [&](PointerHandler& h) { h.OnPointerExit(event); });
    }
}

}  // namespace engine
