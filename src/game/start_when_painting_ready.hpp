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
    StartWhenPaintingReady(engine::Ref<paint::Tiskora> paintEngine,
                           engine::Ref<engine::Component> waiting)
        : paintEngine_(std::move(paintEngine)), waiting_(std::move(waiting)) {}

    void OnCreate() override {
        if (engine::Component* waiting = waiting_.Get()) {
            waiting->SetEnabled(false);
        }
    }

    void OnFrame() override {
        const paint::Tiskora* paintEngine = paintEngine_.Get();
        engine::Component* waiting = waiting_.Get();
        if (paintEngine == nullptr || waiting == nullptr) {
            SetEnabled(false);
        } else if (paintEngine->IsInitialized()) {
            waiting->SetEnabled(true);
            SetEnabled(false);
        }
    }

  private:
    engine::Ref<paint::Tiskora> paintEngine_;
    engine::Ref<engine::Component> waiting_;
};

}  // namespace game
