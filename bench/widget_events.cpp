// The widget event system's frame with ten fingers down: its hit testing of every pointer against
// the widget trees, and the hover and drag bookkeeping that follows. Timed alone (the system's
// frame hook with the touches set as the backend sets them) over the painting frame benchmark's
// eight buttons, and over the game's own painting screen loaded from its scene file, with the
// fingers painting on the picture and with them sweeping across the buttons (every finger entering
// and leaving widgets, so that handlers run between the pointers).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "eight_button_canvas.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_mask.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_event_system.hpp"
#include "engine/ui/widget_rect.hpp"
#include "game_world.hpp"
#include "painting/gameplay.hpp"

namespace {

constexpr int kFingers = 10;

// Ten fingers moving `step` each frame, turning back every 20 frames, from a start of (x, y)
// spaced by (dx, dy) per finger.
class MovingFingers {
  public:
    MovingFingers(engine::Vec2 start, engine::Vec2 spacing, float step) : step_(step) {
        for (int i = 0; i < kFingers; ++i) {
            const float f = static_cast<float>(i);
            touches_.push_back(
                {i, engine::TouchPhase::Began, {start.x + spacing.x * f, start.y + spacing.y * f}});
        }
    }
    engine::InputFrame Begin() const { return Frame(); }
    engine::InputFrame Next() {
        if (++frame_ % 20 == 0) {
            direction_ = -direction_;
        }
        for (engine::Touch& touch : touches_) {
            touch.phase = engine::TouchPhase::Moved;
            touch.position.x += direction_ * step_;
        }
        return Frame();
    }
    engine::InputFrame End() {
        for (engine::Touch& touch : touches_) {
            touch.phase = engine::TouchPhase::Ended;
        }
        return Frame();
    }

