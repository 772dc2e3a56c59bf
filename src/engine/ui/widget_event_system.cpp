/*
 * Walks the widget trees into a flat list of hit boxes and turns each finger's or the mouse's
 * state into enter, exit, down, up, click and drag calls on the objects found there. OnFrame feeds
 * ProcessPointer, which picks the top widget, updates the hover chain and then acts on the phase,
 * with Release closing a press. Calls to handlers go through Deliver, which also drops the cached
 * candidate list because a hook may change the tree. What has to outlast a single call sits in one
 * PointerRecord per finger id, which holds its targets as Refs so that objects destroyed by a hook
 * read as null.
 */
#include "engine/ui/widget_event_system.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

namespace {

// Powers of two, so that one byte can hold several kinds for a type that derives from more than
// one of these classes.
enum Kind : std::uint8_t {
    kCanvasGroup = 1,
    kWidgetRect = 2,
    kGraphic = 4,
    kRectMask = 8,
    kRootCanvas = 16,
};

// The object itself or its nearest ancestor with an active, enabled component implementing H.
template <class H>
SceneObject* HandlerAbove(SceneObject* object) {
    // An object whose handler is disabled is passed over and the walk goes on to its parent. A
    // null object gives null, so callers may pass the result of a hit test that found nothing.
    for (SceneObject* o = object; o != nullptr; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            if (!c->IsDestroyed() && c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) {
                return o;
            }
        }
    }
    return nullptr;
}

float Distance(Vec2 a, Vec2 b) {
    return std::sqrt((a - b).SqrMagnitude());
}

}  // namespace

void WidgetEventSystem::OnCreate() {
    GetWorld().SetHookOrder<WidgetEventSystem>(kHookOrder);
}

// Looks the answer up by the component's dynamic type and works it out on the first meeting. The
// cache is mutable, so even the const hit tests write to it.
std::uint8_t WidgetEventSystem::KindsOf(const Component& component) const {
    const std::type_info* type = &typeid(component);
    if (const auto found = kinds_.find(type); found != kinds_.end()) {
        return found->second;
    }
    const Component* c = &component;
    std::uint8_t kinds = 0;
    // dynamic_cast also accepts derived classes: a Text gets kGraphic (4) because it derives from
    // Graphic. The bits are what entitles Gather and GatherCandidates to use a plain static_cast
    // afterwards.
    kinds |= dynamic_cast<const CanvasGroup*>(c) != nullptr ? kCanvasGroup : 0;
    kinds |= dynamic_cast<const WidgetRect*>(c) != nullptr ? kWidgetRect : 0;
    kinds |= dynamic_cast<const Graphic*>(c) != nullptr ? kGraphic : 0;
    kinds |= dynamic_cast<const RectMask*>(c) != nullptr ? kRectMask : 0;
    kinds |= dynamic_cast<const RootCanvas*>(c) != nullptr ? kRootCanvas : 0;
    kinds_.emplace(type, kinds);
    return kinds;
}

