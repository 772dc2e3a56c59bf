/*
 * Sets up a small UI world in which tests can place widgets by plain pixel coordinates and feed
 * them touch or mouse input. UiTest builds the canvas and the event system, and its helpers create
 * widgets, query what lies under a point and make input frames for the runner. Each frame stepped
 * through the runner reaches the event system, which calls the hooks of PointerJournal components,
 * and these append to the one journal that a test then compares.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/ui/image.hpp"
#include "engine/ui/pointer_handler.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"
#include "support/world_fixture.hpp"

namespace fp::test {

// Writes every pointer hook it receives as "<object>:<hook>#<finger>" into a shared journal.
class PointerJournal : public engine::Component, public engine::PointerHandler {
  public:
    // Keeps a reference, not a copy, so several widgets can write to one list and the order of
    // events between them can be checked.
    explicit PointerJournal(std::vector<std::string>& journal) : journal_(journal) {}
    void OnPointerEnter(const engine::PointerEvent& e) override { Note("enter", e); }
    void OnPointerExit(const engine::PointerEvent& e) override { Note("exit", e); }
    void OnPointerDown(const engine::PointerEvent& e) override { Note("down", e); }
    void OnPointerUp(const engine::PointerEvent& e) override { Note("up", e); }
    void OnPointerClick(const engine::PointerEvent& e) override { Note("click", e); }

  private:
    void Note(const char* hook, const engine::PointerEvent& e) {
        journal_.push_back(Object().Name() + ":" + hook + "#" + std::to_string(e.fingerId));
    }
    std::vector<std::string>& journal_;
};

// A 1280 × 800 root canvas at scale 1 (canvas units = screen pixels) with an event system.
class UiTest : public WorldTest {
  protected:
    // The canvas is a reference and must be bound here; world belongs to the base class, so it
    // already exists.
    UiTest() : canvas(engine::RootCanvas::Create(world)) {
        events = &world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
    }

    // A widget whose bottom-left corner is at (x, y) of its parent's bottom-left corner.
    engine::SceneObject& Widget(const std::string& name, float x, float y, float w, float h,
                                engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object =
            world.CreateObject(name, parent != nullptr ? parent : &canvas.Object());
        auto& rect = object.AddComponent<engine::WidgetRect>();
        // Both anchors and the pivot sit at bottom-left, so the anchored position is the corner
        // offset itself and the size delta is the full size.
        rect.SetAnchors({0, 0}, {0, 0});
        rect.SetPivot({0, 0});
        rect.SetSizeDelta({w, h});
        rect.SetAnchoredPosition({x, y});
        return object;
    }
    engine::SceneObject& ImageWidget(const std::string& name, float x, float y, float w, float h,
                                     engine::SceneObject* parent = nullptr) {
        engine::SceneObject& object = Widget(name, x, y, w, h, parent);
        object.AddComponent<engine::Image>();
        return object;
    }

    // Keeps the order of WidgetsUnder, topmost first, so tests can compare stacking by name.
    std::vector<std::string> Names(engine::Vec2 point) const {
        std::vector<std::string> names;
        for (engine::SceneObject* o : events->WidgetsUnder(point)) {
            names.push_back(o->Name());
        }
        return names;
    }

    static engine::InputFrame Touches(std::vector<engine::Touch> touches) {
        engine::InputFrame frame;
        frame.touches = std::move(touches);
        return frame;
    }
    // down and up mark changes within this frame, while held is the lasting state: a press is
    // (true, true, false), and the next frame of the same press is (false, true, false).
    static engine::InputFrame Mouse(bool down, bool held, bool up, engine::Vec2 at) {
        engine::InputFrame frame;
        frame.pointer = {down, held, up, at};
        return frame;
    }
    // Takes two frames and sends no Moved phase, so a different end point is first seen in the
    // frame of the release.
    void Tap(engine::Vec2 from, engine::Vec2 to, std::int32_t finger = 0) {
        runner.Step(Touches({{finger, engine::TouchPhase::Began, from}}));
        runner.Step(Touches({{finger, engine::TouchPhase::Ended, to}}));
    }

    engine::RootCanvas& canvas;
    engine::WidgetEventSystem* events = nullptr;
    std::vector<std::string> journal;
};

}  // namespace fp::test
