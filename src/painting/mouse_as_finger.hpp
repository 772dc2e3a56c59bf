#pragma once

#include <cstdint>

#include "engine/core/component.hpp"
#include "engine/core/types.hpp"
#include "paint/tiskora.hpp"

namespace painting {

// Makes the desktop mouse one more finger on the painting screen, so that it goes the same road
// as a touch: a press that begins over a button is claimed by the controller and never paints,
// and a fast stroke is joined into a line by the multi-touch path of the paint engine (which
// reads touches only).
//
// While the frame has no real touches, a press of the primary pointer becomes a touch of finger
// kFingerId: Began on the press, Moved or Stationary while held, Ended on the release. A press and
// release within one frame is reported Began, and Ended in the next frame, so a quick click still
// paints its dab. A press already held when this screen started (the home screen's play button)
// is not taken up. When real touches appear, the mouse finger ends. The frame hook runs before
// the widget event system, so every reader of the frame sees the same touches.
class MouseAsFinger : public engine::Component {
  public:
    static constexpr int kHookOrder = -2000;
    int HookOrder() const override { return kHookOrder; }
    // The last of the paint engine's finger slots: the backends number real fingers from 0.
    static constexpr std::int32_t kFingerId = paint::Tiskora::kFingerSlots - 1;

    void OnFrame() override;

  private:
    bool live_ = false;        // the mouse finger is down
    bool endPending_ = false;  // a press and release came in one frame: end it in the next
    engine::Vec2 lastPosition_{};
};

}  // namespace painting