// One pass over the object's components reads what four GetComponent(s) calls would: the canvas
// groups in order, the first rectangle, any enabled raycast target, the first mask.
void WidgetEventSystem::Gather(SceneObject& object, bool blocks, const HitClip& parentClip,
                               const WorldPlacement* parent, const LocalRect& parentRect,
                               std::vector<HitCandidate>& out) const {
    // Returning here leaves out the whole subtree, so nothing below an inactive or destroyed
    // object can be hit.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    const WidgetRect* rect = nullptr;
    const RectMask* mask = nullptr;
    bool target = false;
    for (const auto& component : object.Components()) {
        const Component& c = *component;
        if (c.IsDestroyed()) {
            continue;
        }
        const std::uint8_t kinds = KindsOf(c);
        // Groups apply in component order. With blocks false from above, a group with
        // blocksRaycasts set still yields false, unless ignoreParentGroups restarts from true. As
        // blocks is passed by value, the result reaches this object and its descendants but not
        // its siblings.
        if ((kinds & kCanvasGroup) != 0 && c.Enabled()) {
            const auto& group = static_cast<const CanvasGroup&>(c);
            blocks = (group.ignoreParentGroups ? true : blocks) && group.blocksRaycasts;
        }
        // Unlike the graphic and the group, the rectangle counts even when its component is
        // disabled, since children are placed within it.
        if ((kinds & kWidgetRect) != 0 && rect == nullptr) {
            rect = static_cast<const WidgetRect*>(&c);
        }
        if ((kinds & kGraphic) != 0 && c.Enabled() &&
            static_cast<const Graphic&>(c).raycastTarget) {
            target = true;
        }
        if ((kinds & kRectMask) != 0 && mask == nullptr) {
            mask = static_cast<const RectMask*>(&c);
        }
    }
    // Position() and LossyScale(), the position carried down from the parent.
    const WorldPlacement placement{
        parent != nullptr ? parent->position + Vec3::Scale(parent->scale, object.localPosition)
                          : object.localPosition,
        object.LossyScale()};
    HitClip clip = parentClip;
    // Without a WidgetRect this stays a default LocalRect, and the children are then resolved
    // against that rather than against the grandparent's rectangle.
    LocalRect own{};
    if (rect != nullptr) {
        own = rect->RectWithin(parentRect);
        const bool masks = mask != nullptr && mask->Enabled();
        // The world box is worked out only for an object that can be hit or that masks its
        // children; others just pass their rectangle and placement down.
        if ((blocks && target) || masks) {
            const LocalRect box = WidgetRect::WorldBox(own, placement);
            if (blocks && target) {
                // Stored with the clip of the masks above; the object's own mask is folded in
                // below, for its descendants.
                out.push_back({&object, box, clip});
            }
            if (masks) {
                // The first mask sets the clip and later ones intersect with it: x from 0 to 100
                // met by a mask from 60 to 150 leaves 60 to 100. Masks that don't overlap, such as
                // 0 to 50 and 60 to 100, leave a min of 60 above a max of 50.
                clip = !clip.any ? HitClip{true, box}
                                 : HitClip{true,
                                           {{std::max(clip.box.min.x, box.min.x),
                                             std::max(clip.box.min.y, box.min.y)},
                                            {std::min(clip.box.max.x, box.max.x),
                                             std::min(clip.box.max.y, box.max.y)}}};
            }
        }
    }
    // Children follow their parent in the list, in sibling order; reading the list backwards for
    // the topmost hit depends on this. The placement passed by pointer lives on this call's stack,
    // which outlasts the recursion.
    for (SceneObject* child : object.Children()) {
        Gather(*child, blocks, clip, &placement, own, out);
    }
}

void WidgetEventSystem::GatherCandidates(std::vector<HitCandidate>& out,
                                         std::vector<RootEntry>& roots) const {
    out.clear();
    roots.clear();
    // Does not look at Enabled: a root with a disabled canvas is still listed and sorted, and is
    // skipped just before its tree is gathered.
    const auto rootCanvasOf = [this](const SceneObject& object) -> const RootCanvas* {
        for (const auto& c : object.Components()) {
            if (!c->IsDestroyed() && (KindsOf(*c) & kRootCanvas) != 0) {
                return static_cast<const RootCanvas*>(c.get());
            }
        }
        return nullptr;
    };
    for (SceneObject* root : GetWorld().Roots()) {
        if (const RootCanvas* canvas = rootCanvasOf(*root)) {
            // roots.size() is read before the entry is added, so canvases are numbered 0, 1, 2 in
            // creation order. std::sort is not stable and needs this number to settle equal
            // sorting orders.
            roots.push_back({canvas->sortingOrder, roots.size(), root});
        }
    }
    // Roots() lists in creation order, which stays the order among equal sorting orders.
    std::sort(roots.begin(), roots.end(), [](const RootEntry& a, const RootEntry& b) {
        return a.sortingOrder != b.sortingOrder ? a.sortingOrder < b.sortingOrder
                                                : a.creation < b.creation;
    });
    for (const RootEntry& entry : roots) {
        // The lookup can't give null here, as only roots with a canvas were listed and no hook
        // runs in between. The tree starts out blocking, unclipped and without a parent placement.
        if (rootCanvasOf(*entry.root)->Enabled()) {
            Gather(*entry.root, true, HitClip{}, nullptr, LocalRect{}, out);
        }
    }
}

