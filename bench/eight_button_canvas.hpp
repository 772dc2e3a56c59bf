#pragma once

// The widget tree of the painting frame benchmarks: a root canvas of a 2560 x 1600 tablet with
// eight buttons along its bottom, clear of the fingers painting above them.
#include <string>

#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/root_canvas.hpp"
#include "engine/ui/widget_rect.hpp"

inline engine::RootCanvas& EightButtonCanvas(engine::World& world) {
    engine::RootCanvas& root = engine::RootCanvas::Create(world, "Canvas");
    root.SetReferenceResolution({2560.0f, 1600.0f});
    for (int i = 0; i < 8; ++i) {
        engine::SceneObject& button =
            world.CreateObject("Button" + std::to_string(i), &root.Object());
        button.tag = "BUTTON";
        auto& rect = button.AddComponent<engine::WidgetRect>();
        rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect.SetSizeDelta({200.0f, 200.0f});
        rect.SetAnchoredPosition({150.0f + 280.0f * static_cast<float>(i), 150.0f});
        button.AddComponent<engine::Image>();
    }
    return root;
}
