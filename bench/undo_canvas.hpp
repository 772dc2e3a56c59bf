#pragma once

// A started paint engine on a canvas of its own, with an undo manager, and strokes that wander
// over it in small steps as a finger does: the set-up of the undo benchmarks.
#include <memory>

#include "engine/backends/headless/headless_runner.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "paint/canvas_scene.hpp"
#include "paint/paint_undo_manager.hpp"
#include "paint/tiskora.hpp"

struct UndoCanvas {
    engine::World world;
    engine::HeadlessRunner runner{world};
    paint::CanvasScene scene;
    paint::PaintUndoManager* manager = nullptr;

    UndoCanvas(int width, int height) {
        world.SetLogToStderr(false);
        paint::CanvasSceneOptions options;
        options.width = width;
        options.height = height;
        scene = paint::BuildCanvasScene(world, options);
        manager = &scene.canvas->AddComponent<paint::PaintUndoManager>();
        for (int frame = 0; frame < 60 && !scene.tiskora->IsInitialized(); ++frame) {
            runner.Step();
        }
        paint::Tiskora& engine = *scene.tiskora;
        engine.drawMode = paint::DrawMode::Default;
        engine.brushMode = paint::BrushProperties::Default;
    }

    // Records a stroke of `positions` points from a random start, each up to 12 px from the last,
    // with the engine's present settings; with `dab`, also dabs each point onto the canvas.
    void AddWanderingStroke(engine::Random& random, int positions, bool dab) {
        paint::Tiskora& engine = *scene.tiskora;
        auto step = std::make_unique<paint::UStep>();
        step->type = paint::StepKind::VectorStroke;
        step->SetStepPropertiesFromEngine(engine);
        float x = static_cast<float>(random.Range(0, engine.TexWidth())) + 0.5f;
        float y = static_cast<float>(random.Range(0, engine.TexHeight())) + 0.5f;
        for (int i = 0; i < positions; ++i) {
            step->drawCoordinates.push_back({x, y});
            if (dab) {
                engine.DrawCircle(static_cast<int>(x), static_cast<int>(y));
            }
            x += static_cast<float>(random.Range(-12, 13));
            y += static_cast<float>(random.Range(-12, 13));
        }
        manager->AddStep(std::move(step));
    }
};