std::vector<SceneObject*> WidgetEventSystem::WidgetsUnder(Vec2 screenPoint) const {
    // Local lists keep this const query apart from candidates_, so a hook may call it without
    // disturbing the frame's cached list; each call walks the trees anew.
    std::vector<HitCandidate> candidates;
    std::vector<RootEntry> roots;
    GatherCandidates(candidates, roots);
    std::vector<SceneObject*> hits;
    for (auto it = candidates.rbegin(); it != candidates.rend(); ++it) {
        if (it->clip.Contains(screenPoint) && it->box.Contains(screenPoint)) {
            hits.push_back(it->object);
        }
    }
    return hits;
}

SceneObject* WidgetEventSystem::TopWidgetAt(Vec2 point) {
    // Within a frame, several resting fingers share one gathering until a hook runs. Outside
    // OnFrame the list is rebuilt on each call and left marked invalid, because its raw object
    // pointers may not outlive later changes to the tree.
    if (!inFrame_ || !candidatesValid_) {
        GatherCandidates(candidates_, rootScratch_);
        candidatesValid_ = inFrame_;
    }
    for (auto it = candidates_.rbegin(); it != candidates_.rend(); ++it) {
        if (it->clip.Contains(point) && it->box.Contains(point)) {
            return it->object;
        }
    }
    return nullptr;
}

