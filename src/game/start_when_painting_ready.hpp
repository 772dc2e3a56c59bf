#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "paint/tiskora.hpp"

namespace game {

// Keeps a component disabled until the paint engine has built its surface, then enables it, so
// that its start hook sees a ready engine. The engine sets itself up a moment after the scene
// starts; a demo that installs its picture before that would see it cleared again.
class StartWhenPaintingReady : public engine::Component {
  public:
    StartWhenPaintingReady() = default;
    StartWhenPaintingReady(engine::Ref<paint::Tiskora> engine, engine::Ref<engine::Component> held)
        : paintEngine(std::move(engine)), waiting(std::move(held)) {}

    engine::Ref<paint::Tiskora> paintEngine;
    engine::Ref<engine::Component> waiting;

    const engine::FieldTable& Fields() const override {
        static const auto table = engine::Fields<StartWhenPaintingReady>()
                                      .Add("paintEngine", &StartWhenPaintingReady::paintEngine)
                                      .Add("waiting", &StartWhenPaintingReady::waiting)
                                      .Build();
        return table;
    }

    void OnCreate() override {
        if (engine::Component* held = waiting.Get()) {
            held->SetEnabled(false);
        }
    }

    void OnFrame() override {
        const paint::Tiskora* engine = paintEngine.Get();
        engine::Component* held = waiting.Get();
        if (engine == nullptr || held == nullptr) {
            SetEnabled(false);
        } else if (engine->IsInitialized()) {
            held->SetEnabled(true);
            SetEnabled(false);
        }
    }
};

}  // namespace game
