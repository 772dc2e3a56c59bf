#pragma once

#include <cstdint>
#include <map>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/types.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/widget_rect.hpp"

namespace engine {

class SceneObject;

enum class PointerPhase { Hover, Began, Moved, Ended, Canceled };

// Turns this frame's touches and mouse into widget pointer events.
//
// Hit testing (WidgetsUnder): every root object with a RootCanvas, lowest sortingOrder first,
// then each tree in hierarchy order (a parent before its children, earlier siblings before later
// ones) is the draw order; the widgets under a point are returned topmost (last drawn) first. A
// widget is an object active in the hierarchy with a WidgetRect that contains the point and an
// enabled Graphic whose raycastTarget is set, with no enabled canvas group above it that stops
// blocking raycasts, and inside every enabled RectMask above it. An input blocker is a full-screen
// Graphic (a transparent Image will do) whose canvas group's blocksRaycasts switches it: while it
// blocks it is the topmost widget everywhere and receives every press.
//
// Dispatch: the topmost widget takes the events (see PointerHandler for which object gets which).
// Touches are tracked by finger id; when a frame has no touches the mouse drives finger
// kMousePointerId; a mouse that neither moves nor changes its button sends nothing, and a frame
// whose pointer went both down and up is a quick click: the press, then the release. A touch that
// disappears without ending is cancelled: up, no click, exit.
//
// Hook order: the system runs its frame hook before ordinary components (kHookOrder, set on
// creation), so that a press in a frame is handled before game code reads that frame's input.
class WidgetEventSystem : public Component {
  public:
    static constexpr int kHookOrder = -1000;

    // Screen pixels a press must move before it becomes a drag.
    float dragThreshold = 10.0f;

    void OnCreate() override;
    void OnFrame() override;

    // Every widget under a screen point, topmost first.
    std::vector<SceneObject*> WidgetsUnder(Vec2 screenPoint) const;
    // Whether finger `fingerId` (kMousePointerId for the mouse) is over a widget right now.
    bool IsPointerOverWidget(std::int32_t fingerId) const;

    // One pointer's state for this frame; OnFrame feeds it from engine::Input.
    void ProcessPointer(std::int32_t fingerId, PointerPhase phase, Vec2 position);

  private:
    struct PointerRecord {
        Vec2 pressPosition{};
        Vec2 lastPosition{};
        bool pressed = false;
        bool eligibleForClick = false;
        bool dragging = false;
        Ref<SceneObject> pressTarget;
        Ref<SceneObject> dragTarget;
        std::vector<Ref<SceneObject>> hovered;  // the topmost widget and its ancestors
        // The same objects as raw pointers, to compare a frame's chain without locking each Ref.
        std::vector<SceneObject*> hoveredObjects;
    };

    // The rectangle of enabled masks above a widget; `any` false: no mask above.
    struct HitClip {
        bool any = false;
        LocalRect box;
        bool Contains(Vec2 p) const { return !any || box.Contains(p); }
    };
    // A widget that a point can hit, with its world rectangle and the clip of the masks above it.
    struct HitCandidate {
        SceneObject* object = nullptr;
        LocalRect box;
        HitClip clip;
    };
    struct RootEntry {
        int sortingOrder = 0;
        std::size_t creation = 0;
        SceneObject* root = nullptr;
    };

    // Every widget that can be hit, in draw order, into `out`; `roots` is scratch.
    void GatherCandidates(std::vector<HitCandidate>& out, std::vector<RootEntry>& roots) const;
    void Gather(SceneObject& object, bool blocks, const HitClip& parentClip,
                const WorldPlacement* parent, const LocalRect& parentRect,
                std::vector<HitCandidate>& out) const;
    // Which of the component types the hit test reads `component` is, as bits.
    std::uint8_t KindsOf(const Component& component) const;
    // The topmost widget under a point, from the candidates gathered for this frame.
    SceneObject* TopWidgetAt(Vec2 point);

    template <class H, class Hook>
    void Deliver(SceneObject* object, Hook hook);

    void UpdateHover(PointerRecord& record, SceneObject* top, const PointerEvent& event);
    void ExitAll(PointerRecord& record, const PointerEvent& event);
    void Release(PointerRecord& record, SceneObject* top, const PointerEvent& event, bool click);

    std::map<std::int32_t, PointerRecord> pointers_;
    Vec2 lastPointerPosition_{};

    // The candidates stay valid within one OnFrame only while no handler has run: a handler may
    // open a popup, move or destroy widgets. Outside OnFrame every pointer gathers afresh.
    bool inFrame_ = false;
    bool candidatesValid_ = false;
    std::vector<HitCandidate> candidates_;
    std::vector<RootEntry> rootScratch_;
    std::vector<std::int32_t> seenScratch_;
    std::vector<std::pair<std::int32_t, Vec2>> lostScratch_;
    // Component kinds by dynamic type, so that a walk of the tree needs no dynamic_cast per
    // component (a miss, for a type seen first, asks dynamic_cast once).
    mutable std::unordered_map<const std::type_info*, std::uint8_t> kinds_;
};

}  // namespace engine
