#pragma once

#include "engine/core/component.hpp"
#include "engine/core/ref.hpp"
#include "engine/core/routine.hpp"

namespace engine {
class CanvasGroup;
}

namespace frame {

// Switches a screen's full-screen overlay (the canvas group of the object "BlockAll") between
// catching all pointer input and letting it through. Callers block at once and release later:
//
//   BlockClicks::Instance->SetBlockAll(true);
//   BlockClicks::Instance->SetBlockAllDelay(0.8f, false);
//
// so input comes back `time` seconds after the latest such pair; a newer delay cancels the older.
class BlockClicks : public engine::Component {
  public:
    // The blocker created last, process-wide; reads as gone once its scene has been destroyed.
    static inline engine::Ref<BlockClicks> Instance;

    engine::Ref<engine::CanvasGroup> BlockAll;

    void OnCreate() override;

    void SetBlockAll(bool blockRays);
    void SetBlockAllDelay(float time, bool blockRays);
    engine::Routine _SetBlockAll(float time, bool blockRays);

    const engine::FieldTable& Fields() const override;
    const engine::OperationTable& Operations() const override;

  private:
    // BlockAll, looked up again by name when it is missing; null (after a warning) when the scene
    // has no such overlay.
    engine::CanvasGroup* Overlay();
};

}  // namespace frame