// Calls `hook` on every active, enabled component of `object` implementing H, in component order;
// the receivers are fixed before the first call, as a hook may add or remove components.
template <class H, class Hook>
void WidgetEventSystem::Deliver(SceneObject* object, Hook hook) {
    // Null is expected: targets come from Ref::Get, which gives null once the object is gone.
    if (object == nullptr || object->IsDestroyed()) {
        return;
    }
    // Up to four receivers need no heap allocation. The fifth, with index 4, goes to
    // moreReceivers[0], which is what the subtraction of kInline below undoes.
    constexpr std::size_t kInline = 4;
    std::array<Ref<Component>, kInline> inlineReceivers;
    std::vector<Ref<Component>> moreReceivers;
    std::size_t count = 0;
    for (const auto& c : object->Components()) {
        if (dynamic_cast<H*>(c.get()) != nullptr) {
            if (count < kInline) {
                inlineReceivers[count] = Ref<Component>(c.get());
            } else {
                moreReceivers.emplace_back(c.get());
            }
            ++count;
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = (i < kInline ? inlineReceivers[i] : moreReceivers[i - kInline]).Get();
        // Checked right before each call rather than while collecting, so a component that an
        // earlier hook destroyed or disabled is left out.
        if (c != nullptr && c->IsActiveAndEnabled()) {
            // Cleared before the hook, so that a hit test made inside it sees the hook's own
            // changes, and again after it, as such a test may have filled the list before further
            // changes.
            candidatesValid_ = false;
            hook(*dynamic_cast<H*>(c));
            candidatesValid_ = false;
        }
    }
}

bool WidgetEventSystem::IsPointerOverWidget(std::int32_t fingerId) const {
    const auto it = pointers_.find(fingerId);
    // Reads the chain stored by the last processed event without a new hit test. Entry 0 is the
    // topmost widget; if that has been destroyed since, the answer is false even though its
    // ancestors are still listed.
    return it != pointers_.end() && !it->second.hovered.empty() && it->second.hovered[0];
}

void WidgetEventSystem::OnFrame() {
    inFrame_ = true;
    candidatesValid_ = false;
    const Input& input = GetWorld().GetInput();
    std::vector<std::int32_t>& seen = seenScratch_;
    seen.clear();
    const int touchCount = input.TouchCount();
    for (int i = 0; i < touchCount; ++i) {
        const Touch touch = input.GetTouch(i);
        PointerPhase phase = PointerPhase::Moved;
        switch (touch.phase) {
            case TouchPhase::Began:
                phase = PointerPhase::Began;
                break;
            case TouchPhase::Moved:
            // A resting finger is processed as a move too, so widgets that slide under it get
            // enter and exit, and a drag in progress keeps getting OnDrag with a zero delta.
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
        seen.push_back(touch.fingerId);
        ProcessPointer(touch.fingerId, phase, touch.position);
    }
    // Fingers that vanished without an end (a lost touch) are cancelled.
    std::vector<std::pair<std::int32_t, Vec2>>& lost = lostScratch_;
    // The lost ids are copied out first because cancelling a touch erases its record, which would
    // break the loop over pointers_. The mouse is exempt, as it never appears among the touches.
    lost.clear();
    for (const auto& [id, record] : pointers_) {
        if (id != kMousePointerId && std::find(seen.begin(), seen.end(), id) == seen.end()) {
            lost.emplace_back(id, record.lastPosition);
        }
    }
    for (const auto& [id, position] : lost) {
        ProcessPointer(id, PointerPhase::Canceled, position);
    }
    const Vec2 pointer = input.PointerPosition();
    const bool pointerMoved = !(pointer == lastPointerPosition_);
    // Updated in frames with touches as well, so the position a lifted finger leaves behind does
    // not count as mouse movement in the next frame.
    lastPointerPosition_ = pointer;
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
    inFrame_ = false;
    candidatesValid_ = false;
}

void WidgetEventSystem::ProcessPointer(std::int32_t fingerId, PointerPhase phase, Vec2 position) {
    auto found = pointers_.find(fingerId);
    if (found == pointers_.end()) {
        if (phase == PointerPhase::Ended || phase == PointerPhase::Canceled) {
            return;  // an end without a start: nothing was pressed
        }
        PointerRecord fresh;
        fresh.pressPosition = position;
        fresh.lastPosition = position;
        // Hooks may bring in other fingers while the reference below is held; std::map keeps
        // references to its elements valid across insertions.
        found = pointers_.emplace(fingerId, std::move(fresh)).first;
    }
    PointerRecord& record = found->second;
    if (phase == PointerPhase::Began && record.pressed) {
        // A new press while one is open (a missed end): close the old one first, without click.
        Release(record, nullptr, PointerEvent{fingerId, position, record.pressPosition, {}}, false);
    }
    // Tested after the old press is closed, since the hooks of that release may have changed what
    // lies under the pointer.
    SceneObject* top = TopWidgetAt(position);
    // The delta needs the previous position, so the event is built before lastPosition is
    // overwritten.
    PointerEvent event{fingerId, position, record.pressPosition, position - record.lastPosition};
    record.lastPosition = position;

    // Runs before the phase is handled, so a widget gets its enter before its press, and on
    // release the exits of widgets left behind come before the up.
    UpdateHover(record, top, event);

    switch (phase) {
        case PointerPhase::Hover:
            break;
        case PointerPhase::Began: {
            record.pressed = true;
            record.pressPosition = position;
            event.pressPosition = position;
            event.delta = {};
            record.eligibleForClick = true;
            record.dragging = false;
            // The two targets are looked up separately and may differ: for a button inside a
            // ScrollView the press goes to the button and the drag to the view.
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
            // Measured from the press, not from the last event, so slow movement adds up. With the
            // default threshold of 10, an offset of (6, 8) has length 10 and starts the drag,
            // while (6, 7), about 9.2, does not.
            if (!record.dragging && record.dragTarget &&
                Distance(position, record.pressPosition) >= dragThreshold) {
                record.dragging = true;
                Deliver<DragHandler>(record.dragTarget.Get(),
                                     [&](DragHandler& h) { h.OnBeginDrag(event); });
                // When the drag belongs to another object, the pressed one is released now and
                // loses its click, so scrolling a list by one of its buttons does not click the
                // button. When both are the same object, the press stays open and can still end in
                // a click.
                if (record.pressTarget.Get() != record.dragTarget.Get()) {
                    Deliver<PointerHandler>(record.pressTarget.Get(),
                                            [&](PointerHandler& h) { h.OnPointerUp(event); });
                    record.pressTarget.Reset();
                    record.eligibleForClick = false;
                }
            }
            // Also reached in the event that started the drag, so OnBeginDrag is followed at once
            // by an OnDrag with the same position and delta.
            if (record.dragging) {
                Deliver<DragHandler>(record.dragTarget.Get(),
                                     [&](DragHandler& h) { h.OnDrag(event); });
            }
            break;
        }
        case PointerPhase::Ended:
        case PointerPhase::Canceled:
            Release(record, top, event, phase == PointerPhase::Ended);
            break;
    }

    const bool touchOver = fingerId != kMousePointerId &&
                           (phase == PointerPhase::Ended || phase == PointerPhase::Canceled);
    if (touchOver) {
        // Must come before the erase, because record refers into the map. The mouse keeps its
        // record, and with it its hover state, after a release.
        ExitAll(record, event);
        pointers_.erase(fingerId);
    }
}

void WidgetEventSystem::Release(PointerRecord& record, SceneObject* top, const PointerEvent& event,
                                bool click) {
    if (!record.pressed) {
        return;
    }
    // Cleared before any hook runs, so that a nested Release of the same record returns at once.
    record.pressed = false;
    SceneObject* pressed = record.pressTarget.Get();
    Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerUp(event); });
    // Compares handler objects, not the widgets hit: pressing a button's label and letting go over
    // its icon still clicks, provided both resolve to the button.
    if (click && record.eligibleForClick && pressed != nullptr &&
        HandlerAbove<PointerHandler>(top) == pressed) {
        Deliver<PointerHandler>(pressed, [&](PointerHandler& h) { h.OnPointerClick(event); });
    }
    // The drag ends after the up and a possible click, and also when the pointer is cancelled, so
    // each delivered begin is matched by an attempt to deliver an end.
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
    // Mostly the pointer stays over the same widgets: then nothing enters or leaves.
    // (A Ref reads as `walk` when its target still lives, is `walk` and is not destroyed.)
    std::size_t same = 0;
    SceneObject* walk = top;
    // The expiry test must precede the raw comparison: the address of a freed object may have been
    // given to a new one, which would then pass for the old.
    while (walk != nullptr && same < record.hovered.size() &&
           !record.hovered[same].Weak().expired() && record.hoveredObjects[same] == walk &&
           !walk->IsDestroyed()) {
        walk = walk->Parent();
        ++same;
    }
    // Both chains must be used up. A null walk alone could mean that the old chain was longer, and
    // a full count alone that the new one is.
    if (walk == nullptr && same == record.hovered.size()) {
        return;
    }
    std::vector<Ref<SceneObject>> chain;
    for (SceneObject* o = top; o != nullptr; o = o->Parent()) {
        chain.emplace_back(o);
    }
    const auto contains = [](const std::vector<Ref<SceneObject>>& list, SceneObject* o) {
        return std::any_of(list.begin(), list.end(), [o](const auto& r) { return r.Get() == o; });
    };
    // The record takes the new chain before any hook runs, so IsPointerOverWidget already answers
    // for the new position inside enter and exit. If the pointer goes from a label to its parent
    // button, only the label exits; the button and its ancestors are in both lists and hear
    // nothing.
    const std::vector<Ref<SceneObject>> old = record.hovered;
    record.hovered = chain;
    record.hoveredObjects.clear();
    for (SceneObject* c = top; c != nullptr; c = c->Parent()) {
        record.hoveredObjects.push_back(c);
    }
    for (const Ref<SceneObject>& ref : old) {  // deepest first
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
    // A moved-from vector has unspecified contents, hence the explicit clear. Both lists are
    // emptied together to keep their indices matched, and before the exits, so that hooks already
    // find nothing hovered.
    record.hovered.clear();
    record.hoveredObjects.clear();
    for (const Ref<SceneObject>& ref : old) {
        Deliver<PointerHandler>(ref.Get(), [&](PointerHandler& h) { h.OnPointerExit(event); });
    }
}

}  // namespace engine
