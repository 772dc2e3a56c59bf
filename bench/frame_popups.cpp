// One frame of engine time while a popup opens and closes on a home screen: the popup manager,
// the popup's state machine with the game's popup animation, and eighty other widgets on the
// screen. The slowest frame over a hundred open-close cycles is reported as max_frame_ms (the
// target is 8 ms on a tablet; on a shared machine a stray pause shows there, p99_frame_ms is
// steadier).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/animation/animator_controller_file.hpp"
#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/world.hpp"
#include "engine/settings/memory_settings_store.hpp"
#include "engine/ui/canvas_group.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"
#include "frame/escape_button_manager.hpp"
#include "frame/menu.hpp"
#include "frame/menu_manager.hpp"

namespace {

// Times single engine steps while one popup is shown and closed over and over, and reports the
// slow end of those times. The popup's animator controller is parsed once from a JSON file; a
// scene callback then builds the canvas, the widgets and the popup, and passes the popup and its
// manager out through captured pointers. The benchmark loads that scene, lets it run for two
// seconds, and repeats a cycle of 80 frames that shows the popup at frame 0 and closes it at frame
// 40. Each step's time is kept and sorted at the end.
engine::AnimatorControllerHandle PopupController() {
    std::ifstream in(std::filesystem::path(FP_SOURCE_DIR) /
                     "assets/animations/popup.controller.json");
    std::stringstream text;
    text << in.rdbuf();
    return engine::ParseAnimatorController(text.str(), "animations/popup.controller.json")
        .controller;
}

engine::SceneObject& Widget(engine::World& world, std::string name, engine::SceneObject* parent) {
    engine::SceneObject& object = world.CreateObject(std::move(name), parent);
    object.AddComponent<engine::WidgetRect>().SetSizeDelta({120.0f, 120.0f});
    object.AddComponent<engine::Image>();
    return object;
}

void BM_PopupOpenCloseFrame(benchmark::State& state) {
    engine::World world;
    world.SetLogToStderr(false);
    world.SetSettings(std::make_unique<engine::MemorySettingsStore>());
    engine::HeadlessRunner runner(world);
    engine::SceneObject* popup = nullptr;
    frame::MenuManager* manager = nullptr;
    const auto controller = PopupController();
    // The callback captures locals by reference, so it must not run after this function returns.
    // It also sets popup and manager, which stay null until LoadScene has run it.
    world.RegisterScene("HomeScene", [&](engine::World& w) {
        engine::RootCanvas& canvas = engine::RootCanvas::Create(w, "Canvas");
        manager = &canvas.Object().AddComponent<frame::MenuManager>();
        for (int i = 0; i < 60; ++i) {
            Widget(w, "Decoration" + std::to_string(i), &canvas.Object());
        }
        engine::SceneObject& popUps = w.CreateObject("PopUps", &canvas.Object());
        popup = &w.CreateObject("PopUpShop", &popUps);
        popup->AddComponent<frame::Menu>();
        popup->AddComponent<engine::Animator>().SetController(controller);
        Widget(w, "Backdrop", popup);
        engine::SceneObject& holder = w.CreateObject("AnimationHolder", popup);
        engine::SceneObject& body = Widget(w, "Body", &holder);
        for (int i = 0; i < 20; ++i) {
            Widget(w, "Item" + std::to_string(i), &body);
        }
        popup->SetActive(false);
        Widget(w, "BlockAll", &canvas.Object()).AddComponent<engine::CanvasGroup>();
    });
    world.LoadScene("HomeScene");
    runner.StepSeconds(2.0);

    std::vector<double> frames;
    // Iterations(8000) fixes max_iterations, so room for all the times is taken here and push_back
    // does not reallocate inside the loop.
    frames.reserve(static_cast<std::size_t>(state.max_iterations));
    int frameInCycle = 0;
    for (auto _ : state) {
        if (frameInCycle == 0) {
            manager->ShowPopUpMenu(popup);
        } else if (frameInCycle == 40) {
            manager->ClosePopUpMenu(popup);
        }
        // The clock starts after the show or close call, so the counters hold the cost of
        // runner.Step alone.
        const auto start = std::chrono::steady_clock::now();
        runner.Step();
        const std::chrono::duration<double, std::milli> took =
            std::chrono::steady_clock::now() - start;
        frames.push_back(took.count());
        frameInCycle = (frameInCycle + 1) % 80;
    }
    // This stack is static and outlives the world of this run, so it is emptied before the popup
    // it may refer to is gone.
    frame::EscapeButtonManager::EscapeButonFunctionStack.Clear();
    std::sort(frames.begin(), frames.end());
    // With 8000 sorted times the index is 8000 * 99 / 100 = 7920, which leaves 79 entries above
    // it. Both counters need at least one frame.
    state.counters["p99_frame_ms"] = frames[frames.size() * 99 / 100];
    state.counters["max_frame_ms"] = frames.back();
}
BENCHMARK(BM_PopupOpenCloseFrame)->Iterations(8000);

}  // namespace

BENCHMARK_MAIN();