  private:
    engine::InputFrame Frame() const {
        engine::InputFrame frame;
        frame.touches = touches_;
        return frame;
    }
    std::vector<engine::Touch> touches_;
    float step_;
    float direction_ = 1.0f;
    int frame_ = 0;
};

// The objects that can be hit: active, with a rectangle and a graphic, under a root canvas.
int CountWidgets(const engine::SceneObject& object) {
    if (!object.ActiveSelf()) {
        return 0;
    }
    int count = object.GetComponent<engine::WidgetRect>() != nullptr &&
                        object.GetComponent<engine::Graphic>() != nullptr
                    ? 1
                    : 0;
    for (const engine::SceneObject* child : object.Children()) {
        count += CountWidgets(*child);
    }
    return count;
}

int CountWidgets(const engine::World& world) {
    int count = 0;
    for (const engine::SceneObject* root : world.Roots()) {
        if (root->GetComponent<engine::RootCanvas>() != nullptr) {
            count += CountWidgets(*root);
        }
    }
    return count;
}

// Runs the event system's frame hook for each frame of `fingers`, as the frame loop would.
void TimeFrames(benchmark::State& state, engine::World& world, engine::WidgetEventSystem& events,
                MovingFingers fingers) {
    world.GetInput().SetFrame(fingers.Begin());
    events.OnFrame();
    int overWidget = 0;
    for (auto _ : state) {
        world.GetInput().SetFrame(fingers.Next());
        events.OnFrame();
        for (int i = 0; i < kFingers; ++i) {
            overWidget += events.IsPointerOverWidget(i) ? 1 : 0;
        }
    }
    world.GetInput().SetFrame(fingers.End());
    events.OnFrame();
    world.GetInput().SetFrame({});
    state.counters["widgets"] = CountWidgets(world);
    state.counters["fingers_over_widgets"] =
        static_cast<double>(overWidget) / static_cast<double>(state.iterations());
}

// The painting frame benchmark's widget tree: eight buttons along the bottom of a 2560 x 1600
// canvas, the fingers above them on the picture.
void BM_EightButtonsTenFingers(benchmark::State& state) {
    engine::World world;
    world.SetLogToStderr(false);
    auto& events = world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
    EightButtonCanvas(world);
    engine::HeadlessRunner runner(world);
    runner.Step();
    TimeFrames(state, world, events, MovingFingers({300.0f, 500.0f}, {200.0f, 80.0f}, 40.0f));
}
BENCHMARK(BM_EightButtonsTenFingers)->Unit(benchmark::kMicrosecond);

// About 120 widgets in nested groups, as a screen with a tray, a palette and popups has them: seven
// panels, each with a canvas group and a masked viewport holding four rows of two items, each item
// with an icon; one panel's group does not block, one panel is closed (a popup). The fingers move
// over all of it, over widgets without handlers.
void BM_NestedGroupsTenFingers(benchmark::State& state) {
    engine::World world;
    world.SetLogToStderr(false);
    auto& events = world.CreateObject("EventSystem").AddComponent<engine::WidgetEventSystem>();
    engine::RootCanvas& root = engine::RootCanvas::Create(world, "Canvas");
    const auto widget = [&](const std::string& name, engine::SceneObject& parent, engine::Vec2 at,
                            engine::Vec2 size, bool image) -> engine::SceneObject& {
        engine::SceneObject& object = world.CreateObject(name, &parent);
        auto& rect = object.AddComponent<engine::WidgetRect>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetPivot({0.0f, 0.0f});
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(at);
        if (image) {
            object.AddComponent<engine::Image>();
        }
        return object;
    };
    for (int p = 0; p < 7; ++p) {
        const float x = 20.0f + 180.0f * static_cast<float>(p);
        engine::SceneObject& panel =
            widget("Panel" + std::to_string(p), root.Object(), {x, 40.0f}, {170.0f, 720.0f}, true);
        auto& group = panel.AddComponent<engine::CanvasGroup>();
        group.blocksRaycasts = p != 2;
        engine::SceneObject& viewport =
            widget("Viewport", panel, {5.0f, 5.0f}, {160.0f, 700.0f}, false);
        viewport.AddComponent<engine::RectMask>();
        engine::SceneObject& content =
            widget("Content", viewport, {0.0f, -100.0f}, {160.0f, 900.0f}, false);
        for (int r = 0; r < 4; ++r) {
            engine::SceneObject& row =
                widget("Row" + std::to_string(r), content, {0.0f, 220.0f * static_cast<float>(r)},
                       {160.0f, 200.0f}, false);
            for (int i = 0; i < 2; ++i) {
                engine::SceneObject& item =
                    widget("Item" + std::to_string(i), row, {80.0f * static_cast<float>(i), 0.0f},
                           {75.0f, 200.0f}, true);
                widget("Icon", item, {10.0f, 10.0f}, {55.0f, 55.0f}, true);
            }
        }
        if (p == 5) {
            panel.SetActive(false);  // a closed popup
        }
    }
    engine::HeadlessRunner runner(world);
    runner.Step();
    TimeFrames(state, world, events, MovingFingers({60.0f, 60.0f}, {110.0f, 70.0f}, 12.0f));
}
BENCHMARK(BM_NestedGroupsTenFingers)->Unit(benchmark::kMicrosecond);

// The game's painting screen, opened and with a sound mode chosen, as a child finds it.
struct PaintingScreen {
    PaintingScreen(benchmark::State& state) {
        game.Switch(state, "PaintingScene");
        game.runner.StepSeconds(1.6);
        if (auto* gameplay = game.world.FindComponent<painting::Gameplay>()) {
            gameplay->ButtonPlaySelect("effects");
        }
        game.runner.StepSeconds(0.6);
        events = game.world.FindComponent<engine::WidgetEventSystem>();
        if (events == nullptr) {
            state.SkipWithError("the painting screen has no event system");
        }
    }
    GameWorld game;
    engine::WidgetEventSystem* events = nullptr;
};

// Ten fingers painting on the picture, spread over the screen's middle.
void BM_PaintingScreenTenFingersPainting(benchmark::State& state) {
    PaintingScreen screen(state);
    if (screen.events == nullptr) {
        return;
    }
    TimeFrames(state, screen.game.world, *screen.events,
               MovingFingers({300.0f, 250.0f}, {60.0f, 35.0f}, 8.0f));
}
BENCHMARK(BM_PaintingScreenTenFingersPainting)->Unit(benchmark::kMicrosecond);

// Ten fingers sweeping across the screen from edge to edge, in and out of the buttons.
void BM_PaintingScreenTenFingersAcrossButtons(benchmark::State& state) {
    PaintingScreen screen(state);
    if (screen.events == nullptr) {
        return;
    }
    TimeFrames(state, screen.game.world, *screen.events,
               MovingFingers({20.0f, 20.0f}, {0.0f, 84.0f}, 64.0f));
}
BENCHMARK(BM_PaintingScreenTenFingersAcrossButtons)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
